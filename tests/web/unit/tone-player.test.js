// The page's tone player against a stand-in audio context whose clock holds still, starts late,
// jumps, wanders, is suspended by the browser or frozen with its tab: every note keeps its length,
// a tune keeps its own distances on the audio clock unless the clock jumped past it, no time is
// ever in the past, and the context rests once a tune has sounded.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const { FakeWorld, FakeAudioContext } = require('./fake-audio.js');

const { createTonePlayer, placementLeadSeconds, restAfterSeconds } = require(
  path.join(__dirname, '..', '..', '..', 'src', 'web', 'site', 'zarnobel-audio.js'));

// The program's tick, and its tunes as [hertz, ticks sounding, ticks of silence after].
const tickSeconds = 2048 / 1193180;
const intro = [[247, 70, 10], [247, 70, 10], [247, 70, 10], [196, 285, 0]];
const menu = [[330, 46, 7], [392, 46, 7], [494, 46, 7], [294, 46, 7], [349, 46, 0]];
const error = [[98, 46, 7], [82, 46, 7], [98, 46, 7], [87, 46, 7], [73, 46, 0]];
// The program's tones are on its page clock a fixed latency after the tick that brings them.
const programLatency = 0.05;

// The tunes at their times on the page's clock, from `from` on, `spacing` seconds apart.
function tunesFrom(from, spacing, ...tunes) {
  let at = from;
  return tunes.map((notes) => {
    const tones = [];
    let tick = 0;
    for (const [frequency, sounding, silent] of notes) {
      tones.push({ frequency, start: at + tick * tickSeconds,
        stop: at + (tick + sounding) * tickSeconds });
      tick += sounding + silent;
    }
    at = tones[tones.length - 1].stop + spacing;
    return tones;
  });
}

// The program: each start and stop given to the player when its tick comes, a latency before
// its time; a frozen page gives them late, all at once.
function playProgram(world, player, tunes) {
  for (const tune of tunes) {
    for (const tone of tune) {
      const record = {};
      world.setTimer(() => player.startTone(tone.frequency, tone.start, record),
        (tone.start - programLatency - world.now()) * 1000);
      world.setTimer(() => player.stopTone(tone.stop, record),
        (tone.stop - programLatency - world.now()) * 1000);
    }
  }
}

function setUp(profile) {
  const world = new FakeWorld();
  const context = new FakeAudioContext(world, profile);
  const player = createTonePlayer({ context, destination: context.createGain(),
    now: () => world.now(), setTimer: (...rest) => world.setTimer(...rest),
    clearTimer: (id) => world.clearTimer(id) });
  return { world, context, player };
}

const tolerance = 1e-9;

// Every oscillator against its tone: started and stopped never before the clock's reading, on a
// running clock, with the tone's own length; each tune after the last; `exact` tunes keep every
// distance of their tones' starts and stops.
function assertHeard(tunes, context, exact) {
  const flat = tunes.flat();
  assert.equal(context.oscillators.length, flat.length, 'one oscillator for every tone');
  let previousStop = -Infinity;
  let at = 0;
  tunes.forEach((tune, index) => {
    const played = context.oscillators.slice(at, at + tune.length);
    at += tune.length;
    played.forEach((oscillator, number) => {
      const tone = tune[number];
      const name = `tune ${index} tone ${number}`;
      assert.ok(oscillator.started && oscillator.stopped, `${name} started and stopped`);
      assert.equal(oscillator.frequency.value, tone.frequency, `${name} pitch`);
      assert.equal(oscillator.started.state, 'running', `${name} on a running context`);
      assert.ok(oscillator.started.at >= oscillator.started.reading, `${name} started in the past`);
      assert.ok(oscillator.stopped.at >= oscillator.stopped.reading, `${name} stopped in the past`);
      assert.ok(oscillator.started.at > previousStop, `${name} merges with the tone before`);
      previousStop = oscillator.stopped.at;
      const jumpedOver = context.jumped.some(({ from, to }) => from < oscillator.stopped.at
        && to > oscillator.started.at);
      if (oscillator.stopped.page <= tone.stop && !jumpedOver) {
        // neither stopped late by a frozen page nor jumped over by the clock: its own length
        const length = oscillator.stopped.at - oscillator.started.at;
        assert.ok(Math.abs(length - (tone.stop - tone.start)) < tolerance,
          `${name} sounds ${length} s, not ${tone.stop - tone.start} s`);
      }
    });
    if (exact.includes(index)) {
      const first = played[0].started.at;
      played.forEach((oscillator, number) => {
        const tone = tune[number];
        assert.ok(Math.abs(oscillator.started.at - first - (tone.start - tune[0].start)) < tolerance
          && Math.abs(oscillator.stopped.at - first - (tone.stop - tune[0].start)) < tolerance,
          `tune ${index} tone ${number} is off the tune's own times`);
      });
    }
  });
}

