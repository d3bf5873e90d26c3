// The page's tunes as a listener hears them: each browser, not muted, plays to a PulseAudio
// server of the test's own, whose output is recorded; every note of the title, main menu and
// error tunes is found in the recording by its envelope and pitch, within 4 ms of its length and
// 3 % of its pitch.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { openBrowser, openPage, atPrompt } = require('./browser.js');
const { startPulse, sampleRate, waitFor } = require('./pulse.js');
const { findNotes, noteDifferences, describeNotes } = require('./recording.js');

// Title, then any key (the main menu and its tune), then a choice the menu rejects (its error
// tune), each once the tunes before it have sounded.
const keys = ['x', '9'];

// Until the page's tones after the first `logged` have all been played out on the audio clock.
function heardOut(page, logged) {
  return page.waitForFunction((count) => {
    const { toneLog } = window.zarnobel.page;
    const { context } = window.zarnobel.audio;
    const last = toneLog[toneLog.length - 1];
    return toneLog.length > count && toneLog.every((tone) => tone.contextStop !== undefined)
      && (context.state !== 'running' || context.currentTime > last.contextStop + 0.3);
  }, { timeout: 20000 }, logged);
}

async function playTunes(page) {
  await page.click('#start');
  let logged = 0;
  for (let taken = 0; taken <= keys.length; taken += 1) {
    await atPrompt(page, taken, 20000);
    await heardOut(page, logged);
    logged = await page.evaluate(() => window.zarnobel.page.toneLog.length);
    if (taken < keys.length) {
      await page.keyboard.press(keys[taken]);
    }
  }
  return page.evaluate(() => window.zarnobel.page.toneLog);
}

for (const engine of ['chromium', 'firefox']) {
  test(`${engine}: every note of the title, menu and error tunes is heard whole`, async (t) => {
    const pulse = await startPulse();
    let session = null;
    try {
      const recorder = await pulse.record();
      session = await openBrowser({ engine, sound: pulse.env });
      const { page, errors } = await openPage(session);
      const tones = await playTunes(page);
      // The recording has them all once it holds as many notes and a silence after the last.
      let notes = [];
      try {
        await waitFor(() => {
          const samples = recorder.samples();
          notes = findNotes(samples, sampleRate);
          const last = notes[notes.length - 1];
          return notes.length >= tones.length
            && samples.length / sampleRate > last.start + last.length + 0.3;
        }, 'the recording of every note', 15000);
      } catch (error) {
        // the comparison below says what was heard
      }
      await session.close();
      session = null;
      const samples = await recorder.stop();
      notes = findNotes(samples, sampleRate);
      t.diagnostic(`${engine}: ${notes.length} notes heard of ${tones.length} played: `
        + `${describeNotes(notes)}`);
      assert.deepEqual(noteDifferences(notes, tones), []);
      assert.deepEqual(errors, []);
    } finally {
      if (session) {
        await session.close();
      }
      await pulse.close();
    }
  });
}
