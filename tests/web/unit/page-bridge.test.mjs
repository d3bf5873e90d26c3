// The bridge the program calls, against stand-ins for the screen, the sound and the page's
// timers: a sleep ends at its time, never before it (a timer counts whole milliseconds), a key
// ends only a sleep that wakes on one, and a run left for another never wakes again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createBridge } from '../../../src/web/site/zarnobel-bridge.js';

// The page's timers on a clock of milliseconds that moves only when told, truncating each delay
// to whole milliseconds as the browser's setTimeout does.
function fakeTimers() {
  const timers = new Map();
  let now = 0;
  let next = 1;
  return {
    set: (callback, milliseconds) => {
      timers.set(next, { callback, at: now + Math.trunc(milliseconds) });
      return next++;
    },
    clear: (id) => timers.delete(id),
    async advance(to) {
      for (const [id, timer] of [...timers].sort((a, b) => a[1].at - b[1].at)) {
        if (timer.at <= to && timers.has(id)) {
          now = timer.at;
          timers.delete(id);
          timer.callback();
        }
      }
      now = to;
      await Promise.resolve();
    },
    get now() { return now; },
  };
}

function setUp() {
  const timers = fakeTimers();
  globalThis.setTimeout = timers.set;
  globalThis.clearTimeout = timers.clear;
  const trail = { took: () => {}, atPrompt: () => {} };
  const bridge = createBridge({ screen: { rows: '' }, sound: {}, trail });
  return { bridge, timers };
}

function watch(promise) {
  const woke = { done: false };
  promise.then(() => { woke.done = true; });
  return { woke };
}

const key = { code: 'KeyX', key: 'x' };

const cases = [
  { name: 'a sleep of 3.7 ms ends at 4 ms, not at 3', sleep: [3.7, false], steps: [[3, false],
    [4, true]] },
  { name: 'a key does not end a sleep only a time ends', sleep: [10, false], key: 2,
    steps: [[5, false], [10, true]] },
  { name: 'a key ends a sleep that wakes on one', sleep: [10, true], key: 2, steps: [[2, true]] },
  { name: 'a sleep without a limit ends only at a key', sleep: [-1, true], key: 50,
    steps: [[49, false], [50, true]] },
];

for (const { name, sleep: [milliseconds, wakesOnKey], key: keyAt, steps } of cases) {
  test(name, async () => {
    const { bridge, timers } = setUp();
    const { woke } = watch(bridge.sleep(milliseconds, { wakesOnKey, atPrompt: false }));
    for (const [at, done] of steps) {
      if (keyAt !== undefined && keyAt <= at && timers.now < keyAt) {
        await timers.advance(keyAt);
        bridge.queueKey(key);
      }
      await timers.advance(at);
      assert.equal(woke.done, done, `at ${at} ms`);
    }
  });
}

test('a run left for another never wakes, and a key typed ahead ends the next at once',
  async () => {
    const { bridge, timers } = setUp();
    const { woke } = watch(bridge.sleep(5, { wakesOnKey: true, atPrompt: true }));
    bridge.leaveRun();
    assert.equal(bridge.sleeping, null);
    bridge.queueKey(key);
    await timers.advance(100);
    assert.equal(woke.done, false);
    bridge.beginRun([key]);
    const next = watch(bridge.sleep(-1, { wakesOnKey: true, atPrompt: true }));
    await Promise.resolve();
    await Promise.resolve();
    assert.equal(next.woke.done, true);
    assert.equal(bridge.takeKey(), key);
    assert.equal(bridge.takeKey(), null);
  });
