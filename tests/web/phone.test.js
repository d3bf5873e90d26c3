// The page on a phone: held upright it says that turning the phone gives a larger screen, over
// the room the picture leaves; held sideways the picture takes the height beside a column of the
// touch keys; every key and button is at least 44 CSS pixels high; a browser without element
// full screen shows no "Full screen".
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { atPrompt } = require('./browser.js');
const { openEngine, casePage } = require('./engines.js');

let session;
before(async () => {
  session = await openEngine();
});
after(async () => {
  await session.close();
});

const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const upright = { ...phone, width: 390, height: 844, isLandscape: false };
const sideways = { ...phone, width: 844, height: 390, isLandscape: true };

function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      if (!element) {
        return { shown: false };
      }
      const rectangle = element.getBoundingClientRect();
      const shown = getComputedStyle(element).display !== 'none' && !element.hidden
        && rectangle.width > 0;
      return { shown, left: rectangle.left, top: rectangle.top, width: rectangle.width,
        height: rectangle.height, bottom: rectangle.bottom, right: rectangle.right };
    };
    const all = (selector) => [...document.querySelectorAll(selector)].map(box)
      .filter((each) => each.shown);
    return {
      screen: box(document.getElementById('screen')),
      notice: box(document.getElementById('turn-notice')),
      keys: all('#touch-keys button'),
      column: box(document.getElementById('touch-keys')),
      buttons: all('#tools button, #tools .file'),
      viewport: { width: innerWidth, height: innerHeight },
    };
  });
}

test('a phone upright: the notice to turn it, over the empty room; keys of 44 px', async () => {
  const { page, errors, close } = await casePage(session, { viewport: upright });
  try {
    await page.evaluate(() => window.zarnobel.ready);
    await page.tap('#start');
    await atPrompt(page, 0);
    const shown = await layout(page);
    assert.equal(await page.$eval('#turn-notice', (notice) => notice.textContent),
      'Turn the phone sideways for a larger screen.');
    assert.ok(shown.notice.shown, 'the notice is shown');
    assert.ok(shown.notice.top >= shown.screen.bottom, 'below the picture, not over it');
    assert.equal(Math.round(shown.screen.width), 390, 'the picture takes the width');
    for (const key of [...shown.keys, ...shown.buttons]) {
      assert.ok(key.height >= 44, `a key or button ${key.height} px high`);
    }
    assert.ok(shown.keys.length >= 9);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a phone sideways: the picture takes the height the touch keys leave it', async () => {
  const { page, errors, close } = await casePage(session, { viewport: sideways });
  try {
    await page.evaluate(() => window.zarnobel.ready);
    await page.tap('#start');
    await atPrompt(page, 0);
    const shown = await layout(page);
    assert.equal(shown.notice.shown, false, 'no notice sideways');
    const keysLeft = shown.column.left;
    const room = { width: keysLeft, height: shown.viewport.height };
    const most = Math.min(room.width / 736, room.height / 416);
    assert.ok(shown.screen.width >= 736 * most - 1,
      `the picture ${shown.screen.width} px wide, of the ${736 * most} px the keys leave`);
    assert.ok(shown.screen.height / shown.viewport.height > 0.9, 'nearly the whole height');
    assert.ok(shown.screen.right <= keysLeft + 1, 'beside the keys');
    for (const key of [...shown.keys, ...shown.buttons]) {
      assert.ok(key.height >= 44, `a key or button ${key.height} px high`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// A browser with element full screen (Chromium, Firefox), and one without (a phone's Safari).
const fullScreenCases = [
  ['with element full screen', null, true],
  ['without element full screen', () => {
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
    delete Element.prototype.requestFullscreen;
  }, false],
];

for (const [name, beforeScript, offered] of fullScreenCases) {
  test(`${name} the page ${offered ? 'offers' : 'hides'} "Full screen"`, async () => {
    const { page, errors, close } = await casePage(session, { viewport: upright, beforeScript });
    try {
      assert.equal(await page.$eval('#full-screen', (button) => !button.hidden
        && getComputedStyle(button).display !== 'none'), offered);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}
