// The compressed copies the build keeps beside each file of the site, for hosts that send them as
// they are: each is its file once uncompressed (none left from an older build), and they are no
// files of the site's own, which the service worker keeps.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { siteFolder } = require('./browser.js');

const copies = [
  { suffix: '.gz', uncompress: zlib.gunzipSync },
  { suffix: '.br', uncompress: zlib.brotliDecompressSync },
];
const isCopy = (name) => copies.some(({ suffix }) => name.endsWith(suffix));

const names = fs.readdirSync(siteFolder).sort();
const ownFiles = names.filter((name) => !isCopy(name));

test('every file of the site has a gzip copy beside it, and a brotli one where any has', () => {
  assert.ok(ownFiles.length > 0, `no site in ${siteFolder}`);
  for (const { suffix, uncompress } of copies) {
    const copied = ownFiles.filter((name) => names.includes(name + suffix));
    if (suffix === '.br' && copied.length === 0) {
      continue;  // a build without brotli keeps gzip copies only
    }
    assert.deepEqual(copied, ownFiles, `the files with a ${suffix} copy`);
    for (const name of ownFiles) {
      const file = path.join(siteFolder, name);
      assert.ok(uncompress(fs.readFileSync(file + suffix)).equals(fs.readFileSync(file)),
        `${name}${suffix} is not ${name}`);
    }
  }
  const strays = names.filter((name) => isCopy(name)
    && !ownFiles.includes(name.slice(0, name.lastIndexOf('.'))));
  assert.deepEqual(strays, [], 'copies of no file of the site');
});

test('the service worker keeps the site\'s own files and none of their copies', () => {
  const worker = fs.readFileSync(path.join(siteFolder, 'sw.js'), 'utf8');
  const list = worker.match(/siteFiles\s*=\s*\[([^\]]*)\]/);
  assert.ok(list, 'sw.js has no list of files');
  const kept = list[1].split(',').map((entry) => entry.trim().replace(/^['"]|['"]$/g, ''));
  assert.deepEqual(kept.filter(isCopy), []);
  assert.deepEqual([...kept].sort(),
    ['./', ...ownFiles.filter((name) => name !== 'sw.js')].sort());
});
