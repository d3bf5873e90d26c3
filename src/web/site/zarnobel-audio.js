// The page's tones on the audio clock. The program times its tones on the page's clock; here each
// tune is placed once on the audio clock, when its first tone comes, where the output will really
// play it, and every later tone of the tune keeps the tune's own distances from it, exactly. A
// tune waits for a running context whose clock moves (a real device starts late, a resumed one
// too), and a tone that would start in the past (the clock jumped, the tab was frozen) delays the
// rest of its tune instead: no note is shortened, merged or dropped. Once a tune has sounded, the
// context is suspended, so that a silent page costs the browser nothing; the next tone or key
// resumes it.

// Silence of at least this long on the page's clock between a tone's stop and the next start
// ends a tune: the next one may be placed afresh.
export const tuneGapSeconds = 0.25;
// The first tone of a tune is placed at least this far ahead of the audio clock's reading, which
// may wander some tens of milliseconds around the output's real position while a tune sounds.
export const placementLeadSeconds = 0.1;
// A later tone must still be this far ahead of the reading; one that is not delays its tune.
const schedulingMarginSeconds = 0.01;
// An audio clock whose reading has not changed for this long holds still.
const stillSeconds = 0.05;
// How often a waiting tune looks at the clock again.
const pollSeconds = 0.01;
// A context that has not run for this long after a tone's time (the browser lets it make no
// sound) is not waited for longer: the waiting tones go, and the next tone or key tries again.
const longestWaitSeconds = 5;
// How long after a tune's last tone the context rests.
export const restAfterSeconds = 0.5;

// A square oscillator for one tone, from `start` on the context's clock; the caller stops it.
export function squareTone(context, destination, frequency, start) {
  const oscillator = context.createOscillator();
  oscillator.type = 'square';
  oscillator.frequency.value = frequency;
  oscillator.connect(destination);
  oscillator.start(start);
  return oscillator;
}

// The audio clock's time at which the output plays what the page's clock times `pageSeconds`:
// from the output's own timestamp where the browser gives a sane one, else from the reported
// latencies.
function outputTimeOf(context, pageSeconds, pageNow) {
  if (typeof context.getOutputTimestamp === 'function') {
    const stamp = context.getOutputTimestamp();
    const stampSeconds = stamp && stamp.performanceTime / 1000;
    if (stamp && stamp.contextTime > 0 && stampSeconds > 0 && stampSeconds <= pageNow + 0.01
      && stampSeconds > pageNow - 1) {
      return stamp.contextTime + pageSeconds - stampSeconds;
    }
  }
  const latency = (context.outputLatency || 0) + (context.baseLatency || 0);
  return context.currentTime + (pageSeconds - pageNow) - latency;
}