// A tune is placed where it is played: no later than the lead and a render quantum and the
// latency would have it, unless the clock held it up.
function assertPromptStarts(tunes, context, which) {
  let at = 0;
  tunes.forEach((tune, index) => {
    const first = context.oscillators[at];
    at += tune.length;
    if (which.includes(index)) {
      const ahead = first.started.at - first.started.reading;
      assert.ok(ahead <= placementLeadSeconds + 0.01,
        `tune ${index} placed ${ahead} s ahead of the clock`);
    }
  });
}

const cases = [
  { name: 'a steady clock', profile: {}, exact: [0, 1, 2] },
  { name: 'a steady clock with output timestamps', profile: { timestamps: true }, exact: [0, 1, 2] },
  { name: 'a clock that holds still for 1.5 s after the gesture', profile: { stillFor: 1.5 },
    exact: [0, 1, 2] },
  { name: 'a clock that holds still, with timestamps only once it runs',
    profile: { stillFor: 1.9, timestamps: true }, exact: [0, 1, 2] },
  { name: 'a clock that wanders 40 ms around the page clock', profile: { wander: 0.04 },
    exact: [0, 1, 2] },
  { name: 'a clock that wanders fast', profile: { wander: 0.04, wanderPeriod: 0.7 },
    exact: [0, 1, 2] },
  { name: 'a clock that jumps 300 ms ahead within the intro',
    profile: { jumps: [{ at: 10.35, by: 0.3 }] }, exact: [1, 2] },
  { name: 'a clock that jumps 2 s ahead between tunes', profile: { jumps: [{ at: 12.5, by: 2 }] },
    exact: [0, 1, 2] },
  { name: 'a page frozen for 3 s within the intro', freeze: { at: 10.3, for: 3 }, profile: {},
    exact: [1, 2] },
  { name: 'a page frozen for 3 s while the menu tune waits', freeze: { at: 11.1, for: 3 },
    profile: {}, exact: [0, 2] },
];

for (const { name, profile, exact, freeze } of cases) {
  test(`every note whole with ${name}`, async () => {
    const { world, context, player } = setUp(profile);
    // The menu tune right after the intro, the error tune after the rest.
    const tunes = tunesFrom(10.1, 0.3, intro, menu);
    tunes.push(...tunesFrom(tunes[1][4].stop + 2, 0, error));
    player.wake();
    playProgram(world, player, tunes);
    if (freeze) {
      await world.runUntil(freeze.at);
      world.frozenUntil = freeze.at + freeze.for;
    }
    await world.runUntil(20);
    assertHeard(tunes, context, exact);
    if (!profile.stillFor && !freeze && !profile.jumps && !profile.wander) {
      assertPromptStarts(tunes, context, [0, 1, 2]);
    }
    assert.equal(context.state, 'suspended', 'at rest after the last tune');
  });
}

