// The page around the program: it loads the program while the overlay is up, starts it at the
// user's gesture and again when asked, and ends with what the run ended with. The program's
// calls go through the bridge; the screen, the sound, the recipes, the way through the screens
// and the controls are modules of their own.
import { createBridge } from './zarnobel-bridge.js';
import { installControls } from './zarnobel-controls.js';
import { createRecipes } from './zarnobel-recipes.js';
import { createScreen } from './zarnobel-screen.js';
import { createSound } from './zarnobel-sound.js';
import { createStorage } from './zarnobel-storage.js';
import { createTrail, keysOfAddress } from './zarnobel-trail.js';
import { keyEventOf } from './zarnobel-keys.js';

const canvas = document.getElementById('screen');
const startButton = document.getElementById('start');
const ended = document.getElementById('ended');
const endedText = document.getElementById('ended-text');
const shippedButton = document.getElementById('shipped-recipes');
const recipeStatus = document.getElementById('recipe-status');

let state = 'overlay';  // overlay, starting, running, ended
let running = null;  // the module of the program that runs now
let loadFailed = false;  // the program's code or the page's files did not come

const storage = createStorage(() => window.localStorage);
export const screen = createScreen({
  canvas,
  stage: document.getElementById('stage'),
  text: document.getElementById('screen-text'),
  themeColour: document.querySelector('meta[name="theme-color"]'),
  background: document.body,
});
export const sound = createSound({ storage, button: document.getElementById('mute') });
export const trail = createTrail(location, history);
export const bridge = createBridge({ screen, sound, trail });
export const recipes = createRecipes({
  storage,
  tell: ({ own, text }) => {
    shippedButton.hidden = !own;
    recipeStatus.textContent = text;
  },
  running: () => running,
});

// A host whose security policy forbids WebAssembly refuses to compile the program: the page
// names that cause, not the connection. The browser reports the refusal as a violation of the
// policy, and in the compiler's error.
let wasmForbidden = false;
document.addEventListener('securitypolicyviolation', (event) => {
  if (/^(wasm-)?eval$/.test(event.blockedURI)) {
    wasmForbidden = true;
  }
});
const forbidsWasm = (error) => wasmForbidden
  || /content security policy|\bCSP\b|unsafe-eval/i.test(String(error && error.message));
const wasmForbiddenText = 'Zarnobel could not be started: this site\'s security policy does not'
  + ' let the page run WebAssembly (its script-src needs \'wasm-unsafe-eval\').';

// The program's code, compiled while the overlay is up, instantiated afresh for every start.
const compiled = fetch('zarnobel-core.wasm')
  .then((response) => {
    if (!response.ok) {
      throw new TypeError(`zarnobel-core.wasm: ${response.status}`);
    }
    return response.arrayBuffer();
  })
  .then((bytes) => WebAssembly.compile(bytes));
const shippedRecipes = fetch('recipe.lst')
  .then((response) => (response.ok ? response.arrayBuffer() : null))
  .then((bytes) => {
    recipes.shipped = bytes ? new Uint8Array(bytes) : null;
  })
  .catch(() => {
    recipes.shipped = null;
  });
export const ready = Promise.all([compiled, shippedRecipes]).then(() => {
  document.body.dataset.ready = 'true';
});

function showEnd(text) {
  state = 'ended';
  endedText.textContent = text;
  ended.hidden = false;
  document.getElementById('start-again').focus();
}

function instantiate(imports, receive) {
  compiled
    .then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
      receive(instance, module);
    }))
    .catch((error) => {
      loadFailed = true;
      showEnd(forbidsWasm(error) ? wasmForbiddenText : `Zarnobel could not be started: ${error}`);
    });
  return {};
}

// The gesture that starts the program is no key of the program's: the title and its tune come
// first. Sound can start only in a gesture, so the audio context opens here. The keys of a link
// are typed ahead, as keys typed during the title.
async function start(typedAhead = keysOfAddress(location.hash)) {
  if (state !== 'overlay' && state !== 'ended') {
    return;
  }
  if (loadFailed) {
    window.location.reload();  // the program's files are fetched again
    return;
  }
  state = 'starting';
  startButton.hidden = true;
  ended.hidden = true;
  sound.open();
  sound.wake();
  try {
    await ready;
    if (typeof window.createZarnobel !== 'function') {
      throw new Error('the program did not come');
    }
  } catch (error) {
    loadFailed = true;
    showEnd(forbidsWasm(error) ? wasmForbiddenText
      : 'Zarnobel could not be loaded. Check the connection, then start again.');
    return;
  }
  bridge.beginRun([...(typedAhead || '')].map((character) => keyEventOf(character)));
  trail.reset();
  sound.silence();
  canvas.focus();
  const module = await window.createZarnobel({
    page: bridge,
    instantiateWasm: instantiate,
    preRun: [(instance) => recipes.handOver(instance)],
    // A failure inside the program ends its run; the page stays usable.
    onAbort: (what) => {
      running = null;
      showEnd(`The program has stopped: ${what}`);
    },
  });
  running = module;
  state = 'running';
  let status;
  try {
    status = await module.ccall('zarnobelRun', 'number', [], [], { async: true });
  } catch (error) {
    running = null;
    showEnd(`The program has stopped: ${error}`);
    return;
  }
  running = null;
  showEnd(status === 0 ? '' : 'The program has ended.');
}

// Back or Forward to another screen: the run of the screen shown is left where it waits, and a
// new one types the keys of the screen asked for.
function goToAddress() {
  if (state === 'running') {
    bridge.leaveRun();
    running = null;
    state = 'ended';
  }
  if (state === 'ended') {
    start();
  }
}

// The page's state as the controls and whoever imports the page see it.
export const app = {
  get state() { return state; },
  get module() { return running; },
  start,
  goToAddress,
};

installControls({ app, bridge, sound, recipes, screen });
recipes.loadOwn();
recipes.showChoice(true);
sound.setMuted(sound.muted);
screen.fit();

// Offline after the first visit, where the browser lets the page keep its files. A visit that
// finds a new build (its service worker takes over from the one that served the page) reloads
// into it while the overlay is up, so that the new build is what this visit shows; a program
// already started goes on in the old one.
try {
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const servedByWorker = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (servedByWorker && state === 'overlay') {
        window.location.reload();
      }
    });
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
} catch (error) {
  // a browser that keeps nothing for the page keeps no service worker either
}
