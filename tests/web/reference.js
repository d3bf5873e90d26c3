// The pictures the page must show, from the native build's zarnobel_web_reference: the real
// session run on the same keys and recipe file, each prompt's grid painted as the canvas holds
// it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { nativeTool } = require('./browser.js');

// A key text as the tool takes it: bytes outside printable ASCII, and the backslash, escaped.
function escapeKey(text) {
  let escaped = '';
  for (const character of text) {
    const code = character.charCodeAt(0);
    if (character === '\\') {
      escaped += '\\\\';
    } else if (code < 0x20 || code >= 0x7f) {
      escaped += `\\x${code.toString(16).padStart(2, '0')}`;
    } else {
      escaped += character;
    }
  }
  return escaped;
}

function readShot(folder, shot) {
  return {
    ...shot,
    pictures: shot.pictures.map((name) => fs.readFileSync(path.join(folder, name))),
  };
}

// Runs the session on `keys` (key texts) with `recipes` (bytes, or null for no recipe.lst) in its
// working directory. Gives { prompts: Map of keys taken to { pictures, rows }, end, status,
// tones, rings }.
function referenceRun(keys, recipes) {
  const referenceTool = nativeTool('zarnobel_web_reference');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-reference-'));
  try {
    if (recipes !== null) {
      fs.writeFileSync(path.join(folder, 'recipe.lst'), recipes);
    }
    const output = path.join(folder, 'pictures');
    execFileSync(referenceTool, [output, ...keys.map(escapeKey)], { cwd: folder });
    const index = JSON.parse(fs.readFileSync(path.join(output, 'index.json'), 'latin1'));
    const prompts = new Map();
    for (const shot of index.prompts) {
      prompts.set(shot.keysTaken, readShot(output, shot));
    }
    return {
      prompts,
      end: readShot(output, index.end),
      status: index.status,
      tones: index.tones,
      rings: index.rings,
    };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The first row of a shot that is not blank, to name the screen in a message.
function screenName(shot) {
  const row = shot.rows.find((text) => text.trim() !== '') || '';
  return JSON.stringify(row.trim());
}

// Null where `pixels` equals one of the shot's pictures; otherwise how it differs from the
// nearest, in words.
function pictureDifference(pixels, shot) {
  let nearest = null;
  for (const [phase, expected] of shot.pictures.entries()) {
    if (pixels.length !== expected.length) {
      return `the canvas has ${pixels.length / 4} pixels, not ${expected.length / 4}`;
    }
    let count = 0;
    let first = -1;
    for (let at = 0; at < expected.length; at += 4) {
      if (pixels.readUInt32LE(at) !== expected.readUInt32LE(at)) {
        count += 1;
        first = first < 0 ? at / 4 : first;
      }
    }
    if (count === 0) {
      return null;
    }
    if (nearest === null || count < nearest.count) {
      nearest = { count, first, phase };
    }
  }
  const x = nearest.first % 736;
  const y = Math.floor(nearest.first / 736);
  const at = nearest.first * 4;
  const bytes = (buffer) => Array.from(buffer.subarray(at, at + 4)).join(',');
  return `${nearest.count} pixels differ from the screen ${screenName(shot)}`
    + `${shot.pictures.length > 1 ? ` (blink phase ${nearest.phase === 0 ? 'on' : 'off'})` : ''}`
    + `, the first at (${x}, ${y}): ${bytes(pixels)} where ${bytes(shot.pictures[nearest.phase])}`;
}

module.exports = { referenceRun, pictureDifference, screenName };