test('at rest after a tune: suspended, with no timer left, and whole again after it', async () => {
  const { world, context, player } = setUp({ resumeDelay: 0.4 });
  const tunes = tunesFrom(10.1, 0, menu);
  playProgram(world, player, tunes);
  await world.runUntil(tunes[0][4].stop + placementLeadSeconds + restAfterSeconds + 0.05);
  assert.equal(context.state, 'suspended');
  assert.equal(player.resting, true);
  assert.equal(world.timers.size, 0, 'nothing is scheduled at rest');
  const later = tunesFrom(world.now() + 1, 0, error);
  playProgram(world, player, later);
  await world.runUntil(world.now() + 3);
  assertHeard([...tunes, ...later], context, [0, 1]);
  assert.equal(context.resumes, 1);
  assert.equal(context.suspends, 2);
  assert.equal(context.state, 'suspended');
  assert.equal(world.timers.size, 0);
});

// A key resumes the context at once, so that its tune finds it running; where no tune comes it
// rests again.
test('a key wakes a resting or browser-suspended context, which rests again without a tune',
  async () => {
    const { world, context, player } = setUp({});
    player.wake();
    await world.runUntil(11);
    assert.equal(context.state, 'suspended', 'rests without a tune');
    player.wake();
    await world.runUntil(11.3);
    assert.equal(context.state, 'running', 'a key resumes it');
    await world.runUntil(12);
    assert.equal(context.state, 'suspended', 'and rests again');
    // The browser suspends it outside of any rest: the next tone asks for it again.
    player.wake();
    await world.runUntil(12.3);
    context.suspend();
    await world.runUntil(12.4);
    const tunes = tunesFrom(12.5, 0, error);
    playProgram(world, player, tunes);
    await world.runUntil(14);
    assertHeard(tunes, context, [0]);
  });

// A suspension that was asked for but has not yet happened when the next tone comes is followed
// by a resume; the tone is not left on a suspended context.
test('a tone that comes while the rest is under way resumes the context', async () => {
  const { world, context, player } = setUp({ suspendDelay: 0.2 });
  const first = tunesFrom(10.1, 0, menu);
  playProgram(world, player, first);
  await world.runUntil(first[0][4].stop + placementLeadSeconds + restAfterSeconds + 0.05);
  assert.equal(player.resting, true);
  assert.equal(context.state, 'running', 'the suspension is under way');
  const second = tunesFrom(world.now() + 0.06, 0, error);
  playProgram(world, player, second);
  await world.runUntil(world.now() + 3);
  assertHeard([...first, ...second], context, [0, 1]);
});

test('a context that never runs leaves the tones unheard and stops looking', async () => {
  const { world, context, player } = setUp({ stillFor: 1000 });
  const tunes = tunesFrom(10.1, 0, intro);
  playProgram(world, player, tunes);
  await world.runUntil(20);
  assert.equal(context.oscillators.length, 0);
  assert.equal(player.waiting, 0);
  assert.equal(world.timers.size, 0, 'no timer polls a clock that never moves');
});

// The player's own timers while the error tune comes every half second: the rest is looked at
// again where its time has moved on, not set anew at every stop, so a tune costs the page about
// one timer of the player's, however many notes it has.
test('an error tune every half second costs the player one timer a tune', async () => {
  const world = new FakeWorld();
  const context = new FakeAudioContext(world, {});
  let timers = 0;
  const player = createTonePlayer({ context, destination: context.createGain(),
    now: () => world.now(),
    setTimer: (...rest) => { timers += 1; return world.setTimer(...rest); },
    clearTimer: (id) => world.clearTimer(id) });
  const count = 10;
  const tunes = tunesFrom(10.1, 0.5 - (error.length * 53 - 7) * tickSeconds,
    ...Array(count).fill(error));
  playProgram(world, player, tunes);
  await world.runUntil(tunes[count - 1][4].stop + 2);
  assertHeard(tunes, context, [...tunes.keys()]);
  assert.equal(context.state, 'suspended');
  assert.ok(timers <= count + 2, `${timers} timers for ${count} tunes`);
});
