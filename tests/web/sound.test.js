// The page's tunes against the native player: the tones the page schedules on the audio clock are
// the native sound records of the same keys, tick for tick; rendered offline through the page's
// own oscillators they have the scheduled lengths and pitches; muted, they keep their times.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const {
  openBrowser, openPage, addProbes, atPrompt, nativeTool,
} = require('./browser.js');


// Title, then any key (the main menu and its tune), then a choice the menu rejects (its error
// tune). The user waits at each prompt until the tunes are over.
const keys = ['x', '9'];
const tuneNames = ['title', 'main menu', 'rejected key'];

// How close a time on the audio clock must come to its tick: the grid's times are whole
// nanoseconds, a little over a thousandth of a tick.
const tickTolerance = 0.002;

function nativeRecords(typed) {
  return JSON.parse(execFileSync(nativeTool('zarnobel_tone_records'), typed, { encoding: 'utf8' }));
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
      sounding = { start: change.tick, stop: null,
        frequency: records.toneClockHz / change.divisor };
      tunes[change.keysTaken] = tunes[change.keysTaken] || [];
      tunes[change.keysTaken].push(sounding);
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

// Until the tunes are over: every logged tone has stopped, well before the page clock's now,
// and more tones than `logged` have come.
// `polling` as puppeteer takes it: a hidden page runs no animation frames.
function tunesOver(page, logged, polling = 'raf') {
  return page.waitForFunction((count) => {
    const log = window.zarnobel.page.toneLog;
    const last = log[log.length - 1];
    return log.length > count && log.every((tone) => tone.stop !== null)
      && window.zarnobel.page.audioSeconds() > last.stop + 0.25;
  }, { timeout: 15000, polling }, logged);
}

// Until the last logged tone has also stopped on the audio clock. A tune placed late there (the
// context started late, or the tune before it ended late) sounds on after its page-clock stop.
function heardOut(page) {
  return page.waitForFunction(() => {
    const log = window.zarnobel.page.toneLog;
    const last = log[log.length - 1];
    return last.contextStop !== undefined
      && window.zarnobel.audio.context.currentTime > last.contextStop;
  }, { timeout: 15000 });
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

// The offline render: the tunes one after another, each from a time off the sample grid.
const renderRate = 48000;
const tuneSpacingSeconds = 0.1;

// The tunes laid out for the render: each keeps its own times from its first tone.
function renderSchedule(tunes) {
  const schedule = [];
  let from = 0.0123456;
  for (const tune of tunes) {
    const first = tune[0].start;
    for (const tone of tune) {
      schedule.push({ frequency: tone.frequency, start: from + tone.start - first,
        stop: from + tone.stop - first });
    }
    from = schedule[schedule.length - 1].stop + tuneSpacingSeconds;
  }
  return schedule;
}

// Renders the schedule through the page's own oscillators; the samples.
async function renderOffline(page, schedule) {
  const data = await page.evaluate(async (tones, rate, spacing) => {
    const length = Math.ceil((tones[tones.length - 1].stop + spacing) * rate);
    const context = new OfflineAudioContext(1, length, rate);
    for (const tone of tones) {
      window.zarnobel.scheduleTone(context, context.destination, tone.frequency, tone.start)
        .stop(tone.stop);
    }
    const rendered = await context.startRendering();
    const bytes = new Uint8Array(rendered.getChannelData(0).buffer);
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  }, schedule, renderRate, tuneSpacingSeconds);
  const bytes = Buffer.from(data, 'base64');
  return new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}

// A tone in the render: its first and last sounding samples, searched for from half a gap before
// its start to half a gap after its stop; outside its oscillator the render is exactly silent.
function soundingSpan(samples, fromSample, toSample) {
  let first = -1;
  let last = -1;
  for (let at = Math.max(0, fromSample); at < Math.min(samples.length, toSample); at += 1) {
    if (samples[at] !== 0) {
      first = first < 0 ? at : first;
      last = at;
    }
  }
  return { first, last };
}

// The pitch over a span: rising zero crossings, each placed between its two samples, counted
// only after the wave has been well below zero, since the band-limited edges ring.
function measuredFrequency(samples, first, last) {
  let peak = 0;
  for (let at = first; at <= last; at += 1) {
    peak = Math.max(peak, Math.abs(samples[at]));
  }
  const crossings = [];
  let armed = false;
  for (let at = first + 1; at <= last; at += 1) {
    armed = armed || samples[at - 1] < -peak / 2;
    if (armed && samples[at - 1] < 0 && samples[at] >= 0) {
      crossings.push(at - 1 + samples[at - 1] / (samples[at - 1] - samples[at]));
      armed = false;
    }
  }
  if (crossings.length < 2) {
    return NaN;
  }
  const seconds = (crossings[crossings.length - 1] - crossings[0]) / renderRate;
  return (crossings.length - 1) / seconds;
}

let session;
let records;
let unmuted;

before(async () => {
  records = nativeRecords(keys);
  session = await openBrowser();
  const { page, errors } = await openPage(session);
  unmuted = await playTunes(page);
  unmuted.errors = errors;
  await page.close();
});

after(async () => {
  if (session) {
    await session.close();
  }
});

test('the scheduled tones are the native sound records of the same keys', (t) => {
  assertSameTunes(unmuted, records, t);
  assert.deepEqual(unmuted.errors, []);
});

test('rendered offline, each tone has its length within a sample and its pitch', async (t) => {
  const schedule = renderSchedule(unmuted.tunes);
  const { page } = await openPage(session);
  const samples = await renderOffline(page, schedule);
  await page.close();
  let worstStart = 0;
  let worstLength = 0;
  let worstPitch = 0;
  schedule.forEach((tone, index) => {
    const halfGap = (tone.start - (index > 0 ? schedule[index - 1].stop : 0)) / 2;
    const after = index + 1 < schedule.length ? schedule[index + 1].start - tone.stop
      : tuneSpacingSeconds;
    const { first, last } = soundingSpan(samples, Math.floor((tone.start - halfGap) * renderRate),
      Math.ceil((tone.stop + after / 2) * renderRate));
    assert.ok(first >= 0, `tone ${index} is silent`);
    const startError = first - tone.start * renderRate;
    const lengthError = last + 1 - first - (tone.stop - tone.start) * renderRate;
    const pitchError = measuredFrequency(samples, first, last) / tone.frequency - 1;
    assert.ok(Math.abs(startError) <= 1, `tone ${index} starts ${startError} samples off`);
    assert.ok(Math.abs(lengthError) <= 1, `tone ${index} is ${lengthError} samples off`);
    assert.ok(Math.abs(pitchError) <= 0.002, `tone ${index} is ${pitchError * 100} % off pitch`);
    worstStart = Math.max(worstStart, Math.abs(startError));
    worstLength = Math.max(worstLength, Math.abs(lengthError));
    worstPitch = Math.max(worstPitch, Math.abs(pitchError));
  });
  t.diagnostic(`${schedule.length} tones at ${renderRate} Hz: worst start ${worstStart.toFixed(3)} `
    + `samples, worst length ${worstLength.toFixed(3)} samples, worst pitch `
    + `${(worstPitch * 100).toFixed(4)} %`);
});

test('muted, the tunes keep their times and the output is silent', async (t) => {
  const context = await session.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage({ browser: context, url: session.url });
    await page.click('#mute');
    assert.equal(await page.$eval('#mute', (button) => button.getAttribute('aria-pressed')),
      'true');
    const muted = await playTunes(page);
    const gain = await page.evaluate(() => window.zarnobel.audio.output.gain.value);
    assert.equal(gain, 0);
    assertSameTunes(muted, records, t);
    // The same times from each tune's first tone as the run with sound, but for the grid's
    // rounding of each tick's start up to a whole nanosecond.
    muted.tunes.forEach((tune, index) => {
      const times = (tones) => tones.map((tone) => [tone.start - tones[0].start,
        tone.stop - tones[0].start]);
      const heard = times(unmuted.tunes[index]);
      times(tune).forEach(([start, stop], at) => {
        assert.ok(Math.abs(start - heard[at][0]) < 3e-9 && Math.abs(stop - heard[at][1]) < 3e-9,
          `${tuneNames[index]} tone ${at} muted at ${start}..${stop}, with sound at ${heard[at]}`);
      });
    });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A browser may suspend the audio context (another tab takes the device, the system interrupts
// it); its clock then stands still while the page's goes on. The next key asks for it again, and
// the next tune is scheduled where the audio clock stands, not late by the time it stood still.
test('after the audio context was suspended the next tune sounds at once', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage({ browser: context, url: session.url });
    await page.click('#start');
    await atPrompt(page, 0);
    await tunesOver(page, 0);
    await page.keyboard.press('x');
    await atPrompt(page, 1);
    const logged = await page.evaluate(() => window.zarnobel.page.toneLog.length);
    await tunesOver(page, logged - 1);
    // Suspended while the tune before still sounds, the context keeps the rest of that tune for
    // when it goes on, and the next tune comes after it.
    await heardOut(page);
    await page.evaluate(() => window.zarnobel.audio.context.suspend());
    await new Promise((resolve) => { setTimeout(resolve, 1000); });
    await page.keyboard.press('9');
    await tunesOver(page, logged);
    const { first, state } = await page.evaluate((at) => ({
      first: window.zarnobel.page.toneLog[at],
      state: window.zarnobel.audio.context.state,
    }), logged);
    assert.equal(state, 'running', 'the key asked the context to go on');
    // At once: the tune's lead ahead of the clock, or the silence kept after the tune before
    // (a quarter of a second at most), not the second the clock stood still.
    const ahead = first.contextStart - first.scheduledAt;
    assert.ok(ahead >= 0 && ahead < 0.4,
      `the error tune's first tone is ${ahead.toFixed(3)} s ahead of the audio clock`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Taps the page's output on its way to the speakers with an audio worklet, which gets every
// render quantum of the audio thread with its frame number; the quanta with sound are kept.
function tapOutput() {
  const processor = `registerProcessor('tap', class extends AudioWorkletProcessor {
    process(inputs) {
      const samples = inputs[0] && inputs[0][0];
      if (samples && samples.some((sample) => sample !== 0)) {
        this.port.postMessage({ frame: currentFrame, samples: Array.from(samples) });
      }
      this.port.postMessage({ frame: currentFrame, length: 128 });
      return true;
    }
  });`;
  const moduleUrl = URL.createObjectURL(new Blob([processor], { type: 'text/javascript' }));
  const connect = AudioNode.prototype.connect;
  const capture = { quanta: [], frames: [], rate: 0, tapped: null };
  window.liveCapture = capture;
  AudioNode.prototype.connect = function tapped(target, ...rest) {
    if (target instanceof AudioDestinationNode && this instanceof GainNode && !capture.tapped) {
      const { context } = this;
      const source = this;
      capture.rate = context.sampleRate;
      capture.tapped = context.audioWorklet.addModule(moduleUrl).then(() => {
        const tap = new AudioWorkletNode(context, 'tap');
        tap.port.onmessage = ({ data }) => {
          if (data.samples) {
            capture.quanta.push(data);
          } else {
            capture.frames.push(data.frame);
          }
        };
        connect.call(source, tap);
        capture.tappedAt = context.currentTime;
      });
    }
    return connect.call(this, target, ...rest);
  };
}

// The captured sound's tones: runs of sound split at silences of more than 2 ms, and the quanta
// the tap missed between its first and last.
function capturedTones(capture) {
  const tones = [];
  let current = null;
  let lastSound = -Infinity;
  for (const { frame, samples } of capture.quanta) {
    samples.forEach((sample, at) => {
      if (sample !== 0) {
        const time = (frame + at) / capture.rate;
        if (!current || time - lastSound > 0.002) {
          current = { start: time, stop: time };
          tones.push(current);
        }
        lastSound = time;
        current.stop = time + 1 / capture.rate;
      }
    });
  }
  let dropped = 0;
  for (let at = 1; at < capture.frames.length; at += 1) {
    dropped += Math.max(0, (capture.frames[at] - capture.frames[at - 1]) / 128 - 1);
  }
  return { tones, dropped };
}

test('live capture of the title tune, reported only', async (t) => {
  const context = await session.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await addProbes(page);
    await page.evaluateOnNewDocument(tapOutput);
    await page.goto(session.url);
    await page.evaluate(() => window.zarnobel.ready);
    await page.click('#start');
    await atPrompt(page, 0);
    await tunesOver(page, 0);
    const { log, capture } = await page.evaluate(() => ({
      log: window.zarnobel.page.toneLog,
      capture: { ...window.liveCapture, tapped: null },
    }));
    const { tones, dropped } = capturedTones(capture);
    // Each tone as scheduled on the audio clock beside the captured one that starts nearest to
    // it, within 10 ms.
    const offsets = log.map(({ contextStart, contextStop }) => {
      const heard = tones.find((tone) => Math.abs(tone.start - contextStart) < 0.01);
      return heard ? `${((heard.start - contextStart) * capture.rate).toFixed(1)}/`
        + `${((heard.stop - contextStop) * capture.rate).toFixed(1)}` : 'not heard';
    });
    t.diagnostic(`live capture at ${capture.rate} Hz from ${capture.tappedAt} s: `
      + `${capture.frames.length} quanta, ${dropped} missed; ${tones.length} tones heard of `
      + `${log.length} scheduled; start/stop offsets in samples: ${offsets.join(' ')}`
      + `${capture.tappedAt > log[0].contextStart ? ' (tapped after the first tone began)' : ''}`);
  } catch (error) {
    t.diagnostic(`live capture failed: ${error.message}`);
  } finally {
    await context.close();
  }
});

// At the main menu after its tune the page rests: the audio context is suspended, and for 3 s
// nothing is scheduled (no oscillator, no timer, no change of the context's state).
test('at rest at the main menu the audio context is suspended and nothing is scheduled',
  async () => {
    const context = await session.browser.createBrowserContext();
    try {
      const { page, errors } = await openPage({ browser: context, url: session.url });
      await page.click('#start');
      await atPrompt(page, 0);
      await tunesOver(page, 0);
      await page.keyboard.press('x');
      await atPrompt(page, 1);
      const logged = await page.evaluate(() => window.zarnobel.page.toneLog.length);
      await tunesOver(page, logged - 1);
      await page.waitForFunction(() => window.zarnobel.audio.context.state === 'suspended',
        { timeout: 10000 });
      await page.evaluate(() => {
        const counts = { oscillators: 0, timers: 0, changes: 0 };
        window.restCounts = counts;
        const { context: audio } = window.zarnobel.audio;
        const create = audio.createOscillator.bind(audio);
        audio.createOscillator = () => { counts.oscillators += 1; return create(); };
        const timer = window.setTimeout;
        window.setTimeout = (...rest) => { counts.timers += 1; return timer(...rest); };
        audio.addEventListener('statechange', () => { counts.changes += 1; });
      });
      await new Promise((resolve) => { setTimeout(resolve, 3000); });
      const rest = await page.evaluate(() => ({
        ...window.restCounts,
        state: window.zarnobel.audio.context.state,
        tones: window.zarnobel.page.toneLog.length,
        waiting: window.zarnobel.audio.player.waiting,
      }));
      assert.deepEqual(rest, { oscillators: 0, timers: 0, changes: 0, state: 'suspended',
        tones: logged, waiting: 0 });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

// A background tab is frozen by the browser; when it comes back, the tones whose times have
// passed are not scheduled in the past, and the run goes on.
test('after the tab was frozen for 3 s within the title tune the run goes on', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage({ browser: context, url: session.url });
    const client = await page.createCDPSession();
    await page.click('#start');
    await page.waitForFunction(() => window.zarnobel.page.toneLog.length > 0);
    await client.send('Page.setWebLifecycleState', { state: 'frozen' });
    await new Promise((resolve) => { setTimeout(resolve, 3000); });
    await client.send('Page.setWebLifecycleState', { state: 'active' });
    // The freeze leaves the page hidden, where it runs no animation frames: the waits poll.
    const promptAfter = (taken) => page.waitForFunction(
      (count) => window.zarnobel.page.awaitingKey && window.zarnobel.page.keysTaken === count,
      { timeout: 15000, polling: 100 }, taken);
    await promptAfter(0);
    await tunesOver(page, 0, 100);
    await page.keyboard.press('x');
    await promptAfter(1);
    const logged = await page.evaluate(() => window.zarnobel.page.toneLog.length);
    await tunesOver(page, logged - 1, 100);
    const { log, state } = await page.evaluate(() => ({
      log: window.zarnobel.page.toneLog, state: window.zarnobel.state,
    }));
    assert.equal(state, 'running');
    assert.deepEqual(errors, []);
    log.forEach((tone, index) => {
      assert.ok(tone.contextStart >= tone.scheduledAt && tone.contextStop > tone.contextStart
        && tone.contextStop >= tone.stopScheduledAt,
        `tone ${index} at ${tone.contextStart}..${tone.contextStop} on the audio clock, `
        + `scheduled at ${tone.scheduledAt} and ${tone.stopScheduledAt}`);
    });
  } finally {
    await context.close();
  }
});
