// The page's controls: the keyboard's keys while the overlay is up and while the program runs,
// the buttons (full screen, sound, own recipes, copy), the touch screen's keys, a file dropped on
// the page, and the room the picture has.
import {
  isBrowserKey, isFullScreenKey, isModifierAlone, isToolsKey, keyEventOf,
} from './zarnobel-keys.js';

// Puts `text` on the clipboard, by the clipboard's own call or, where the browser has none for
// the page, by the older copy command; nothing leaves the machine. `status` tells how it went.
async function copy(text, done, status) {
  status.textContent = '';
  try {
    await navigator.clipboard.writeText(text);
    status.textContent = done;
    return;
  } catch (error) {
    // the older way below
  }
  const holder = document.createElement('textarea');
  holder.value = text;
  holder.setAttribute('readonly', '');
  holder.className = 'unseen';
  document.body.append(holder);
  holder.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch (error) {
    copied = false;
  }
  holder.remove();
  status.textContent = copied ? done : 'The browser did not let the page copy.';
}

// In full screen the page asks for the keys the browser keeps for itself (Ctrl-W, Ctrl-T and the
// like), where the browser lets it; Esc held down then leaves full screen.
function lockKeys() {
  if (navigator.keyboard && navigator.keyboard.lock) {
    navigator.keyboard.lock().catch(() => {});
  }
}

// `app`: the page's state and start (see zarnobel.js); `bridge`, `sound`, `recipes`, `screen`
// as their modules make them.
export function installControls({ app, bridge, sound, recipes, screen }) {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const tools = document.getElementById('tools');
  const recipeInput = document.getElementById('recipe-file');
  const fullScreenButton = document.getElementById('full-screen');
  const copyStatus = document.getElementById('copy-status');

  // Where the browser has no element full screen (a phone's Safari), it offers no button for it.
  const canGoFullScreen = Boolean(document.fullscreenEnabled
    && document.documentElement.requestFullscreen);
  fullScreenButton.hidden = !canGoFullScreen;

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (canGoFullScreen) {
      document.documentElement.requestFullscreen().then(lockKeys).catch(() => {});
    }
  }

  const toolFocused = () => Boolean(document.activeElement
    && document.activeElement.closest('#tools, #touch-keys, #ended'));

  function firstTool() {
    return [...tools.querySelectorAll('button, input')].find((control) => !control.hidden
      && control.offsetParent !== null) || recipeInput;
  }

  function giveKey(event) {
    sound.wake();
    bridge.queueKey(event);
  }

  window.addEventListener('keydown', (event) => {
    if (event.isComposing) {
      return;
    }
    const fullScreen = Boolean(document.fullscreenElement);
    if (app.state === 'overlay') {
      if (isModifierAlone(event) || event.key === 'Tab' || isBrowserKey(event)
        || event.metaKey || toolFocused()) {
        return;  // the focus moves, the browser zooms, a button of the page is pressed
      }
      event.preventDefault();
      app.start();
      return;
    }
    if (isFullScreenKey(event)) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (app.state !== 'running' || event.metaKey) {
      return;  // the ended page's buttons, and the desktop's own shortcuts
    }
    if (!fullScreen && (isBrowserKey(event) || toolFocused())) {
      if (event.key === 'Escape' && toolFocused()) {
        canvas.focus();  // back to the screen from its buttons
      }
      return;
    }
    if (!fullScreen && isToolsKey(event)) {
      event.preventDefault();
      firstTool().focus();
      return;
    }
    event.preventDefault();
    giveKey(event);
  });

  document.getElementById('start').addEventListener('click', () => app.start());
  // Start again begins at the title, whatever the address says.
  document.getElementById('start-again').addEventListener('click', () => app.start(''));
  // A click beside the overlay's button starts the program as well.
  stage.addEventListener('click', () => {
    if (app.state === 'overlay') {
      app.start();
    }
  });
  fullScreenButton.addEventListener('click', toggleFullScreen);
  document.getElementById('copy-text').addEventListener('click', () => copy(
    screen.rows === '' ? '' : `${screen.rows}\n`, 'The screen\'s text is copied.', copyStatus));
  document.getElementById('copy-link').addEventListener('click', () => copy(location.href,
    'The link to this screen is copied.', copyStatus));
  window.addEventListener('popstate', () => app.goToAddress());
  const muteButton = document.getElementById('mute');
  muteButton.addEventListener('click', () => sound.setMuted(!sound.muted));
  document.getElementById('shipped-recipes').addEventListener('click', () => recipes.useShipped());
  recipeInput.addEventListener('change', () => {
    if (recipeInput.files.length > 0) {
      recipes.useOwn(recipeInput.files[0]);
    }
    recipeInput.value = '';
    canvas.focus();
  });

  // The keys on the screen give the same key events as the keyboard's keys; they never take the
  // focus from the screen.
  for (const button of document.querySelectorAll('#touch-keys button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (app.state === 'overlay') {
        app.start();
        return;
      }
      if (app.state === 'running') {
        giveKey(keyEventOf(button.dataset.key, button.dataset.code));
      }
    });
  }
  // Keys keep going to the screen after a click on the page's tools.
  tools.addEventListener('click', (event) => {
    // (a button pressed from the keyboard keeps the focus, for the next one)
    if (event.target.id !== 'recipe-file' && event.detail !== 0) {
      canvas.focus();
    }
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    if (event.dataTransfer && event.dataTransfer.files.length > 0) {
      recipes.useOwn(event.dataTransfer.files[0]);
    }
  });

  window.addEventListener('resize', screen.fit);
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    screen.fit();
  });
  // The room changes without the window too: the tools' row takes a second line when it names
  // the user's recipe file, the touch keys come and go.
  if (window.ResizeObserver) {
    new ResizeObserver(screen.fit).observe(stage);
  }
}
