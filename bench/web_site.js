// The browser build's figures: the bytes of every file of the site, raw and gzipped (level 9, as a
// web host would send them), and the compressed copies the build keeps beside them (.gz, .br),
// against the goal for the whole site; and how long the page takes in headless chromium, the
// median of several runs: from navigation to the load event and to ready (the program compiled
// and the recipes fetched), from the start click to the first picture and to the title screen's
// prompt, and from the key at the title to the main menu's prompt. A first visit runs in a fresh
// browser profile; a repeat visit is answered by the service worker's cache.
// node bench/web_site.js [RUNS]   (the site of `make web`, or ZARNOBEL_SITE)
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const { openBrowser, addProbes, siteFolder } = require('../tests/web/browser.js');

const runs = Number(process.argv[2] || 7);

const siteGoal = 100000;  // bytes of the whole site, gzipped
const compressedCopy = /\.(gz|br)$/;

// The site's own files; the compressed copies beside them are counted with their file.
function siteSizes() {
  const names = fs.readdirSync(siteFolder).filter((name) => !compressedCopy.test(name)
    && fs.statSync(path.join(siteFolder, name)).isFile()).sort();
  return names.map((name) => {
    const file = path.join(siteFolder, name);
    const bytes = fs.readFileSync(file);
    const copy = (suffix) => (fs.existsSync(file + suffix) ? fs.statSync(file + suffix).size : 0);
    return { name, raw: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length,
      gz: copy('.gz'), br: copy('.br') };
  });
}

function table(header, rows) {
  const widths = header.map((title, column) => Math.max(title.length,
    ...rows.map((row) => String(row[column]).length)));
  const line = (cells) => cells.map((cell, column) => (column === 0
    ? String(cell).padEnd(widths[column]) : String(cell).padStart(widths[column]))).join('  ');
  return [line(header), widths.map((width) => '-'.repeat(width)).join('  '),
    ...rows.map(line)].join('\n');
}

// Marks in the page's own clock (milliseconds since navigation): ready, the start click, the first
// picture, the key at the title, and when the prompt after N keys first waits for a key.
function watchPage() {
  window.benchMarks = { prompts: [] };
  window.addEventListener('click', () => {
    window.benchMarks.click = performance.now();
  }, true);
  window.addEventListener('keydown', () => {
    window.benchMarks.key = performance.now();
  }, true);
  document.addEventListener('DOMContentLoaded', () => {
    window.benchMarks.fromService = navigator.serviceWorker.controller !== null;
    window.zarnobel.ready.then(() => {
      window.benchMarks.ready = performance.now();
      const page = window.zarnobel.page;
      const sleep = page.sleep;
      page.sleep = (milliseconds, kind) => {
        const prompts = window.benchMarks.prompts;
        if (kind.atPrompt && prompts.length === page.keysTaken) {
          prompts.push(performance.now());
        }
        return sleep(milliseconds, kind);
      };
    });
  });
}

async function oneRun(context, url) {
  const page = await context.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  await addProbes(page);
  await page.evaluateOnNewDocument(`(${watchPage})();`);
  await page.goto(url);
  await page.waitForFunction(() => window.benchMarks.ready !== undefined);
  await page.click('#start');
  await page.waitForFunction(() => window.benchMarks.prompts.length === 1);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.benchMarks.prompts.length === 2);
  const marks = await page.evaluate(() => ({
    ...window.benchMarks,
    load: performance.getEntriesByType('navigation')[0].loadEventStart,
    firstPicture: window.zarnobel.page.firstPictureAt }));
  await page.close();
  return {
    fromService: marks.fromService,
    load: marks.load,
    ready: marks.ready,
    readyAfterLoad: marks.ready - marks.load,
    firstPicture: marks.firstPicture - marks.click,
    titlePrompt: marks.prompts[0] - marks.click,
    mainMenu: marks.prompts[1] - marks.key,
  };
}

async function visits(session, repeat) {
  const results = [];
  for (let run = 0; run < runs; run += 1) {
    const context = await session.browser.createBrowserContext();
    if (repeat) {
      // the first visit fills the service worker's cache; the next one is measured
      const page = await context.newPage();
      await addProbes(page);
      await page.goto(session.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.close();
    }
    const result = await oneRun(context, session.url);
    if (result.fromService !== repeat) {
      throw new Error(`a ${repeat ? 'repeat' : 'first'} visit was ${result.fromService
        ? '' : 'not '}answered by the service worker`);
    }
    results.push(result);
    await context.close();
  }
  return results;
}

// A page of its own at the main menu's prompt, the title's key taken.
async function atTheMainMenu(session, context) {
  const page = await context.newPage();
  await addProbes(page);
  await page.setViewport({ width: 1600, height: 1000 });
  await page.goto(session.url);
  await page.evaluate(() => window.zarnobel.ready);
  await page.click('#start');
  await page.waitForFunction(() => window.zarnobel.page.awaitingKey);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.zarnobel.page.awaitingKey
    && window.zarnobel.page.keysTaken === 1);
  return page;
}

// From now on the page counts the timers it sets and the animation frames it asks for, in
// window.pageCounts.
async function countTimersAndFrames(page) {
  await page.evaluate(() => {
    window.pageCounts = { timers: 0, frames: 0 };
    const { setTimeout: timer, requestAnimationFrame: frame } = window;
    window.setTimeout = (...rest) => { window.pageCounts.timers += 1; return timer(...rest); };
    window.requestAnimationFrame = (...rest) => {
      window.pageCounts.frames += 1;
      return frame(...rest);
    };
  });
}

