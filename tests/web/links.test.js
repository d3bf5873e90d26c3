// "Copy text" and "Copy link": the screen's 25 rows on the clipboard as plain text, frames as
// their characters (a screen reader gets the words without them); the address's fragment holds
// the keys from the title to the screen, a link opened cold types them ahead, and Back and
// Forward step through the screens that menu choices led to.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { atPrompt, canvasPixels, siteFolder } = require('./browser.js');
const { openEngine, casePage } = require('./engines.js');
const { referenceRun, pictureDifference } = require('./reference.js');

const shippedRecipes = fs.readFileSync(path.join(siteFolder, 'recipe.lst'));
const frames = /[\u2500-\u259f]/g;

let session;
before(async () => {
  session = await openEngine();
});
after(async () => {
  await session.close();
});

async function clipboardPage(options = {}) {
  const visit = await casePage(session, options);
  if (session.engine === 'chromium') {
    await visit.context.overridePermissions(session.url,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
  await visit.page.evaluate(() => window.zarnobel.ready);
  return visit;
}

async function pressKeys(page, keys, taken = 0) {
  let events = taken;
  for (const key of keys) {
    await page.keyboard.press(key === ' ' ? 'Space' : key);
    events += 1;
    await atPrompt(page, events);
  }
  return events;
}

function asciiRows(shot) {
  return shot.rows.map((row) => (Array.isArray(row) ? String.fromCharCode(...row) : row)
    .replace(/[\0 ]+$/, ''));
}

async function copied(page, button) {
  await page.evaluate(() => { document.getElementById('copy-status').textContent = ''; });
  await page.click(button);
  await page.waitForFunction(() => document.getElementById('copy-status').textContent !== '',
    { timeout: 5000 });
  return page.evaluate(() => navigator.clipboard.readText());
}

// The supplies menu (framed) and the first recipe page.
const copyCases = [
  ['the supplies menu', ['x', '1']],
  ['a recipe page', ['x', '3']],
];

for (const [name, keys] of copyCases) {
  test(`"Copy text" of ${name} gives the screen's rows, the screen reader its words`, async () => {
    const run = referenceRun(keys, shippedRecipes);
    const { page, errors, close } = await clipboardPage();
    try {
      await page.click('#start');
      await atPrompt(page, 0);
      await pressKeys(page, keys);
      const text = await copied(page, '#copy-text');
      assert.equal(await page.$eval('#copy-status', (status) => status.textContent),
        'The screen\'s text is copied.');
      const rows = text.split('\n');
      assert.equal(rows.pop(), '', 'the last row ends its line');
      assert.equal(rows.length, 25);
      assert.equal(text, `${await page.evaluate(() => window.zarnobel.screenRows)}\n`);
      asciiRows(run.prompts.get(keys.length)).forEach((row, at) => {
        if (/^[\x20-\x7e]*$/.test(row)) {
          assert.equal(rows[at], row, `row ${at + 1}`);
        }
      });
      const read = (await page.$eval('#screen-text', (element) => element.textContent)).split('\n');
      assert.equal(read.length, 25);
      rows.forEach((row, at) => {
        assert.equal(read[at], row.replace(frames, ' ').trimEnd(), `the words of row ${at + 1}`);
      });
      if (name === 'the supplies menu') {
        assert.ok((text.match(frames) || []).length > 100, 'the copy holds the frame');
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}

async function expectScreen(page, shot, what) {
  const difference = pictureDifference(await canvasPixels(page), shot);
  assert.equal(difference, null, `${what}: ${difference}`);
}

// Until a run of the page waits at a prompt on the way `keys`, with every key taken.
function atScreen(page, keys) {
  return page.waitForFunction((way) => window.zarnobel.state === 'running'
    && window.zarnobel.page.awaitingKey && window.zarnobel.page.keys.length === 0
    && window.zarnobel.trail.keys === way, { timeout: 20000 }, keys);
}

test('a link opened cold shows its screen, and "Copy link" gives it', async () => {
  const run = referenceRun(['x', '1', '2'], shippedRecipes);
  const { page, errors, close } = await clipboardPage({ hash: '#keys=x12' });
  try {
    assert.equal(await page.evaluate(() => window.zarnobel.state), 'overlay');
    await page.click('#start');
    await atPrompt(page, 3);
    await expectScreen(page, run.prompts.get(3), 'the screen of the link');
    assert.equal(await copied(page, '#copy-link'), `${session.url}#keys=x12`);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('Back and Forward step through the screens of the menu choices', async () => {
  const run = referenceRun(['x', '1', '2'], shippedRecipes);
  const { page, errors, close } = await clipboardPage();
  try {
    await page.click('#start');
    await atPrompt(page, 0);
    await pressKeys(page, ['x', '1', '2']);
    assert.equal(await page.evaluate(() => location.hash), '#keys=x12');
    await page.goBack();
    assert.equal(await page.evaluate(() => location.hash), '#keys=x1');
    await atScreen(page, 'x1');
    await expectScreen(page, run.prompts.get(2), 'Back: the supplies menu');
    await page.goForward();
    await atScreen(page, 'x12');
    await expectScreen(page, run.prompts.get(3), 'Forward: the hops');
    await page.goBack();
    await atScreen(page, 'x1');
    // A refused key and the main menu again cut the way back.
    const taken = await page.evaluate(() => window.zarnobel.page.keysTaken);
    await pressKeys(page, ['9'], taken);
    assert.equal(await page.evaluate(() => location.hash), '#keys=x1');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// Fragments that are no such keys: the page starts at the title as without one.
const notKeys = ['#top', '#keys=', '#keys=%00x1', '#keys=x11111111111111111', '#keys=%E2%96%88',
  '#keys=%'];

test('a fragment that holds no keys is passed over', async () => {
  for (const hash of notKeys) {
    const { page, errors, close } = await clipboardPage({ hash });
    try {
      await page.click('#start');
      await atPrompt(page, 0);
      assert.equal(await page.evaluate(() => window.zarnobel.page.keysTaken), 0, hash);
      assert.deepEqual(errors, [], hash);
    } finally {
      await close();
    }
  }
});
