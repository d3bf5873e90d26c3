// Every key of the PC's extended key table reaches the program from chromium: the page takes the
// keydown from the browser (its default action prevented) and the program's key translation makes
// the key text the PC keyboard gives. Alt-Enter is the page's full-screen key and no key of the
// program's.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const { openBrowser, openPage, atPrompt, nativeTool } = require('./browser.js');

const keyTexts = nativeTool('zarnobel_web_key_texts');

// A key as puppeteer presses it, with the modifiers held, and the key text it is to give.
const keyTable = [
  ['F1', [], '003b'],
  ['F9', [], '0043'],
  ['F11', [], '0085'],
  ['F12', [], '0086'],
  ['F1', ['Shift'], '0054'],
  ['F10', ['Control'], '0067'],
  ['F12', ['Alt'], '008c'],
  ['ArrowUp', [], '0048'],
  ['ArrowDown', [], '0050'],
  ['ArrowLeft', ['Control'], '0073'],
  ['ArrowRight', [], '004d'],
  ['Home', [], '0047'],
  ['End', [], '004f'],
  ['PageUp', [], '0049'],
  ['PageDown', [], '0051'],
  ['Insert', [], '0052'],
  ['Delete', [], '0053'],
  ['Numpad7', [], '0047'],
  ['Tab', [], '09'],
  ['Tab', ['Shift'], '000f'],
  ['Enter', [], '0d'],
  ['NumpadEnter', [], '0d'],
  ['Escape', [], '1b'],
  ['Backspace', [], '08'],
  ['Space', [], '20'],
  ['KeyA', [], '61'],
  ['KeyA', ['Shift'], '41'],
  ['KeyA', ['Control'], '01'],
  ['KeyZ', ['Control'], '1a'],
  ['Digit2', ['Control'], '0003'],
  ['KeyQ', ['Alt'], '0010'],
  ['Minus', ['Alt'], '0082'],
  ['Digit1', ['Shift'], '21'],
];

let session;
let page;

before(async () => {
  session = await openBrowser();
  ({ page } = await openPage(session));
  // After the page's own listener: what it saw, and whether the page took it from the browser.
  await page.evaluate(() => {
    window.seenKeys = [];
    window.addEventListener('keydown', (event) => {
      window.seenKeys.push({
        code: event.code, key: event.key, shift: event.shiftKey, ctrl: event.ctrlKey,
        alt: event.altKey, meta: event.metaKey, repeat: event.repeat,
        altGraph: event.getModifierState('AltGraph'), taken: event.defaultPrevented,
      });
    });
  });
  await page.click('#start');
  await atPrompt(page, 0);
});

after(async () => {
  await session.close();
});

async function press(key, modifiers) {
  for (const modifier of modifiers) {
    await page.keyboard.down(modifier);
  }
  await page.keyboard.press(key);
  for (const modifier of [...modifiers].reverse()) {
    await page.keyboard.up(modifier);
  }
}

function translate(events) {
  const lines = events.map((event) => [event.code, event.key,
    (event.shift ? 's' : '') + (event.ctrl ? 'c' : '') + (event.alt ? 'a' : '')
      + (event.meta ? 'm' : '') + (event.altGraph ? 'g' : '') + (event.repeat ? 'r' : '')]
    .join('\t'));
  const output = execFileSync(keyTexts, { input: `${lines.join('\n')}\n` }).toString();
  return output.trimEnd().split('\n').map((line) => line.split('\t'));
}

test('every key of the extended key table arrives with its key text', async () => {
  const results = [];
  for (const [key, modifiers, expected] of keyTable) {
    await page.evaluate(() => { window.seenKeys = []; });
    await press(key, modifiers);
    const seen = await page.evaluate(() => window.seenKeys);
    const main = seen.filter((event) => !['Shift', 'Control', 'Alt'].includes(event.key));
    assert.equal(main.length, 1, `${modifiers.join('+')} ${key}: one keydown`);
    const [[text, kind]] = translate(main);
    results.push({ name: [...modifiers, key].join('+'), taken: main[0].taken, text, kind, expected });
  }
  for (const result of results) {
    assert.ok(result.taken, `${result.name}: the page takes it from the browser`);
    assert.equal(result.text, result.expected, `${result.name}: its key text`);
    assert.equal(result.kind, 'press', `${result.name}: a key press`);
  }
  const taken = await page.evaluate(() => window.zarnobel.page.keysTaken);
  assert.ok(taken >= keyTable.length, 'the program took every key and each modifier event');
});

test('Alt-Enter asks for full screen and its keys, and is no key of the program', async () => {
  const before = await page.evaluate(() => window.zarnobel.page.keysTaken
    + window.zarnobel.page.keys.length);
  await page.evaluate(() => {
    window.fullScreenAsked = 0;
    window.keysLocked = 0;
    document.documentElement.requestFullscreen = () => {
      window.fullScreenAsked += 1;
      return Promise.resolve();
    };
    Object.defineProperty(navigator, 'keyboard', {
      value: {
        lock: () => {
          window.keysLocked += 1;
          return Promise.resolve();
        },
      },
    });
  });
  await press('Enter', ['Alt']);
  await page.waitForFunction(() => window.keysLocked > 0, { timeout: 5000 });
  const after = await page.evaluate(() => ({
    keys: window.zarnobel.page.keysTaken + window.zarnobel.page.keys.length,
    asked: window.fullScreenAsked,
    locked: window.keysLocked,
  }));
  assert.equal(after.asked, 1);
  assert.equal(after.locked, 1, 'in full screen the page asks for the browser\'s own keys');
  assert.equal(after.keys, before + 1, 'only the Alt keydown itself reaches the program');
});
