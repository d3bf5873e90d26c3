// What the keys of the keyboard and the page's own keys are for: the program's keys are kept as
// the browser's own KeyboardEvent has them (code, key, shiftKey, ctrlKey, altKey, metaKey, repeat
// and the AltGraph modifier), which is what the program reads of them.

// A key event for a character a link types ahead, or for a key of the touch screen's row.
export function keyEventOf(character, code = codeOf(character)) {
  return new KeyboardEvent('keydown', { code, key: character, shiftKey: /[A-Z]/.test(character) });
}

function codeOf(character) {
  if (character === ' ') {
    return 'Space';
  }
  if (/[0-9]/.test(character)) {
    return `Digit${character}`;
  }
  if (/[a-zA-Z]/.test(character)) {
    return `Key${character.toUpperCase()}`;
  }
  return '';
}

// Alt-Enter switches full screen.
export function isFullScreenKey(event) {
  return event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter');
}

// A modifier or a lock on its own: Ctrl on its way to Ctrl +.
const modifierKeys = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper',
  'Fn', 'CapsLock', 'NumLock', 'ScrollLock'];
export function isModifierAlone(event) {
  return modifierKeys.includes(event.key);
}

const zoomCodes = ['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'];
// The browser's zoom (Ctrl +, Ctrl -, Ctrl 0) and reload (F5, Ctrl-R), which stay the browser's
// outside full screen.
export function isBrowserKey(event) {
  const control = event.ctrlKey && !event.altKey;
  return event.code === 'F5' || (control && event.code === 'KeyR')
    || (control && (zoomCodes.includes(event.code) || ['+', '-', '=', '0'].includes(event.key)));
}

// F10 takes the focus from the screen to the page's buttons outside full screen, as it takes it
// to the menus of a desktop program; no screen of the program asks for it.
export function isToolsKey(event) {
  return event.code === 'F10' && !event.shiftKey && !event.ctrlKey && !event.altKey
    && !event.metaKey;
}
