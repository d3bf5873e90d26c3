// The notes of a recording, found as a listener would: by their envelope (a note is a run of
// sound; a silence of more than 2 ms ends it) and by their pitch (rising zero crossings).
'use strict';

const silenceSeconds = 0.002;

// The notes in `samples` (an Int16Array at `rate`): { start, length, frequency }, in seconds and
// hertz. A sample sounds where it is above a third of the recording's peak, so that the square
// wave's edges and ringing are not taken for silence.
function findNotes(samples, rate) {
  let peak = 0;
  for (const sample of samples) {
    peak = Math.max(peak, Math.abs(sample));
  }
  if (peak < 1000) {
    return [];
  }
  const threshold = peak / 3;
  const notes = [];
  let first = -1;
  let last = -1;
  const close = () => {
    if (first >= 0) {
      notes.push({ start: first / rate, length: (last + 1 - first) / rate,
        frequency: pitch(samples, first, last, rate, threshold) });
    }
  };
  const gap = Math.round(silenceSeconds * rate);
  for (let at = 0; at < samples.length; at += 1) {
    if (Math.abs(samples[at]) > threshold) {
      if (first < 0 || at - last > gap) {
        close();
        first = at;
      }
      last = at;
    }
  }
  close();
  return notes;
}

// Rising zero crossings, each placed between its two samples, counted once the wave has been
// well below zero.
function pitch(samples, first, last, rate, threshold) {
  const crossings = [];
  let armed = false;
  for (let at = first + 1; at <= last; at += 1) {
    armed = armed || samples[at - 1] < -threshold;
    if (armed && samples[at - 1] < 0 && samples[at] >= 0) {
      crossings.push(at - 1 + samples[at - 1] / (samples[at - 1] - samples[at]));
      armed = false;
    }
  }
  if (crossings.length < 2) {
    return NaN;
  }
  return ((crossings.length - 1) * rate) / (crossings[crossings.length - 1] - crossings[0]);
}

// The notes set against the tones the page played, in order: each within `lengthTolerance`
// seconds of its length and `pitchTolerance` (a fraction) of its pitch. The words of every
// difference; empty where all match.
function noteDifferences(notes, tones, lengthTolerance = 0.004, pitchTolerance = 0.03) {
  const differences = [];
  if (notes.length !== tones.length) {
    differences.push(`${notes.length} notes heard where ${tones.length} were played`);
  }
  tones.forEach((tone, index) => {
    const note = notes[index];
    if (!note) {
      return;
    }
    const length = tone.stop - tone.start;
    if (Math.abs(note.length - length) > lengthTolerance
      || !(Math.abs(note.frequency / tone.frequency - 1) <= pitchTolerance)) {
      differences.push(`note ${index}: ${(note.length * 1000).toFixed(1)} ms at `
        + `${note.frequency.toFixed(1)} Hz where ${(length * 1000).toFixed(1)} ms at `
        + `${tone.frequency.toFixed(1)} Hz was played`);
    }
  });
  return differences;
}

// The notes as a line: length in ms @ pitch in Hz.
function describeNotes(notes) {
  return notes.map((note) => `${(note.length * 1000).toFixed(1)}@${note.frequency.toFixed(0)}`)
    .join(' ');
}

module.exports = { findNotes, noteDifferences, describeNotes };
