// The program on the page in Debian's chromium, screen by screen against the native session run
// on the same keys: every prompt's canvas equals the shared picture of the same grid, to the
// pixel. Also the keys it refuses, the keys typed ahead, the recipe file the user gives or takes
// away, the touch keys and where the picture stands on the page.
'use strict';

const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  openBrowser, defaultEngine, addProbes, atPrompt, atEnd, canvasPixels, siteFolder,
} = require('./browser.js');
const { referenceRun, pictureDifference, screenName } = require('./reference.js');

const shippedRecipes = fs.readFileSync(path.join(siteFolder, 'recipe.lst'));

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session.close();
});

// A key as the page gets it from the keyboard: puppeteer's name, Shift held for a '+Shift'. The
// number of key events the page gets (Shift's own is one).
async function press(page, key) {
  if (key.endsWith('+Shift')) {
    await page.keyboard.down('Shift');
    await page.keyboard.press(key.slice(0, -'+Shift'.length));
    await page.keyboard.up('Shift');
    return 2;
  }
  // WebDriver BiDi names the space bar only by its character.
  await page.keyboard.press(key === 'Space' ? ' ' : key);
  return 1;
}

async function expectScreen(page, shot, what) {
  assert.ok(shot, `the native run has no screen for ${what}`);
  const difference = pictureDifference(await canvasPixels(page), shot);
  assert.equal(difference, null, `${what}: ${difference}`);
}

// Presses each key once the program waits for it, and holds every prompt's canvas against the
// native run's picture of it. Before the first, the native run had taken `taken` keys and the
// page `pageTaken` key events (it counts on over a start again); gives the page's count after.
async function walk(page, steps, reference, taken = 0, pageTaken = taken) {
  let events = pageTaken;
  for (const [at, step] of steps.entries()) {
    events += await press(page, step.key);
    await atPrompt(page, events);
    await expectScreen(page, reference.prompts.get(taken + at + 1),
      `the prompt after ${step.key}`);
  }
  return events;
}

async function startProgram(page) {
  await page.click('#start');
  await atPrompt(page, 0);
}

// A page of its own browser context, so that nothing another case keeps (the own recipes) is
// seen: `refused` names files the server answers 404 for, `device` a device to emulate,
// `beforeScript` runs before the page's own. `close` ends the context.
async function casePage({ refused = [], device = null, beforeScript = null } = {}) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await addProbes(page);
  if (beforeScript) {
    await page.evaluateOnNewDocument(beforeScript);
  }
  if (device) {
    await page.emulate({ ...device, userAgent: await session.browser.userAgent() });
  } else {
    await page.setViewport({ width: 1600, height: 1000 });
  }
  if (refused.length > 0) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const name = new URL(request.url()).pathname.slice(1);
      if (refused.includes(name)) {
        request.respond({ status: 404, contentType: 'text/plain', body: 'not found' });
      } else {
        request.continue();
      }
    });
  }
  await page.goto(session.url);
  await page.evaluate(() => window.zarnobel.ready);
  return { page, errors, close: () => context.close() };
}

function temporaryFile(name, bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-own-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return { file, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

async function useOwnRecipes(page, file) {
  const input = await page.$('#recipe-file');
  await input.uploadFile(file);
  await page.waitForFunction((name) => document.getElementById('recipe-status').textContent
    === `Recipes from ${name}`, { timeout: 5000 }, path.basename(file));
}

async function shown(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return getComputedStyle(element).display !== 'none' && !element.hidden && box.width > 0
      && box.height > 0;
  });
}

// The tones of the page's log, in order, as frequencies.
async function loggedFrequencies(page) {
  return page.evaluate(() => window.zarnobel.page.toneLog.map((tone) => tone.frequency));
}

// The error tune: G, E, G, F and D of the octave below the bass clef's, as a musician tunes them.
const errorTune = [196.00, 164.81, 196.00, 174.61, 146.83];
const isNote = (frequency, pitch) => Math.abs(frequency / pitch - 1) < 0.005;