// `context`: an AudioContext (or a stand-in); `destination`: the node the tones go to;
// `now`: the page's clock in seconds; `setTimer`, `clearTimer`: as setTimeout and clearTimeout.
export function createTonePlayer({ context, destination, now, setTimer, clearTimer }) {
  const pending = [];  // { stop, frequency, at, tone } in the order the program gave them
  let offset = null;  // page clock minus audio clock for the tune that sounds; null between tunes
  let lastStop = null;  // { page, audio } of the tune's latest stop
  let sounding = null;  // { oscillator, audioStart }
  let look = null;  // { page, audio }: when the clock's reading last changed
  let moving = false;
  let resting = false;  // suspended by this player, or about to be
  let resumeAsked = null;
  let pollTimer = null;
  // One timer for the rest, however many tones stop before it: it looks again at restAt.
  let restTimer = null;
  let restAt = null;  // the audio clock's time after which the context may rest
  // The browser makes a square wave's tables for the first square oscillator: here, not at
  // the first tone.
  context.createOscillator().type = 'square';

  // Whether the clock runs and moves, from what it read the last times it was looked at.
  function clockMoves() {
    const pageNow = now();
    if (context.state !== 'running' || resting) {
      moving = false;
      look = null;
      return false;
    }
    if (look === null || context.currentTime !== look.audio) {
      moving = look !== null;
      look = { page: pageNow, audio: context.currentTime };
    } else if (pageNow - look.page > stillSeconds) {
      moving = false;
    }
    return moving;
  }

  // A context this player suspended is resumed even while its suspension is still under way;
  // one the browser suspended, once at a time.
  function askResume() {
    const wasResting = resting;
    resting = false;
    if (context.state === 'closed' || (!wasResting && (context.state === 'running'
      || resumeAsked))) {
      return;
    }
    const asked = Promise.resolve().then(() => context.resume());
    resumeAsked = asked;
    asked.catch(() => {}).then(() => {
      if (resumeAsked === asked) {
        resumeAsked = null;
      }
    });
  }

  function cancel(timer) {
    if (timer !== null) {
      clearTimer(timer);
    }
    return null;
  }

  // The first tone of a tune: where the output will play it, never before the clock's reading
  // and its lead, nor on the previous tune's last stop.
  function place(first) {
    const pageNow = now();
    let at = Math.max(outputTimeOf(context, first.at, pageNow),
      context.currentTime + placementLeadSeconds);
    if (lastStop !== null) {
      at = Math.max(at, lastStop.audio + Math.min(first.at - lastStop.page, tuneGapSeconds));
    }
    offset = first.at - at;
  }

  // The oscillator is made before the clock is read: the first one of a page may take the
  // browser some milliseconds (its wave tables).
  function startOscillator(event) {
    const oscillator = context.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = event.frequency;
    oscillator.connect(destination);
    let at = event.at - offset;
    const earliest = context.currentTime + schedulingMarginSeconds;
    if (at < earliest) {
      offset = event.at - earliest;  // the rest of the tune comes as late as this tone
      at = earliest;
    }
    oscillator.start(at);
    sounding = { oscillator, audioStart: at };
    if (event.tone) {
      event.tone.contextStart = at;
      event.tone.scheduledAt = context.currentTime;
    }
  }

  // A stop whose time has passed (the tone sounded on while the page could not run) comes at
  // once.
  function stopOscillator(event) {
    const at = Math.max(event.at - offset, context.currentTime, sounding.audioStart);
    sounding.oscillator.stop(at);
    sounding = null;
    lastStop = { page: event.at, audio: at };
    if (event.tone) {
      event.tone.contextStop = at;
      event.tone.stopScheduledAt = context.currentTime;
    }
  }

  function armRest(fromAudio) {
    restAt = Math.max(fromAudio, context.currentTime) + restAfterSeconds;
    if (restTimer === null) {
      restTimer = setTimer(rest, (restAt - context.currentTime) * 1000);
    }
  }

  // Suspends the context once its last tone has sounded and the rest's time has come; a clock
  // that has not got there yet is waited for.
  function rest() {
    restTimer = null;
    if (restAt === null || pending.length > 0 || sounding !== null
      || context.state !== 'running') {
      return;
    }
    if (context.currentTime < restAt) {
      restTimer = setTimer(rest, (restAt - context.currentTime) * 1000);
      return;
    }
    restAt = null;
    resting = true;
    moving = false;
    look = null;
    Promise.resolve().then(() => context.suspend()).catch(() => {});
  }

  function poll() {
    pollTimer = null;
    schedule();
  }

  // Schedules what waits, once the clock can take it.
  function schedule() {
    if (pending.length === 0) {
      return;
    }
    if (offset === null) {
      if (!clockMoves()) {
        if (now() - pending[0].at > longestWaitSeconds) {
          pending.length = 0;  // a context that cannot run: the tunes go unheard
          return;
        }
        askResume();
        if (pollTimer === null) {
          pollTimer = setTimer(poll, pollSeconds * 1000);
        }
        return;
      }
      place(pending[0]);
    }
    while (pending.length > 0) {
      const event = pending.shift();
      if (event.stop) {
        if (sounding) {
          stopOscillator(event);
        }
      } else {
        if (sounding) {
          stopOscillator(event);
        }
        startOscillator(event);
      }
    }
    if (sounding === null && lastStop !== null) {
      armRest(lastStop.audio);
    }
  }

  // A tone from `atSeconds` on the page's clock; `tone`, if given, receives where it was put on
  // the audio clock (contextStart, scheduledAt).
  function startTone(frequency, atSeconds, tone) {
    restAt = null;
    if (resting) {
      askResume();
    }
    if (offset !== null && sounding === null && lastStop !== null
      && atSeconds - lastStop.page >= tuneGapSeconds) {
      offset = null;  // a new tune
    }
    pending.push({ stop: false, frequency, at: atSeconds, tone });
    schedule();
  }

  // Stops the sounding tone at `atSeconds` on the page's clock (contextStop to `tone`).
  function stopTone(atSeconds, tone) {
    pending.push({ stop: true, at: atSeconds, tone });
    schedule();
  }

  // A key or gesture: a context the browser or the rest suspended is asked to go on, so that the
  // tune the key may bring finds it running; without one it rests again.
  function wake() {
    if (context.state !== 'running' || resting) {
      askResume();
    }
    if (pending.length === 0 && sounding === null) {
      armRest(lastStop ? lastStop.audio : 0);
    }
  }

  // A run that ends leaves nothing sounding and nothing waiting.
  function silence() {
    pending.length = 0;
    pollTimer = cancel(pollTimer);
    if (sounding) {
      stopOscillator({ at: now() + offset });
    }
    offset = null;
  }

  return {
    startTone,
    stopTone,
    wake,
    silence,
    get resting() { return resting; },
    get waiting() { return pending.length; },
  };
}
