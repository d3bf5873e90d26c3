// axe-core's audit of the page finds nothing on any of its states: the overlay, the title, the
// main menu (whose border colour is behind the recipe status), a framed menu, the end.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { atPrompt, atEnd } = require('./browser.js');
const { openEngine, casePage } = require('./engines.js');

let session;
let folder;
before(async () => {
  session = await openEngine();
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-audit-'));
});
after(async () => {
  await session.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

async function violations(page) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const found = await page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.map((violation) => `${violation.id}: ${violation.nodes
      .map((node) => node.target.join(' ')).join(', ')}`);
  });
  return found;
}

test('axe-core finds no violation on any state of the page', async () => {
  const own = path.join(folder, 'own.lst');
  fs.writeFileSync(own, 'My own recipes\r\n');
  const { page, errors, close } = await casePage(session);
  try {
    await page.evaluate(() => window.zarnobel.ready);
    const input = await page.$('#recipe-file');
    await input.uploadFile(own);
    await page.waitForFunction(() => document.getElementById('recipe-status').textContent
      === 'Recipes from own.lst', { timeout: 5000 });
    const found = { overlay: await violations(page) };
    await page.click('#start');
    await atPrompt(page, 0);
    found.title = await violations(page);
    const steps = [['x', 'main menu'], ['1', 'supplies menu']];
    for (const [at, [key, name]] of steps.entries()) {
      await page.keyboard.press(key);
      await atPrompt(page, at + 1);
      found[name] = await violations(page);
    }
    for (const [state, list] of Object.entries(found)) {
      assert.deepEqual(list, [], `at the ${state}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('axe-core finds no violation at the end', async () => {
  const { page, close } = await casePage(session);
  try {
    await page.evaluate(() => window.zarnobel.ready);
    await page.click('#start');
    await atPrompt(page, 0);
    await page.keyboard.press('x');
    await atPrompt(page, 1);
    await page.keyboard.press('6');
    await atEnd(page);
    assert.deepEqual(await violations(page), []);
  } finally {
    await close();
  }
});