// At rest at the main menu once its tune is over: the page's timers and animation frames, and the
// time its scripts run, over a few seconds. A page that rests sets no timer and runs nothing.
const restSeconds = 3;
async function atRest(session) {
  const context = await session.browser.createBrowserContext();
  try {
    const page = await atTheMainMenu(session, context);
    await page.waitForFunction(() => {
      const log = window.zarnobel.page.toneLog;
      return log.length > 0 && log[log.length - 1].stop !== null
        && window.zarnobel.page.audioSeconds() > log[log.length - 1].stop + 0.5;
    });
    await countTimersAndFrames(page);
    const before = await page.metrics();
    await new Promise((resolve) => { setTimeout(resolve, restSeconds * 1000); });
    const after = await page.metrics();
    const counts = await page.evaluate(() => window.pageCounts);
    return { ...counts, scriptMs: (after.ScriptDuration - before.ScriptDuration) * 1000 };
  } finally {
    await context.close();
  }
}

// While tunes play at the main menu: a key the menu refuses every half second, each bringing the
// error tune, for a few seconds; the page's timers and animation frames per second, and the share
// of the time its scripts and tasks take. The page's tones go onto the audio clock as the tune
// plays, a timer for each change of tone at most, not one for every tick of the program's clock.
const tuneSeconds = 5;
const tuneKeyPeriod = 0.5;
async function duringTunes(session) {
  const context = await session.browser.createBrowserContext();
  try {
    const page = await atTheMainMenu(session, context);
    await countTimersAndFrames(page);
    const before = await page.metrics();
    const started = process.hrtime.bigint();
    const presses = Math.round(tuneSeconds / tuneKeyPeriod);
    for (let press = 0; press < presses; press += 1) {
      await page.keyboard.press('9');
      const next = started + BigInt(Math.round((press + 1) * tuneKeyPeriod * 1e9));
      const wait = Number(next - process.hrtime.bigint()) / 1e6;
      await new Promise((resolve) => { setTimeout(resolve, Math.max(0, wait)); });
    }
    const after = await page.metrics();
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    const counts = await page.evaluate(() => window.pageCounts);
    const tones = await page.evaluate(() => window.zarnobel.page.toneLog.length);
    return {
      seconds,
      tones,
      timers: counts.timers / seconds,
      frames: counts.frames / seconds,
      scriptShare: (after.ScriptDuration - before.ScriptDuration) / seconds,
      taskShare: (after.TaskDuration - before.TaskDuration) / seconds,
    };
  } finally {
    await context.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function main() {
  const sizes = siteSizes();
  const total = sizes.reduce((sum, file) => ({
    raw: sum.raw + file.raw, gzipped: sum.gzipped + file.gzipped, gz: sum.gz + file.gz,
    br: sum.br + file.br }), { raw: 0, gzipped: 0, gz: 0, br: 0 });
  const kept = (bytes) => bytes || '-';
  console.log(`The site in ${siteFolder}\n`);
  console.log(table(['file', 'bytes', 'gzipped', 'kept .gz', 'kept .br'], [
    ...sizes.map((file) => [file.name, file.raw, file.gzipped, kept(file.gz), kept(file.br)]),
    ['total', total.raw, total.gzipped, kept(total.gz), kept(total.br)]]));
  console.log(`\nGzipped, the site is ${total.gzipped} bytes against a goal of at most ${siteGoal}`
    + ` (${(100 * total.gzipped / siteGoal).toFixed(1)} %)`);

  const session = await openBrowser();
  try {
    const measures = [
      ['navigation to load event', 'load'],
      ['navigation to ready', 'ready'],
      ['load event to ready', 'readyAfterLoad'],
      ['start click to first picture', 'firstPicture'],
      ['start click to title prompt', 'titlePrompt'],
      ['key at title to main menu prompt', 'mainMenu'],
    ];
    const first = await visits(session, false);
    const repeat = await visits(session, true);
    const figure = (results, key) => median(results.map((result) => result[key])).toFixed(1);
    console.log(`\nHeadless chromium, median of ${runs} runs, milliseconds\n`);
    console.log(table(['from', 'first visit', 'repeat visit (cached)'], measures.map(
      ([title, key]) => [title, figure(first, key), figure(repeat, key)])));
    const rest = await atRest(session);
    console.log(`\nAt rest at the main menu for ${restSeconds} s: ${rest.timers} timers, `
      + `${rest.frames} animation frames, ${rest.scriptMs.toFixed(2)} ms of script`);
    const tunes = await duringTunes(session);
    console.log(`During tunes at the main menu (the error tune every ${tuneKeyPeriod * 1000} ms) `
      + `for ${tunes.seconds.toFixed(1)} s, ${tunes.tones} tones: `
      + `${tunes.timers.toFixed(1)} timers/s (goal at most 30), `
      + `${tunes.frames.toFixed(1)} animation frames/s, `
      + `script ${(tunes.scriptShare * 100).toFixed(2)} % and tasks ${(tunes.taskShare * 100)
        .toFixed(2)} % of the time`);
  } finally {
    await session.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
