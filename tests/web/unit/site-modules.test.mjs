// The page's modules as the site ships them: every import names a module of the site, and the
// page asks for each module of its script at once (modulepreload), none left to be found one
// import after another, none asked for that the script does not use.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const site = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'src',
  'web', 'site');
const read = (name) => fs.readFileSync(path.join(site, name), 'utf8');

// The modules the entry reaches through its imports, the entry first.
function moduleGraph(entry) {
  const reached = [entry];
  for (let at = 0; at < reached.length; at += 1) {
    for (const [, name] of read(reached[at]).matchAll(/^import [^;]*? from '\.\/([\w.-]+)';$/gms)) {
      assert.ok(fs.existsSync(path.join(site, name)), `${reached[at]} imports ${name}, not there`);
      if (!reached.includes(name)) {
        reached.push(name);
      }
    }
  }
  return reached;
}

test('the page preloads exactly the modules its script imports', () => {
  const page = read('index.html');
  const entries = [...page.matchAll(/<script type="module" src="([\w.-]+)"><\/script>/g)]
    .map(([, name]) => name);
  assert.deepEqual(entries, ['zarnobel.js']);
  const preloaded = [...page.matchAll(/<link rel="modulepreload" href="([\w.-]+)">/g)]
    .map(([, name]) => name);
  assert.deepEqual([...preloaded].sort(), moduleGraph('zarnobel.js').sort());
});
