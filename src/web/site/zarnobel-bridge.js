// The bridge between the program and the page: the object the program calls (the program's
// BrowserPage says what for), the key events it has not taken yet, and its sleeps. A run left
// for another (Back, Forward) is never woken again.

const mostKeysKept = 256;

// `screen` shows the picture and the text, `sound` plays the tones, `trail` follows the keys
// taken and the prompts waited at.
export function createBridge({ screen, sound, trail }) {
  const bridge = {
    keys: [],
    // The program's sleep under way: { wakesOnKey, atPrompt, done }; null while it runs.
    sleeping: null,
    tickZeroSeconds: null,  // the page clock's time of the program's tick 0, latency included
    sounding: null,  // the tone that sounds: { frequency, start, stop } on the page's clock

    // The program's calls.
    showPicture(bytes, pitch, height, left, top, width, rows) {
      screen.show(bytes, pitch, height, left, top, width, rows);
    },
    fillAround(red, green, blue) {
      screen.fillAround(red, green, blue);
    },
    showText(text) {
      screen.showText(text);
    },
    takeKey() {
      const key = bridge.keys.shift();
      if (key === undefined) {
        return null;
      }
      trail.took(key);
      return key;
    },
    // Until `milliseconds` have passed (less than 0: no limit), or a key event where the sleep
    // wakes on one; `atPrompt`: the program waits at a prompt with every key taken.
    sleep(milliseconds, { wakesOnKey, atPrompt }) {
      if (atPrompt) {
        trail.atPrompt(screen.rows);
      }
      return new Promise((resolve) => {
        if (wakesOnKey && bridge.keys.length > 0) {
          resolve();
          return;
        }
        const sleep = { wakesOnKey, atPrompt, done: null };
        let timer = null;
        sleep.done = () => {
          clearTimeout(timer);
          if (bridge.sleeping === sleep) {
            bridge.sleeping = null;
            resolve();
          }
        };
        bridge.sleeping = sleep;
        if (milliseconds >= 0) {
          // A timer counts whole milliseconds and drops the rest: rounded down it would wake the
          // program before its time, only to sleep again.
          timer = setTimeout(sleep.done, Math.ceil(milliseconds));
        }
      });
    },
    audioSeconds() {
      return performance.now() / 1000;
    },
    setTickZero(atSeconds) {
      bridge.tickZeroSeconds = atSeconds;
    },
    // The tones go onto the audio clock as whole tunes (see zarnobel-audio.js); the record of
    // the tone keeps it on the page's clock, and where it went on the audio clock.
    startTone(frequency, atSeconds) {
      const tone = { frequency, start: atSeconds, stop: null };
      bridge.sounding = tone;
      sound.startTone(frequency, atSeconds, tone);
    },
    stopTone(atSeconds) {
      const tone = bridge.sounding;
      if (!tone) {
        return;
      }
      tone.stop = atSeconds;
      bridge.sounding = null;
      sound.stopTone(atSeconds, tone);
    },

    // The page's side.
    queueKey(key) {
      if (bridge.keys.length >= mostKeysKept) {
        return;
      }
      bridge.keys.push(key);
      if (bridge.sleeping && bridge.sleeping.wakesOnKey) {
        bridge.sleeping.done();
      }
    },
    // A new run, with the keys typed ahead of it.
    beginRun(typedAhead) {
      bridge.sleeping = null;
      bridge.keys.length = 0;
      bridge.keys.push(...typedAhead);
      bridge.tickZeroSeconds = null;
      bridge.sounding = null;
    },
    // The run is left where it sleeps: it never wakes, and its tone stops now.
    leaveRun() {
      bridge.sleeping = null;
      if (bridge.sounding) {
        bridge.stopTone(bridge.audioSeconds());
      }
    },
  };
  return bridge;
}
