// The page's sound: an audio context opened at the first gesture, its output at the tunes'
// volume or muted, and the tone player that puts the program's tones on its clock.
import { createTonePlayer } from './zarnobel-audio.js';

const toneVolume = 0.15;
const mutedKey = 'zarnobel.muted';

// `storage` keeps the mute across visits; `button` shows it.
export function createSound({ storage, button }) {
  let audio = null;  // { context, output, player }
  let muted = storage.get(mutedKey) === 'true';

  // Without an audio context (none in this browser, or none it will make) the program runs
  // silent.
  function openAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return null;
    }
    let context;
    try {
      context = new Context();
    } catch (error) {
      return null;
    }
    const output = context.createGain();
    output.gain.value = muted ? 0 : toneVolume;
    output.connect(context.destination);
    const player = createTonePlayer({
      context,
      destination: output,
      now: () => performance.now() / 1000,
      setTimer: (callback, milliseconds) => setTimeout(callback, milliseconds),
      clearTimer: (timer) => clearTimeout(timer),
    });
    return { context, output, player };
  }

  const sound = {
    get audio() { return audio; },
    get muted() { return muted; },

    // Sound can start only in a gesture: the context opens at the first.
    open() {
      if (!audio) {
        audio = openAudio();
      }
    },
    // A key or gesture wakes the audio context that rests or that the browser suspended
    // (another tab took the device, the system interrupted it).
    wake() {
      if (audio) {
        audio.player.wake();
      }
    },
    silence() {
      if (audio) {
        audio.player.silence();
      }
    },
    // `tone`, the page's record of it, receives where the tone went on the audio clock.
    startTone(frequency, atSeconds, tone) {
      if (audio) {
        audio.player.startTone(frequency, atSeconds, tone);
      }
    },
    stopTone(atSeconds, tone) {
      if (audio) {
        audio.player.stopTone(atSeconds, tone);
      }
    },
    // Muting silences the output only: the tones keep their times, so the tunes keep theirs.
    setMuted(mute) {
      muted = mute;
      storage.set(mutedKey, String(muted));
      button.textContent = muted ? 'Sound: off' : 'Sound: on';
      button.setAttribute('aria-pressed', String(muted));
      if (audio) {
        audio.output.gain.value = muted ? 0 : toneVolume;
      }
    },
  };
  return sound;
}
