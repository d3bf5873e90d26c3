// The user's own recipe file and what the browser keeps of it: only what the page itself wrote
// is taken from storage; a file too large to keep is read for the visit and forgotten at the
// next, the older kept file with it; a file that is plainly no text is refused; and a host whose
// security policy forbids WebAssembly is named as the cause.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { atPrompt, canvasPixels, siteFolder } = require('./browser.js');
const { openEngine, casePage } = require('./engines.js');
const { referenceRun, pictureDifference } = require('./reference.js');

const shippedRecipes = fs.readFileSync(path.join(siteFolder, 'recipe.lst'));
const ownRecipesKey = 'zarnobel.ownRecipes';

let session;
let folder;
before(async () => {
  session = await openEngine();
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-own-'));
});
after(async () => {
  await session.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

const status = (page) => page.$eval('#recipe-status', (element) => element.textContent);

async function choose(page, file, shown) {
  const input = await page.$('#recipe-file');
  await input.uploadFile(file);
  await page.waitForFunction((text) => document.getElementById('recipe-status').textContent
    === text, { timeout: 60000 }, shown);
}

// Starts the program and goes to choice 3: the first prompt of the recipes, against `run`.
async function expectRecipes(page, run, what) {
  await page.click('#start');
  await atPrompt(page, 0);
  await page.keyboard.press('x');
  await atPrompt(page, 1);
  await page.keyboard.press('3');
  await atPrompt(page, 2);
  const difference = pictureDifference(await canvasPixels(page), run.prompts.get(2));
  assert.equal(difference, null, `${what}: ${difference}`);
}

// What another program, or a damaged store, may have left under the page's key.
const strangeValues = [
  '{"data":null}',
  '{"name":"x.lst","data":null}',
  '{"name":{"toString":1},"data":"QQ=="}',
  '{"name":"x.lst","data":"not base64!"}',
  '{"name":"x.lst","data":42}',
  '"a text"',
  '[1,2]',
  'null',
  '{broken',
];

test('anything stored that the page did not write is passed over for the shipped recipes',
  async () => {
    const run = referenceRun(['x', '3'], shippedRecipes);
    for (const value of strangeValues) {
      const { page, errors, close } = await casePage(session);
      try {
        // The value is in storage before the page's script runs again.
        await page.evaluate((key, stored) => localStorage.setItem(key, stored), ownRecipesKey,
          value);
        await page.reload();
        await page.evaluate(() => window.zarnobel.ready);
        assert.equal(await status(page), '', value);
        assert.equal(await page.$eval('#shipped-recipes', (button) => button.hidden), true, value);
        assert.ok(await page.evaluate(() => navigator.serviceWorker.getRegistration()
          .then((registration) => registration !== undefined)), `${value}: the service worker`);
        await expectRecipes(page, run, value);
        assert.deepEqual(errors, [], value);
      } finally {
        await close();
      }
    }
  });

function textFile(name, megabytes) {
  const file = path.join(folder, name);
  const line = `${'A line of a very long recipe file. '.repeat(2)}\r\n`;
  const block = Buffer.from(line.repeat(Math.ceil(1024 * 1024 / line.length)), 'latin1');
  const descriptor = fs.openSync(file, 'w');
  fs.writeSync(descriptor, Buffer.from(`${name}, page one\r\n~\r\n`, 'latin1'));
  for (let written = 0; written < megabytes; written += 1) {
    fs.writeSync(descriptor, block);
  }
  fs.closeSync(descriptor);
  return file;
}

const oneVisit = (name) => `Recipes from ${name}, until this page closes (the browser keeps no copy)`;

// Too large for any browser's storage (8 MB), and too large for a text of the script (600 MB).
const largeFiles = [['large.lst', 8], ['huge.lst', 600]];

for (const [name, megabytes] of largeFiles) {
  test(`a file too large to keep (${megabytes} MB) is read this visit, forgotten at the next`,
    async () => {
      const small = path.join(folder, 'small.lst');
      fs.writeFileSync(small, 'Small recipes\r\n');
      const large = textFile(name, megabytes);
      const { page, errors, close } = await casePage(session);
      try {
        await page.evaluate(() => window.zarnobel.ready);
        await choose(page, small, 'Recipes from small.lst');
        await choose(page, large, oneVisit(name));
        await page.click('#start');
        await atPrompt(page, 0);
        await page.keyboard.press('x');
        await atPrompt(page, 1);
        await page.keyboard.press('3');
        await atPrompt(page, 2, 60000);
        assert.ok((await page.$eval('#screen-text', (element) => element.textContent))
          .startsWith(`${name}, page one`), 'the large file is read');
        await page.goto(session.url);  // the next visit, at the title
        await page.evaluate(() => window.zarnobel.ready);
        assert.equal(await status(page), '', 'the next visit has the shipped recipes');
        await expectRecipes(page, referenceRun(['x', '3'], shippedRecipes), 'the next visit');
        assert.deepEqual(errors, []);
      } finally {
        fs.rmSync(large, { force: true });
        await close();
      }
    });
}

// Files that are plainly no text: a picture, an archive, text in UTF-16 (a zero byte in two).
const noText = [
  ['zarnobel.png', fs.readFileSync(path.join(siteFolder, 'zarnobel.png'))],
  ['recipes.zip', Buffer.from('PK\x03\x04\x14\x00\x00\x00recipe.lst', 'latin1')],
  ['wide.lst', Buffer.from('Recipes in UTF-16\r\n', 'utf16le')],
];

test('a file that is plainly no text is refused, and the recipes stay', async () => {
  const run = referenceRun(['x', '3'], shippedRecipes);
  for (const [name, bytes] of noText) {
    const file = path.join(folder, name);
    fs.writeFileSync(file, bytes);
    const { page, errors, close } = await casePage(session);
    try {
      await page.evaluate(() => window.zarnobel.ready);
      await choose(page, file, `${name} is not a text file: the recipes stay as they were`);
      assert.equal(await page.$eval('#shipped-recipes', (button) => button.hidden), true, name);
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), ownRecipesKey), null,
        name);
      await expectRecipes(page, run, `after the refusal of ${name}`);
      assert.deepEqual(errors, [], name);
    } finally {
      await close();
    }
  }
});

// The page served with a security policy: without 'wasm-unsafe-eval' it says so at the start,
// with it the program runs.
const policies = [
  ["script-src 'self'", false],
  ["script-src 'self' 'wasm-unsafe-eval'", true],
];

for (const [policy, runs] of policies) {
  test(`served with the policy ${policy}, the program ${runs ? 'runs' : 'names the policy'}`,
    async () => {
      const index = fs.readFileSync(path.join(siteFolder, 'index.html'));
      const { page, close } = await casePage(session, {
        intercept: (request) => {
          if (new URL(request.url()).pathname !== '/') {
            return false;
          }
          request.respond({ status: 200, contentType: 'text/html; charset=utf-8', body: index,
            headers: { 'Content-Security-Policy': policy } });
          return true;
        },
      });
      try {
        await page.waitForFunction(() => document.body.dataset.ready === 'true'
          || window.zarnobel.state !== 'overlay', { timeout: 5000 }).catch(() => {});
        await page.click('#start');
        if (runs) {
          await atPrompt(page, 0);
        } else {
          await page.waitForFunction(() => window.zarnobel.state === 'ended', { timeout: 15000 });
          assert.equal(await page.$eval('#ended-text', (element) => element.textContent),
            'Zarnobel could not be started: this site\'s security policy does not let the page'
            + ' run WebAssembly (its script-src needs \'wasm-unsafe-eval\').');
        }
      } finally {
        await close();
      }
    });
}
