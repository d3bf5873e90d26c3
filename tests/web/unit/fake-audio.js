// A stand-in for the browser around the page's tone player: the page's clock and its timers, and
// an audio context whose clock runs as a profile says: it may hold still after its start, start
// late, jump, wander around the page's clock, and be suspended and resumed with a delay. Every
// oscillator keeps where it was started and stopped, and the clock's reading when it was asked.
'use strict';

const quantumSeconds = 128 / 48000;

class FakeWorld {
  constructor() {
    this.page = 10;  // the page's clock, in seconds
    this.timers = new Map();
    this.nextTimer = 1;
    this.frozenUntil = null;
    this.ticking = [];  // called at every step, before the timers
  }

  now() {
    return this.page;
  }

  setTimer(callback, milliseconds) {
    const id = this.nextTimer;
    this.nextTimer += 1;
    this.timers.set(id, { callback, at: this.page + Math.max(0, milliseconds) / 1000 });
    return id;
  }

  clearTimer(id) {
    this.timers.delete(id);
  }

  // Runs the world on to `until` in steps of `step` seconds: the audio clock, then the page's due
  // timers and its promises (none of them while the page is frozen).
  async runUntil(until, step = 0.001) {
    while (this.page < until - 1e-12) {
      this.page = Math.min(until, this.page + step);
      for (const tick of this.ticking) {
        tick(this.page);
      }
      if (this.frozenUntil !== null && this.page < this.frozenUntil) {
        continue;
      }
      this.frozenUntil = null;
      await this.runDue();
    }
  }

  async runDue() {
    await new Promise((resolve) => { setImmediate(resolve); });
    for (;;) {
      const due = [...this.timers.entries()].filter(([, timer]) => timer.at <= this.page + 1e-12)
        .sort((a, b) => a[1].at - b[1].at);
      if (due.length === 0) {
        return;
      }
      const [id, timer] = due[0];
      this.timers.delete(id);
      timer.callback();
      await new Promise((resolve) => { setImmediate(resolve); });
    }
  }

  get frozen() {
    return this.frozenUntil !== null && this.page < this.frozenUntil;
  }
}

// profile: { stillFor: seconds the clock stands after the start, jumps: [{ at: page seconds,
// by: seconds }], wander: seconds of amplitude, wanderPeriod, resumeDelay, suspendDelay,
// timestamps: whether getOutputTimestamp answers, outputLatency }
class FakeAudioContext {
  constructor(world, profile = {}) {
    this.world = world;
    this.profile = { stillFor: 0, jumps: [], wander: 0, wanderPeriod: 1.3, resumeDelay: 0.15,
      suspendDelay: 0.005, timestamps: false, outputLatency: 0.02, ...profile };
    this.state = 'running';
    this.runsFrom = world.page + this.profile.stillFor;
    this.position = 0;  // the audio clock, unquantized
    this.movedFor = 0;  // page seconds the clock has run, for the wander
    this.made = [];
    this.suspends = 0;
    this.resumes = 0;
    this.jumps = [...this.profile.jumps];
    this.jumped = [];  // { from, to } on the audio clock
    this.lastPage = world.page;
    this.outputLatency = this.profile.outputLatency;
    this.baseLatency = 0.005;
    world.ticking.push((page) => this.advance(page));
  }

  advance(page) {
    const step = page - this.lastPage;
    this.lastPage = page;
    if (this.state !== 'running' || page < this.runsFrom) {
      return;
    }
    const { wander, wanderPeriod } = this.profile;
    const wave = (moved) => wander * Math.sin((2 * Math.PI * moved) / wanderPeriod);
    this.position += step + wave(this.movedFor + step) - wave(this.movedFor);
    this.movedFor += step;
    while (this.jumps.length > 0 && this.jumps[0].at <= page) {
      const from = this.position;
      this.position += this.jumps.shift().by;
      this.jumped.push({ from, to: this.position });
    }
  }

  // The oscillators that were started.
  get oscillators() {
    return this.made.filter((oscillator) => oscillator.started);
  }

  get currentTime() {
    return Math.floor(this.position / quantumSeconds) * quantumSeconds;
  }

  getOutputTimestamp() {
    if (!this.profile.timestamps || this.state !== 'running' || this.world.page < this.runsFrom) {
      return { contextTime: 0, performanceTime: 0 };
    }
    return { contextTime: Math.max(0, this.currentTime - this.outputLatency),
      performanceTime: this.world.page * 1000 };
  }

  later(seconds, change) {
    return new Promise((resolve) => {
      this.world.setTimer(() => {
        change();
        resolve();
      }, seconds * 1000);
    });
  }

  suspend() {
    this.suspends += 1;
    return this.later(this.profile.suspendDelay, () => {
      this.state = 'suspended';
    });
  }

  resume() {
    this.resumes += 1;
    return this.later(this.profile.resumeDelay, () => {
      this.state = 'running';
    });
  }

  createGain() {
    return { gain: { value: 1 }, connect() {} };
  }

  createOscillator() {
    const context = this;
    const oscillator = {
      type: 'sine',
      frequency: { value: 440 },
      connect() {},
    };
    const at = (when, what) => {
      if (!(when >= 0)) {
        throw new RangeError(`The ${what} time provided (${when}) is less than the minimum bound (0)`);
      }
      return { at: when, reading: context.currentTime, state: context.state,
        page: context.world.page };
    };
    oscillator.start = function start(when) {
      this.started = at(when, 'start');
    };
    oscillator.stop = function stop(when) {
      this.stopped = at(when, 'stop');
    };
    this.made.push(oscillator);
    return oscillator;
  }
}

module.exports = { FakeWorld, FakeAudioContext, quantumSeconds };
