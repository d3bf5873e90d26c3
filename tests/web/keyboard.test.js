// The page as a keyboard user finds it: Tab reaches every button of the page before the start
// and after the end, each with a ring that shows the focus; while the program runs F10 takes the
// focus to the buttons and Esc brings it back; outside full screen the browser keeps its zoom and
// reload keys, in full screen they are the program's. A modifier alone starts nothing.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { atPrompt, atEnd } = require('./browser.js');
const { openEngine, casePage } = require('./engines.js');

let session;
before(async () => {
  session = await openEngine();
});
after(async () => {
  await session.close();
});

// The focused control (for the file input, the label that shows it), and its ring.
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const shown = element.id === 'recipe-file' ? element.parentElement : element;
    const style = getComputedStyle(shown);
    return {
      id: element.id || element.tagName.toLowerCase(),
      ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
    };
  });
}

// What the program has had: the key events it took and those it has still to take.
function programKeys(page) {
  return page.evaluate(() => window.zarnobel.page.keysTaken + window.zarnobel.page.keys.length);
}

// After the page's own listener: whether the page took each keydown from the browser.
function watchKeys() {
  window.seenKeys = [];
  window.addEventListener('keydown', (event) => {
    window.seenKeys.push({ key: event.key, taken: event.defaultPrevented });
  });
}

async function press(page, key, modifiers = []) {
  for (const modifier of modifiers) {
    await page.keyboard.down(modifier);
  }
  await page.keyboard.press(key);
  for (const modifier of [...modifiers].reverse()) {
    await page.keyboard.up(modifier);
  }
}

const pageButtons = ['full-screen', 'mute', 'recipe-file', 'copy-text', 'copy-link'];

test('at the overlay Tab goes through the page\'s buttons and a modifier alone starts nothing',
  async () => {
    const { page, errors, close } = await casePage(session, { beforeScript: watchKeys });
    try {
      await page.evaluate(() => window.zarnobel.ready);
      for (const modifier of ['Control', 'Shift', 'Alt']) {
        await press(page, modifier);
      }
      await press(page, 'Equal', ['Control']);
      const seen = [];
      for (let step = 0; step < 14; step += 1) {
        await press(page, 'Tab');
        seen.push(await focused(page));
      }
      await press(page, 'Tab', ['Shift']);
      assert.equal(await page.evaluate(() => window.zarnobel.state), 'overlay',
        'no key so far has started the program');
      const reached = seen.map((control) => control.id);
      for (const id of ['start', ...pageButtons]) {
        assert.ok(reached.includes(id), `Tab reaches ${id} (reached ${reached.join(', ')})`);
      }
      for (const id of new Set(reached.filter((each) => each !== 'body'))) {
        assert.ok(seen.some((control) => control.id === id && control.ring),
          `${id} shows its focus`);
      }
      const zoom = (await page.evaluate(() => window.seenKeys)).find((key) => key.key === '=');
      assert.equal(zoom.taken, false, 'Ctrl = is the browser\'s zoom');
      await page.focus('#start');
      await press(page, 'Enter');
      await atPrompt(page, 0);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

test('while the program runs F10 takes the focus to the buttons and Esc back to the screen',
  async () => {
    const { page, errors, close } = await casePage(session);
    try {
      await page.evaluate(() => window.zarnobel.ready);
      await page.click('#start');
      await atPrompt(page, 0);
      await press(page, 'Tab');  // the program's key: the title goes on
      await atPrompt(page, 1);
      assert.equal((await focused(page)).id, 'screen');
      await press(page, 'F10');
      const first = await focused(page);
      assert.equal(first.id, 'full-screen', 'F10 puts the focus on the first button');
      assert.ok(first.ring, 'with its ring');
      await press(page, 'Tab');
      assert.equal((await focused(page)).id, 'mute', 'Tab goes on to the next button');
      await press(page, 'Escape');
      assert.equal((await focused(page)).id, 'screen', 'Esc goes back to the screen');
      assert.equal(await programKeys(page), 1, 'the program had none of F10, Tab and Esc');
      await press(page, '9');  // refused at the main menu, so the program is still there
      await atPrompt(page, 2);
      await press(page, '6');
      await atEnd(page);
      assert.equal((await focused(page)).id, 'start-again');
      await press(page, 'Tab');
      assert.ok(pageButtons.includes((await focused(page)).id),
        'after the end Tab reaches the buttons');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

// The browser's zoom and reload keys, as puppeteer presses them.
const browserKeys = [
  ['Equal', ['Control'], '='],
  ['Minus', ['Control'], '-'],
  ['Digit0', ['Control'], '0'],
  ['F5', [], 'F5'],
  ['KeyR', ['Control'], 'r'],
];

test('zoom and reload keys are the browser\'s outside full screen and the program\'s in it',
  async () => {
    const { page, errors, close } = await casePage(session, { beforeScript: watchKeys });
    try {
      await page.evaluate(() => window.zarnobel.ready);
      await page.click('#start');
      await atPrompt(page, 0);
      await press(page, 'x');
      await atPrompt(page, 1);
      // Stays on this document: a reload the browser makes would end the test's page.
      await page.evaluate(() => {
        window.addEventListener('keydown', (event) => {
          if (event.key === 'F5' || (event.ctrlKey && event.key === 'r')) {
            event.preventDefault();
          }
        });
      });
      const outside = [];
      for (const [key, modifiers, name] of browserKeys) {
        await page.evaluate(() => { window.seenKeys = []; });
        const before = await programKeys(page);
        await press(page, key, modifiers);
        const seen = (await page.evaluate(() => window.seenKeys)).find((each) => each.key === name);
        outside.push({ name, takenByPage: seen.taken,
          toProgram: await programKeys(page) - before });
      }
      await page.evaluate(() => document.documentElement.requestFullscreen());
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
      const inside = [];
      for (const [key, modifiers, name] of [...browserKeys, ['F10', [], 'F10']]) {
        const before = await programKeys(page);
        await press(page, key, modifiers);
        inside.push({ name, toProgram: await programKeys(page) - before });
      }
      const focus = await focused(page);
      for (const key of outside) {
        assert.equal(key.toProgram, modifiersOf(key.name), `${key.name}: not the program's`);
      }
      for (const key of inside) {
        assert.equal(key.toProgram, modifiersOf(key.name) + 1, `${key.name}: the program's`);
      }
      assert.equal(focus.id, 'screen', 'in full screen F10 is the program\'s key');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

// The modifier keydowns the program takes with a key: Ctrl's own.
function modifiersOf(name) {
  return ['=', '-', '0', 'r'].includes(name) ? 1 : 0;
}