// How many times the error tune plays in `frequencies`; false where any other tone is among
// them.
function errorTunes(frequencies) {
  let count = 0;
  for (let at = 0; at + errorTune.length <= frequencies.length; at += errorTune.length) {
    if (!errorTune.every((pitch, offset) => isNote(frequencies[at + offset], pitch))) {
      return false;
    }
    count += 1;
  }
  return frequencies.length % errorTune.length === 0 ? count : false;
}

// How many times the error tune plays among other tones.
function errorTunesAmong(frequencies) {
  let count = 0;
  for (let at = 0; at + errorTune.length <= frequencies.length; at += 1) {
    if (errorTune.every((pitch, offset) => isNote(frequencies[at + offset], pitch))) {
      count += 1;
      at += errorTune.length - 1;
    }
  }
  return count;
}

// Until no tune plays: the last tone of the log stopped a good while ago on the audio clock.
async function tunesDone(page) {
  await page.waitForFunction(() => {
    const log = window.zarnobel.page.toneLog;
    const last = log[log.length - 1];
    return last && last.stop !== null && window.zarnobel.page.audioSeconds() > last.stop + 0.2;
  }, { timeout: 10000 });
}

// The cases run side by side, each in a browser context of its own: their tunes play in real
// time, and that is what their time is. In firefox one at a time: side by side, keys now and
// then went to a page that had lost the focus to another case's.
const engine = defaultEngine();
describe('Zarnobel on a page', { concurrency: engine === 'firefox' ? 1 : true }, () => {
  // Title, main menu, a supplies topic of two pages, recipes for two pages then Q, the styles,
  // the sources, the exit: each key, its text for the native run, and what its screen shows.
  const walkSteps = [
    ['x', 'x', 'Main Menu'], ['1', '1', 'Reviewing the necessary supplies!'],
    ['1', '1', 'Malts and Malt Extracts!'], ['Space', ' ', 'Malt Extracts'],
    ['Space', ' ', 'Main Menu'],
    ['3', '3', 'ZARNOBEL RECIPES FOR HOME BREWING'], ['Space', ' ', 'BEFORE YOU BREW'],
    ['KeyQ+Shift', 'Q', 'Main Menu'],
    ['4', '4', 'Beer Styles'], ['Space', ' ', 'Beer Styles'], ['Space', ' ', 'Main Menu'],
    ['5', '5', 'Sources for Supplies and Equipment!'],
    ['Space', ' ', 'Sources for Supplies and Equipment!'], ['Space', ' ', 'Main Menu'],
    ['6', '6', 'Thank you for using Zarnobel!'],
  ].map(([key, text, screen]) => ({ key, text, screen }));

  test('the walk from the title to the exit shows the native pictures and starts again',
    async () => {
      const reference = referenceRun(walkSteps.map((step) => step.text), shippedRecipes);
      assert.equal(reference.status, 0);
      assert.match(reference.prompts.get(0).rows.join('\n'), /Zarnobel By:/);
      for (const [at, step] of walkSteps.entries()) {
        const shot = at + 1 < walkSteps.length ? reference.prompts.get(at + 1) : reference.end;
        assert.ok(shot.rows.join('\n').includes(step.screen),
          `the native run shows ${step.screen}`);
      }
      const { page, errors, close } = await casePage();
      assert.equal(await page.evaluate(() => window.zarnobel.state), 'overlay');
      assert.equal(await shown(page, '#touch-keys'), false, 'no touch keys on the desktop');
      // The click is no key: the title waits for its first.
      await startProgram(page);
      await expectScreen(page, reference.prompts.get(0), 'the title');
      const events = await walk(page, walkSteps.slice(0, -1), reference) + await press(page, '6');
      await atEnd(page);
      assert.equal(await page.evaluate(() => window.zarnobel.page.keysTaken), events);
      assert.equal(await shown(page, '#start-again'), true);
      assert.equal(await page.$eval('#ended-text', (element) => element.textContent), '');
      await expectScreen(page, reference.end, 'the exit screen after the end');

      await page.click('#start-again');
      await atPrompt(page, events);
      await expectScreen(page, reference.prompts.get(0), 'the title after Start again');
      assert.equal(await shown(page, '#ended'), false);
      await walk(page, walkSteps.slice(0, 2), reference, 0, events);
      assert.deepEqual(errors, []);
      await close();
    });

  test('a key on the start overlay starts the program and is no key of its own', async () => {
    const reference = referenceRun(['x'], shippedRecipes);
    const { page, errors, close } = await casePage();
    await press(page, 'Enter');
    await atPrompt(page, 0);
    await expectScreen(page, reference.prompts.get(0), 'the title');
    await press(page, 'x');
    await atPrompt(page, 1);
    await expectScreen(page, reference.prompts.get(1), 'the main menu');
    assert.deepEqual(errors, []);
    await close();
  });

  // Each refused key at the main menu plays the error tune once and leaves the menu as it was; a
  // modifier alone is no key and plays nothing.
  const refusedKeys = [
    { key: '9', text: '9' },
    { key: '0', text: '0' },
    { key: '7', text: '7' },
    { key: 'x', text: 'x' },
    { key: 'Enter', text: '\r' },
    { key: 'Space', text: ' ' },
    { key: 'F1', text: '\x00;' },
    { key: 'ArrowUp', text: '\x00H' },
    { key: 'Shift', text: null },
    { key: 'Escape', text: '\x1b' },
  ];

  test('refused keys at the main menu give one error tune each', async () => {
    const texts = ['x', ...refusedKeys.filter((refused) => refused.text !== null)
      .map((refused) => refused.text)];
    const reference = referenceRun(texts, shippedRecipes);
    const { page, errors, close } = await casePage();
    await startProgram(page);
    await press(page, 'x');
    await atPrompt(page, 1);
    await tunesDone(page);
    const atMenu = (await loggedFrequencies(page)).length;
    let keysTaken = 1;
    let refusals = 0;
    for (const refused of refusedKeys) {
      await press(page, refused.key);
      keysTaken += 1;
      refusals += refused.text === null ? 0 : 1;
      await atPrompt(page, keysTaken);
      await expectScreen(page, reference.prompts.get(1 + refusals),
        `the menu after ${refused.key}`);
      await tunesDone(page);
      const tones = (await loggedFrequencies(page)).slice(atMenu);
      assert.equal(errorTunes(tones), refusals,
        `error tunes after ${refused.key}: ${JSON.stringify(tones)}`);
    }
    assert.deepEqual(errors, []);
    await close();
  });

  test('keys typed ahead while tunes play are all kept', async () => {
    // Supplies, malts for two pages, the menu, a refused key, the styles.
    const burst = [['1', '1'], ['1', '1'], ['Space', ' '], ['Space', ' '], ['9', '9'], ['4', '4']];
    const reference = referenceRun(['x', ...burst.map(([, text]) => text)], shippedRecipes);
    const { page, errors, close } = await casePage();
    await startProgram(page);
    // Every prompt the program waits at, by the keys it had taken. The program's sleeps are held
    // until every key is typed, so that the keys come while it is busy with the first key's
    // tunes however slowly the browser takes them.
    await page.evaluate(() => {
      const pageOfProgram = window.zarnobel.page;
      const sleep = pageOfProgram.sleep;
      window.promptsWaited = [];
      const typed = new Promise((resolve) => { window.allTyped = resolve; });
      pageOfProgram.sleep = (milliseconds, kind) => typed.then(() => {
        const promise = sleep(milliseconds, kind);
        if (pageOfProgram.awaitingKey) {
          window.promptsWaited.push(pageOfProgram.keysTaken);
        }
        return promise;
      });
    });
    await press(page, 'x');
    for (const [key] of burst) {
      await press(page, key);
    }
    await page.evaluate(() => window.allTyped());
    await atPrompt(page, 1 + burst.length);
    const waited = await page.evaluate(() => [...new Set(window.promptsWaited)]
      .filter((taken) => taken > 0));
    assert.deepEqual(waited, [1 + burst.length], `the keys came while the tunes played: ${waited}`);
    await expectScreen(page, reference.prompts.get(1 + burst.length), 'the screen after the keys');
    await tunesDone(page);
    assert.equal(errorTunesAmong(await loggedFrequencies(page)), 1,
      'the refused key plays it once');
    assert.deepEqual(errors, []);
    await close();
  });

  test('an own recipe file is read at choice 3, kept after a reload, until the shipped one',
    async () => {
      const own = Buffer.from('My own recipes\r\nA stout of my own\r\n~\r\nPage two\r\n', 'latin1');
      const { file, remove } = temporaryFile('mine.lst', own);
      const ownRun = referenceRun(['x', '3', 'Q'], own);
      const shippedRun = referenceRun(['x', '3', 'Q', '3'], shippedRecipes);
      const { page, errors, close } = await casePage();
      try {
        assert.equal(await shown(page, '#shipped-recipes'), false);
        await useOwnRecipes(page, file);
        assert.equal(await shown(page, '#shipped-recipes'), true);
        await startProgram(page);
        const ownSteps = [{ key: 'x' }, { key: '3' }, { key: 'KeyQ+Shift' }];
        await walk(page, ownSteps, ownRun);

        // The next visit, at the page's own address (a reload keeps the fragment that leads to
        // the screen the run was at).
        await page.goto(session.url);
        await page.evaluate(() => window.zarnobel.ready);
        assert.equal(await page.$eval('#recipe-status', (element) => element.textContent),
          'Recipes from mine.lst');
        await startProgram(page);
        const events = await walk(page, ownSteps, ownRun);

        await page.click('#shipped-recipes');
        assert.equal(await shown(page, '#shipped-recipes'), false);
        await atPrompt(page, events + await press(page, '3'));
        await expectScreen(page, shippedRun.prompts.get(4), 'the shipped recipes again');
        assert.equal(await page.evaluate(() => localStorage.getItem('zarnobel.ownRecipes')), null);
        assert.deepEqual(errors, []);
      } finally {
        remove();
        await close();
      }
    });

  test('a recipe file dropped onto the page is read at choice 3 while the program runs',
    async () => {
      const own = Buffer.from('Dropped recipes\r\nA mild of my own\r\n', 'latin1');
      const ownRun = referenceRun(['x', '3'], own);
      const { page, errors, close } = await casePage();
      try {
        await startProgram(page);
        const events = await walk(page, [{ key: 'x' }], ownRun);
        await page.evaluate((text) => {
          const bytes = Uint8Array.from(text, (character) => character.charCodeAt(0));
          const transfer = new DataTransfer();
          transfer.items.add(new File([bytes], 'dropped.lst'));
          document.getElementById('stage').dispatchEvent(new DragEvent('drop',
            { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, own.toString('latin1'));
        await page.waitForFunction(() => document.getElementById('recipe-status').textContent
          === 'Recipes from dropped.lst', { timeout: 5000 });
        await atPrompt(page, events + await press(page, '3'));
        await expectScreen(page, ownRun.prompts.get(2), 'the dropped recipes');
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    });

  // A recipe file saved as UTF-8 shows its characters; Latin-1 and code page 437 files show their
  // bytes as code page 437 glyphs. The picture is the native build's, pixel for pixel.
  for (const { name, bytes, shown } of [
    { name: 'UTF-8', bytes: Buffer.from('Caf\u00e9 Stout \u2013 50\u00b0F\r\n', 'utf8'),
      shown: 'Caf\u00e9 Stout - 50\u00b0F' },
    { name: 'Latin-1', bytes: Buffer.from('Caf\xe9 Stout 50\xb0F\r\n', 'latin1'),
      shown: 'Caf\u0398 Stout 50\u2591F' },
    { name: 'code page 437', bytes: Buffer.from('Caf\x82 Stout 50\xf8F\r\n', 'latin1'),
      shown: 'Caf\u00e9 Stout 50\u00b0F' },
  ]) {
    test(`an own recipe file in ${name} is shown as it is written`, async () => {
      const { file, remove } = temporaryFile('encoded.lst', bytes);
      const ownRun = referenceRun(['x', '3'], bytes);
      const { page, errors, close } = await casePage();
      try {
        await useOwnRecipes(page, file);
        await startProgram(page);
        await walk(page, [{ key: 'x' }, { key: '3' }], ownRun);
        // The rows as the program gave them: the screen readers' text leaves shades out.
        const text = await page.evaluate(() => window.zarnobel.screenRows);
        assert.equal(text.split('\n')[0].replace(/ +$/, ''), shown);
        assert.deepEqual(errors, []);
      } finally {
        remove();
        await close();
      }
    });
  }

  // What a screen reader reads: the screen's text beside the canvas, row for row, as the native
  // run's screen holds it (the rows of plain ASCII compared exactly).
  test('the screen is there as text for screen readers', async () => {
    const run = referenceRun(['x'], shippedRecipes);
    const { page, errors, close } = await casePage();
    const readText = () => page.$eval('#screen-text', (element) => element.textContent);
    const asciiRows = (shot) => shot.rows.map((row) => (Array.isArray(row)
      ? String.fromCharCode(...row) : row).replace(/[\0 ]+$/, ''));
    try {
      await startProgram(page);
      await walk(page, [{ key: 'x' }], run);
      const lines = (await readText()).split('\n');
      assert.equal(lines.length, 25);
      asciiRows(run.prompts.get(1)).forEach((row, at) => {
        if (/^[\x20-\x7e]*$/.test(row)) {
          assert.equal(lines[at], row, `row ${at + 1}`);
        }
      });
      assert.ok(lines.some((line) => line.includes('Main Menu')), 'the main menu is read');
      assert.equal(await page.$eval('#screen', (canvas) => canvas.getAttribute('aria-describedby')),
        'screen-text');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  // A browser set to keep nothing for sites throws at the very name of the page's storage and of
  // its service worker.
  function blockStorage() {
    const blocked = () => {
      throw new DOMException('The page may keep nothing.', 'SecurityError');
    };
    Object.defineProperty(window, 'localStorage', { get: blocked });
    Object.defineProperty(Navigator.prototype, 'serviceWorker', { get: blocked });
  }

  test('a browser that keeps nothing still runs the program and an own recipe file',
    async () => {
      const own = Buffer.from('Recipes of one visit\r\n', 'latin1');
      const { file, remove } = temporaryFile('visit.lst', own);
      const ownRun = referenceRun(['x', '3'], own);
      const { page, errors, close } = await casePage({ beforeScript: blockStorage });
      try {
        await page.click('#mute');
        assert.equal(await page.$eval('#mute', (button) => button.textContent), 'Sound: off');
        const input = await page.$('#recipe-file');
        await input.uploadFile(file);
        await page.waitForFunction(() => document.getElementById('recipe-status').textContent
          === 'Recipes from visit.lst, until this page closes (the browser keeps no copy)',
        { timeout: 5000 });
        await startProgram(page);
        await walk(page, [{ key: 'x' }, { key: '3' }], ownRun);
        assert.deepEqual(errors, []);
      } finally {
        remove();
        await close();
      }
    });

  // A browser without sound for the page: no audio context at all, or one that refuses to be made.
  const soundless = [
    ['no audio context', () => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    }],
    ['an audio context that cannot be made', () => {
      window.AudioContext = class {
        constructor() {
          throw new DOMException('No audio device.', 'NotSupportedError');
        }
      };
    }],
  ];
  for (const [name, beforeScript] of soundless) {
    test(`with ${name} the program runs silent`, async () => {
      const run = referenceRun(['x', '9'], shippedRecipes);
      const { page, errors, close } = await casePage({ beforeScript });
      try {
        await startProgram(page);
        await walk(page, [{ key: 'x' }, { key: '9' }], run);
        assert.equal(await page.evaluate(() => window.zarnobel.audio), null);
        assert.ok(await page.evaluate(() => window.zarnobel.page.toneLog.length) > 0,
          'the tunes still keep their schedule');
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    });
  }

  // A file chosen while the program reads the old one: the reading goes on in the old one to its
  // end, as when a file is replaced on a disk, and the next visit reads the new one.
  test('a recipe file chosen during a visit of the recipes takes effect at the next visit',
    async () => {
      // Page two runs past the reader's first read of 64 KB.
      const pageTwo = Array.from({ length: 1200 },
        (_, line) => `Line ${line} of the first file's second page, read as it goes\r\n`).join('');
      const first = Buffer.from(`First file, page one\r\n~\r\n${pageTwo}End of the first file\r\n`,
        'latin1');
      const second = Buffer.from('Second file\r\nwith other lines\r\nand more of them\r\n', 'latin1');
      const { file: firstFile, remove: removeFirst } = temporaryFile('first.lst', first);
      const { file: secondFile, remove: removeSecond } = temporaryFile('second.lst', second);
      const firstRun = referenceRun(['x', '3', ' ', ' '], first);
      const secondRun = referenceRun(['x', '3'], second);
      const { page, errors, close } = await casePage();
      try {
        await useOwnRecipes(page, firstFile);
        await startProgram(page);
        let events = await walk(page, [{ key: 'x' }, { key: '3' }], firstRun);
        await useOwnRecipes(page, secondFile);
        events = await walk(page, [{ key: ' ' }, { key: ' ' }], firstRun, 2, events);
        await atPrompt(page, events + await press(page, '3'));
        await expectScreen(page, secondRun.prompts.get(2), 'the second file at the next visit');
        assert.deepEqual(errors, []);
      } finally {
        removeFirst();
        removeSecond();
        await close();
      }
    });

  // The bytes the recipe reader treats in its own ways: NULs dropped, lone CR and LF, terminal
  // sequences and controls shown as glyphs, a bell, high bytes, a near page break, Ctrl-Z's end.
  const badBytes = Buffer.from([
    'Bad bytes\r\n',
    'x\0y\0\r\n',
    '\x1b[2J\x1b[31mred\x1b[0m\x1b[?25h\r\n',
    'a bell\x07 rings\r\n',
    'a\nb\rc\r\n',
    '\x9b2J\x0e\x0f\x7f\xff\t|\r\n',
    '\r\r\n',
    '~\r\n',
    'page two\r\n',
    '~~\r\n',
    'last\x1ahidden\r\nnever shown\r\n',
  ].join(''), 'latin1');

  test('a recipe file with bad bytes shows as in the terminal', async () => {
    const keys = ['x', '3', ' ', ' '];
    const reference = referenceRun(keys, badBytes);
    assert.ok(reference.rings > 0, 'the file rings the bell');
    const { file, remove } = temporaryFile('bad.lst', badBytes);
    const { page, errors, close } = await casePage();
    try {
      await useOwnRecipes(page, file);
      await startProgram(page);
      await walk(page, [{ key: 'x' }, { key: '3' }, { key: 'Space' }, { key: 'Space' }], reference);
      assert.match(screenName(reference.prompts.get(4)), /Main Menu/);
      const beep = 1193180 / 1331;
      const beeps = (await loggedFrequencies(page)).filter((frequency) => frequency === beep);
      assert.equal(beeps.length, reference.rings, 'the bell beeps once for each ring');
      await page.click('#shipped-recipes');
      assert.deepEqual(errors, []);
    } finally {
      remove();
      await close();
    }
  });

  // Without a recipe file, choice 3 ends in the fatal report; its key ends the run, and Start
  // again starts afresh with the shipped file.
  // Keys typed while the choice's tune plays come before the report: they do not answer it.
  const removeRecipes = (page) => page.evaluate(() => {
    window.zarnobel.module.FS.unlink('/recipe.lst');
  });
  const missingCases = [
    {
      name: 'removed while the program runs',
      open: () => casePage(),
      beforeChoice: removeRecipes,
      typedAhead: [],
      shippedAfter: true,
    },
    {
      name: 'none shipped',
      open: () => casePage({ refused: ['recipe.lst'] }),
      beforeChoice: async () => {},
      typedAhead: [],
      shippedAfter: false,
    },
    {
      name: 'keys typed ahead of the report',
      open: () => casePage(),
      beforeChoice: removeRecipes,
      typedAhead: ['k', 'Space', 'Enter'],
      shippedAfter: true,
    },
  ];

  test('a missing recipe file gives the report, and its key the end', async (t) => {
    const reference = referenceRun(['x', '3', 'k'], null);
    assert.notEqual(reference.status, 0);
    const shippedRun = referenceRun(['x', '3'], shippedRecipes);
    for (const missing of missingCases) {
      await t.test(missing.name, async () => {
        const { page, errors, close } = await missing.open();
        await startProgram(page);
        await walk(page, [{ key: 'x' }], reference);
        await missing.beforeChoice(page);
        let events = 1 + await press(page, '3');
        for (const key of missing.typedAhead) {
          events += await press(page, key);
        }
        await atPrompt(page, events);
        await expectScreen(page, reference.prompts.get(2), 'the report');
        assert.match(reference.prompts.get(2).rows.join('\n'), /File not found/);
        events += await press(page, 'k');
        await atEnd(page);
        assert.equal(await page.$eval('#ended-text', (element) => element.textContent),
          'The program has ended.');
        assert.equal(await shown(page, '#start-again'), true);
        await expectScreen(page, reference.end, 'the report after its key');

        await page.click('#start-again');
        await atPrompt(page, events);
        const afterStart = missing.shippedAfter ? shippedRun : reference;
        await walk(page, [{ key: 'x' }, { key: '3' }], afterStart, 0, events);
        assert.deepEqual(errors, []);
        await close();
      });
    }
  });

  // WebDriver BiDi emulates no touch screen (puppeteer's hasTouch is CDP's).
  test('the touch keys walk the menus on a touch device', {
    skip: engine === 'firefox' && 'no touch screen to emulate over WebDriver BiDi',
  }, async () => {
    const keys = [' ', '1', '1', ' ', ' ', '3', 'q'];
    const reference = referenceRun(keys, shippedRecipes);
    const { page, errors, close } = await casePage({
      device: {
        viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      },
    });
    assert.equal(await shown(page, '#touch-keys'), true, 'touch keys on a touch screen');
    await page.tap('#start');
    await atPrompt(page, 0);
    await expectScreen(page, reference.prompts.get(0), 'the title');
    const buttonOf = { ' ': 'Space', 1: 'Digit1', 3: 'Digit3', q: 'KeyQ' };
    for (const [at, text] of keys.entries()) {
      await page.tap(`#touch-keys button[data-code="${buttonOf[text]}"]`);
      await atPrompt(page, at + 1);
      await expectScreen(page, reference.prompts.get(at + 1),
        `the prompt after the touch key ${text}`);
    }
    assert.match(screenName(reference.prompts.get(keys.length)), /Main Menu/);
    assert.deepEqual(errors, []);
    await close();
  });

  // The canvas as the screen shows it: a screenshot of the page's device pixels over the canvas.
  async function shownPixels(page, box) {
    const png = await page.screenshot({ encoding: 'base64' });
    const data = await page.evaluate(async (image, area) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${image}`))
        .blob());
      const drawn = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      drawn.drawImage(bitmap, 0, 0);
      const pixels = drawn.getImageData(area.left, area.top, area.width, area.height).data;
      let text = '';
      for (let at = 0; at < pixels.length; at += 0x8000) {
        text += String.fromCharCode.apply(null, pixels.subarray(at, at + 0x8000));
      }
      return btoa(text);
    }, png, box);
    return Buffer.from(data, 'base64');
  }

  // Where the picture stands: its box in device pixels, the room it has, how it is drawn.
  async function placement(page) {
    return page.evaluate(() => {
      const ratio = window.devicePixelRatio;
      const stage = document.getElementById('stage').getBoundingClientRect();
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return {
        ratio,
        room: { width: stage.width * ratio, height: stage.height * ratio },
        left: (box.left - stage.left) * ratio,
        top: (box.top - stage.top) * ratio,
        width: box.width * ratio,
        height: box.height * ratio,
        rendering: getComputedStyle(canvas).imageRendering,
      };
    });
  }

  // At a whole scale every picture pixel is a square of `scale` device pixels of its own colour.
  function unblurredDifference(shownBytes, canvasBytes, scale, width) {
    let count = 0;
    let first = null;
    for (let at = 0; at < shownBytes.length; at += 4) {
      const x = (at / 4) % width;
      const y = Math.floor(at / 4 / width);
      const source = (Math.floor(y / scale) * 736 + Math.floor(x / scale)) * 4;
      if (shownBytes.readUInt32LE(at) !== canvasBytes.readUInt32LE(source)) {
        count += 1;
        first = first || { x, y };
      }
    }
    return count === 0 ? null
      : `${count} device pixels differ, the first at (${first.x}, ${first.y})`;
  }

  const placements = [
    { name: '1600 x 1000 at ratio 1', width: 1600, height: 1000, ratio: 1, whole: true },
    { name: '1600 x 1000 at ratio 2', width: 1600, height: 1000, ratio: 2, whole: true },
    { name: '400 x 300, below the picture', width: 400, height: 300, ratio: 1, whole: false },
  ];

  test('the picture stands centred at the largest whole scale that fits, or shrinks smoothly',
    async (t) => {
      const { page, errors, close } = await casePage();
      await startProgram(page);
      for (const place of placements) {
        await t.test(place.name, async () => {
          await page.setViewport({
            width: place.width, height: place.height, deviceScaleFactor: place.ratio,
          });
          await page.waitForFunction((ratio) => window.devicePixelRatio === ratio, {}, place.ratio);
          const placed = await placement(page);
          const scale = placed.width / 736;
          assert.ok(Math.abs(placed.height - 416 * scale) <= 1,
            `the picture keeps its shape: ${JSON.stringify(placed)}`);
          assert.ok(placed.width <= placed.room.width && placed.height <= placed.room.height,
            'the picture fits');
          const rightMargin = placed.room.width - placed.left - placed.width;
          const bottomMargin = placed.room.height - placed.top - placed.height;
          // Centred to a device pixel: the margins differ by two at most.
          assert.ok(Math.abs(placed.left - rightMargin) <= 2
            && Math.abs(placed.top - bottomMargin) <= 2, `centred: ${JSON.stringify(placed)}`);
          if (place.whole) {
            assert.ok(Number.isInteger(scale) && scale >= 1, `a whole scale: ${scale}`);
            assert.ok(736 * (scale + 1) > placed.room.width
              || 416 * (scale + 1) > placed.room.height,
              `the next scale does not fit: ${JSON.stringify(placed)}`);
            assert.ok(Number.isInteger(placed.left) && Number.isInteger(placed.top),
              'on whole device pixels');
            assert.match(placed.rendering, /^(pixelated|crisp-edges)$/);
            const box = {
              left: placed.left, top: placed.top, width: placed.width, height: placed.height,
            };
            const difference = unblurredDifference(await shownPixels(page, box),
              await canvasPixels(page), scale, placed.width);
            assert.equal(difference, null, `the picture on the screen: ${difference}`);
          } else {
            assert.ok(scale < 1, `smaller than the picture: ${scale}`);
            assert.ok(placed.width >= placed.room.width - 1
              || placed.height >= placed.room.height - 1,
              `fills the room: ${JSON.stringify(placed)}`);
            assert.equal(placed.rendering, 'auto', 'smooth');
          }
        });
      }
      // The tools' row below the picture takes a second line when it says whose recipes are read:
      // the room above it shrinks without the window's size changing.
      await t.test('when the row of tools grows', async () => {
        await page.setViewport({ width: 760, height: 520, deviceScaleFactor: 1 });
        const { file, remove } = temporaryFile(`${'a-long-name-'.repeat(4)}recipes.lst`, 'x\r\n');
        try {
          const before = await placement(page);
          await useOwnRecipes(page, file);
          await page.evaluate(() => new Promise((resolve) => {
            requestAnimationFrame(() => requestAnimationFrame(resolve));
          }));
          const after = await placement(page);
          assert.ok(after.room.height < before.room.height, 'the tools took a second line');
          const bottomMargin = after.room.height - after.top - after.height;
          assert.ok(after.top >= 0 && Math.abs(after.top - bottomMargin) <= 2,
            `centred in the room left: ${JSON.stringify(after)}`);
        } finally {
          remove();
        }
      });
      assert.deepEqual(errors, []);
      await close();
    });
});
