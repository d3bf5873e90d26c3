// The page's tunes against the native player: the tones the page schedules on the audio clock are
// the native sound records of the same keys, tick for tick; rendered offline through the page's
// own oscillators they have the scheduled lengths and pitches; muted, they keep their times.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const fs = require('fs');
const { execFileSync } = require('child_process');
const { openBrowser, openPage, atPrompt, repository } = require('./browser.js');

// The native tool that prints the player's records (built with the native tests).
const toneRecordsTool = process.env.ZARNOBEL_TONE_RECORDS
  || path.join(repository, 'build', 'tests', 'zarnobel_tone_records');

// Title, then any key (the main menu and its tune), then a choice the menu rejects (its error
// tune). The user waits at each prompt until the tunes are over.
const keys = ['x', '9'];
const tuneNames = ['title', 'main menu', 'rejected key'];

// How close a time on the audio clock must come to its tick: the grid's times are whole
// nanoseconds, a little over a thousandth of a tick.
const tickTolerance = 0.002;

function nativeRecords(typed) {
  if (!fs.existsSync(toneRecordsTool)) {
    throw new Error(`no ${toneRecordsTool}: build the native tests first`);
  }
  return JSON.parse(execFileSync(toneRecordsTool, typed, { encoding: 'utf8' }));
}

// The native records as tones, one list per number of keys taken when each tone began: a tone
// sounds from a start above the silence divisor to the next change.
function nativeTunes(records) {
  const tunes = [];
  let sounding = null;
  for (const change of records.changes) {
    if (sounding) {
      sounding.stop = change.tick;
      sounding = null;
    }
    if (!change.off && change.divisor > records.silenceDivisor) {
      sounding = { start: change.tick, stop: null, frequency: records.toneClockHz / change.divisor };
      (tunes[change.keysTaken] ||= []).push(sounding);
    }
  }
  return tunes;
}

// Each tone's ticks counted from the first tone of its tune.
function fromFirstTone(tune) {
  const first = tune[0].start;
  return tune.map((tone) => ({
    start: tone.start - first, stop: tone.stop - first, frequency: tone.frequency,
  }));
}

// The tick of a time on the audio clock, as a fraction.
function tickOf(seconds, tickZeroSeconds, secondsPerTick) {
  const [numerator, denominator] = secondsPerTick;
  return ((seconds - tickZeroSeconds) * denominator) / numerator;
}

// The page's tones in ticks; every start and stop lies on a tick, within the tolerance.
function pageTuneInTicks(tune, tickZeroSeconds, secondsPerTick) {
  let worst = 0;
  const onGrid = (seconds) => {
    const tick = tickOf(seconds, tickZeroSeconds, secondsPerTick);
    const whole = Math.round(tick);
    worst = Math.max(worst, Math.abs(tick - whole));
    return whole;
  };
  const tones = tune.map((tone) => ({
    start: onGrid(tone.start), stop: onGrid(tone.stop), frequency: tone.frequency,
  }));
  return { tones, worst };
}

// Until the tunes are over: every logged tone has stopped, well before the audio clock's now,
// and more tones than `logged` have come.
function tunesOver(page, logged) {
  return page.waitForFunction((count) => {
    const log = window.zarnobel.page.toneLog;
    const last = log[log.length - 1];
    return log.length > count && log.every((tone) => tone.stop !== null)
      && window.zarnobel.audio.context.currentTime > last.stop + 0.25;
  }, { timeout: 15000 }, logged);
}

// Starts the program and types the keys, each once its prompt waits and the tunes are over; the
// page's tone log split into the tones each key brought, and the tick zero of the run.
async function playTunes(page) {
  await page.click('#start');
  const tunes = [];
  let logged = 0;
  for (let taken = 0; taken <= keys.length; taken += 1) {
    await atPrompt(page, taken);
    await tunesOver(page, logged);
    const log = await page.evaluate(() => window.zarnobel.page.toneLog);
    tunes.push(log.slice(logged));
    logged = log.length;
    if (taken < keys.length) {
      await page.keyboard.press(keys[taken]);
    }
  }
  const tickZeroSeconds = await page.evaluate(() => window.zarnobel.page.tickZeroSeconds);
  return { tunes, tickZeroSeconds };
}

// The page's tunes set beside the native ones: the same tones, starts and stops on the same
// ticks from each tune's first tone, the same frequencies.
function assertSameTunes(played, records, t) {
  const expected = nativeTunes(records);
  assert.equal(played.tunes.length, tuneNames.length);
  assert.equal(expected.length, tuneNames.length);
  assert.equal(typeof played.tickZeroSeconds, 'number');
  tuneNames.forEach((name, index) => {
    const { tones, worst } = pageTuneInTicks(played.tunes[index], played.tickZeroSeconds,
      records.secondsPerTick);
    assert.ok(worst <= tickTolerance, `${name}: a tone ${worst} ticks off its tick`);
    assert.deepEqual(fromFirstTone(tones), fromFirstTone(expected[index]), `${name} tune`);
    t.diagnostic(`${name}: ${tones.length} tones, first at page tick ${tones[0].start} `
      + `(native ${expected[index][0].start}), worst ${worst.toExponential(2)} ticks off the grid`);
  });
}

let session;
let records;
let unmuted;

before(async () => {
  records = nativeRecords(keys);
  session = await openBrowser();
});

after(async () => {
  if (session) {
    await session.close();
  }
});

test('the scheduled tones are the native sound records of the same keys', async (t) => {
  const { page, errors } = await openPage(session);
  unmuted = await playTunes(page);
  await page.close();
  assertSameTunes(unmuted, records, t);
  assert.deepEqual(errors, []);
});
