// The page around the program: it keeps the key events until the program takes them, wakes the
// program from its waits, puts its picture on the canvas at the largest whole scale that fits,
// plays its tones on Web Audio, hands it the recipe file, and starts it again when asked.
'use strict';

(() => {
  const pictureWidth = 736;
  const pictureHeight = 416;
  const toneVolume = 0.15;
  const mostKeysKept = 256;
  // The keys a link types ahead: as many as the PC's keyboard holds.
  const mostLinkKeys = 15;
  const linkPrefix = '#keys=';
  const ownRecipesKey = 'zarnobel.ownRecipes';
  // No browser keeps much more than this in a page's storage (base64 makes it a third larger);
  // a larger file is used for the visit only, and never encoded.
  const mostBytesKept = 3 * 1024 * 1024;
  // A recipe file is text, whatever bytes it holds: only a file that begins as a picture, a sound,
  // an archive, a document or a program does, or one whose first bytes are zeros by a tenth or
  // more, is plainly none.
  const bytesLookedAt = 65536;
  const mostZeros = 0.1;
  const binarySignatures = [
    [0x89, 0x50, 0x4e, 0x47],  // PNG
    [0xff, 0xd8, 0xff],  // JPEG
    [0x47, 0x49, 0x46, 0x38],  // GIF
    [0x52, 0x49, 0x46, 0x46],  // RIFF: WAV, WebP, AVI
    [0x4f, 0x67, 0x67, 0x53],  // Ogg
    [0x49, 0x44, 0x33],  // MP3 with its tags
    [0x25, 0x50, 0x44, 0x46, 0x2d],  // PDF
    [0xd0, 0xcf, 0x11, 0xe0],  // older office documents
    [0x50, 0x4b, 0x03, 0x04],  // ZIP, and the office documents made of one
    [0x1f, 0x8b],  // gzip
    [0x37, 0x7a, 0xbc, 0xaf],  // 7-Zip
    [0x52, 0x61, 0x72, 0x21],  // RAR
    [0x7f, 0x45, 0x4c, 0x46],  // ELF programs
    [0x00, 0x61, 0x73, 0x6d],  // WebAssembly
  ];
  const mutedKey = 'zarnobel.muted';
  const recipeFileName = '/recipe.lst';
  // How the program gives control back: only a time ends the first, a key event the others; the
  // last is a prompt's wait with every key taken.
  const sleepKinds = { untilTime: 0, untilEvent: 1, awaitingKey: 2 };

  const canvas = document.getElementById('screen');
  const screenText = document.getElementById('screen-text');
  const picture = canvas.getContext('2d');
  const stage = document.getElementById('stage');
  const startButton = document.getElementById('start');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const muteButton = document.getElementById('mute');
  const recipeInput = document.getElementById('recipe-file');
  const shippedButton = document.getElementById('shipped-recipes');
  const recipeStatus = document.getElementById('recipe-status');
  const fullScreenButton = document.getElementById('full-screen');
  const tools = document.getElementById('tools');
  const copyStatus = document.getElementById('copy-status');
  const themeColour = document.querySelector('meta[name="theme-color"]');

  let state = 'overlay';  // overlay, starting, running, ended
  let running = null;  // the module of the program that runs now
  let audio = null;  // { context, output, player }
  let loadFailed = false;  // the program's code or the page's files did not come
  let runNumber = 0;  // a run left for another (Back, Forward) never wakes again
  let screenRows = '';  // the screen's 25 rows as the program gave them, frames included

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
    const player = ZarnobelAudio.createTonePlayer({
      context,
      destination: output,
      now: () => performance.now() / 1000,
      setTimer: (callback, milliseconds) => setTimeout(callback, milliseconds),
      clearTimer: (timer) => clearTimeout(timer),
    });
    return { context, output, player };
  }

  // A key or gesture wakes the audio context that rests or that the browser suspended (another
  // tab took the device, the system interrupted it).
  function keepAudioRunning() {
    if (audio) {
      audio.player.wake();
    }
  }

  // What a screen reader reads: the rows' words, the frames and shades drawn around them left
  // out (each as a blank, so that the rows keep their lines).
  const frameCharacters = /[\u2500-\u259f]/g;
  function wordsOf(rows) {
    return rows.split('\n').map((row) => row.replace(frameCharacters, ' ').trimEnd()).join('\n');
  }

  // The way from the title to the screen shown, as the keys the program took: each key that
  // gives a printable character as that character, any other as a blank (which every prompt
  // takes as the other key did: it goes on, or it is refused). At each prompt the screen is a
  // stop on the way; a screen seen before (the main menu again, a refused key's prompt) cuts the
  // way back to where it was first seen. The address's fragment holds the way, so that a link
  // types it ahead; the browser's history gets a new entry where a menu choice led on.
  const trail = {
    keys: '',
    stops: [],

    reset() {
      trail.keys = '';
      trail.stops = [];
    },
    took(key) {
      const plain = key.key.length === 1 && !key.ctrl && !key.alt && !key.meta
        && key.key >= ' ' && key.key <= '~';
      trail.keys += plain ? key.key : ' ';
    },
    atPrompt(rows) {
      const seen = trail.stops.findIndex((stop) => stop.rows === rows);
      if (seen >= 0) {
        trail.stops.length = seen + 1;
        trail.keys = trail.stops[seen].keys;
      } else {
        trail.stops.push({ rows, keys: trail.keys });
      }
      trail.showInAddress();
    },
    showInAddress() {
      const keys = trail.keys.length <= mostLinkKeys ? trail.keys : '';
      const shown = keysOfAddress();
      if (keys === (shown === null ? '' : shown)) {
        return;
      }
      const address = `${location.pathname}${location.search}`
        + (keys === '' ? '' : `${linkPrefix}${encodeURIComponent(keys)}`);
      const choice = keys.length > (shown || '').length && /[1-9]$/.test(keys)
        && keys.startsWith(shown || '');
      try {
        if (choice) {
          history.pushState(null, '', address);
        } else {
          history.replaceState(null, '', address);
        }
      } catch (error) {
        // a browser that limits how often the address changes keeps the older one
      }
    },
  };

  // The keys of a link's fragment; null where the fragment holds no such keys.
  function keysOfAddress() {
    if (!location.hash.startsWith(linkPrefix)) {
      return null;
    }
    let keys;
    try {
      keys = decodeURIComponent(location.hash.slice(linkPrefix.length));
    } catch (error) {
      return null;
    }
    return /^[\x20-\x7e]{1,15}$/.test(keys) ? keys : null;
  }

  function keyEventOf(character) {
    let code = '';
    if (character === ' ') {
      code = 'Space';
    } else if (/[0-9]/.test(character)) {
      code = `Digit${character}`;
    } else if (/[a-zA-Z]/.test(character)) {
      code = `Key${character.toUpperCase()}`;
    }
    return { code, key: character, shift: /[A-Z]/.test(character), ctrl: false, alt: false,
      meta: false, altGraph: false, repeat: false };
  }

  // What the program asks of the page (see the program's BrowserPage).
  const page = {
    keys: [],
    keysTaken: 0,
    awaitingKey: false,
    wake: null,
    toneLog: [],
    tickZeroSeconds: null,  // the page clock's time of the program's tick 0, latency included
    sounding: null,
    firstPictureAt: null,

    showPicture(bytes, pitch, height, left, top, width, rows) {
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, pitch * height * 4);
      picture.putImageData(new ImageData(pixels, pitch, height), 0, 0, left, top, width, rows);
      if (page.firstPictureAt === null) {
        page.firstPictureAt = performance.now();
      }
    },
    fillAround(red, green, blue) {
      const colour = `rgb(${red}, ${green}, ${blue})`;
      document.body.style.background = colour;
      themeColour.setAttribute('content', colour);
    },
    showText(text) {
      screenRows = text;
      screenText.textContent = wordsOf(text);
    },
    takeKey() {
      const key = page.keys.shift();
      if (key === undefined) {
        return null;
      }
      page.keysTaken += 1;
      trail.took(key);
      return key;
    },
    sleep(milliseconds, kind) {
      const run = runNumber;
      if (kind === sleepKinds.awaitingKey) {
        trail.atPrompt(screenRows);
      }
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) {
            clearTimeout(timer);
          }
          if (run !== runNumber) {
            return;  // a run left for another sleeps on for ever
          }
          page.wake = null;
          page.awaitingKey = false;
          resolve();
        };
        if (kind !== sleepKinds.untilTime) {
          if (page.keys.length > 0) {
            done();
            return;
          }
          page.wake = done;
        }
        page.awaitingKey = kind === sleepKinds.awaitingKey;
        if (milliseconds >= 0) {
          // A timer counts whole milliseconds and drops the rest: rounded down it would wake the
          // program before its time, only to sleep again.
          timer = setTimeout(done, Math.ceil(milliseconds));
        }
      });
    },
    audioSeconds() {
      return performance.now() / 1000;
    },
    setTickZero(atSeconds) {
      page.tickZeroSeconds = atSeconds;
    },
    // The tones go onto the audio clock as whole tunes (see zarnobel-audio.js); the log keeps
    // them on the page's clock, and where each went on the audio clock.
    startTone(frequency, atSeconds) {
      const tone = { frequency, start: atSeconds, stop: null };
      page.toneLog.push(tone);
      page.sounding = tone;
      if (audio) {
        audio.player.startTone(frequency, atSeconds, tone);
      }
    },
    stopTone(atSeconds) {
      const tone = page.sounding;
      if (!tone) {
        return;
      }
      tone.stop = atSeconds;
      page.sounding = null;
      if (audio) {
        audio.player.stopTone(atSeconds, tone);
      }
    },
  };

  function queueKey(key) {
    if (page.keys.length >= mostKeysKept) {
      return;
    }
    page.keys.push(key);
    if (page.wake) {
      page.wake();
    }
  }

  // The program's picture at the largest whole scale that fits, counted in device pixels so that
  // every picture pixel is a square of them. Where the page is smaller than the picture, it
  // shrinks smoothly to fit.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const room = { width: stage.clientWidth * ratio, height: stage.clientHeight * ratio };
    const fits = Math.min(room.width / pictureWidth, room.height / pictureHeight);
    const scale = fits >= ratio ? Math.floor(fits) : fits;
    const width = pictureWidth * scale;
    const height = pictureHeight * scale;
    canvas.classList.toggle('smooth', !Number.isInteger(scale));
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
    canvas.style.left = `${Math.floor((room.width - width) / 2) / ratio}px`;
    canvas.style.top = `${Math.floor((room.height - height) / 2) / ratio}px`;
  }

  // The browser's storage, where it has one for the page: a browser that blocks it (or throws at
  // its very name) keeps nothing, and the page works on for this visit.
  const storage = {
    get(key) {
      try {
        return window.localStorage.getItem(key);
      } catch (error) {
        return null;
      }
    },
    set(key, value) {
      try {
        window.localStorage.setItem(key, value);
        return true;
      } catch (error) {
        return false;
      }
    },
    remove(key) {
      try {
        window.localStorage.removeItem(key);
      } catch (error) {
        // nothing was kept
      }
    },
  };

  let muted = storage.get(mutedKey) === 'true';

  // Muting silences the output only: the tones keep their times, so the tunes keep theirs.
  function setMuted(mute) {
    muted = mute;
    storage.set(mutedKey, String(muted));
    muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    muteButton.setAttribute('aria-pressed', String(muted));
    if (audio) {
      audio.output.gain.value = muted ? 0 : toneVolume;
    }
  }

  function bytesToBase64(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  }

  function isText(bytes) {
    const start = bytes.subarray(0, bytesLookedAt);
    if (binarySignatures.some((signature) => signature.length <= start.length
      && signature.every((byte, at) => start[at] === byte))) {
      return false;
    }
    return start.filter((byte) => byte === 0).length < start.length * mostZeros;
  }

  function isBase64(text) {
    return text.length % 4 === 0 && /^[A-Za-z0-9+/]*={0,2}$/.test(text);
  }

  function base64ToBytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; at += 1) {
      bytes[at] = binary.charCodeAt(at);
    }
    return bytes;
  }

  // The recipe file the program reads at every visit of its recipes: the shipped one, or the
  // user's own, kept in the browser's storage until the user goes back to the shipped one.
  const recipes = {
    shipped: null,
    own: null,
    ownName: '',

    // Only what the page itself wrote is taken: a name and the bytes in base64, both strings.
    // Anything else kept under the page's key (another program's, a damaged one) is passed over
    // for the shipped recipes.
    loadOwn() {
      recipes.own = null;
      recipes.ownName = '';
      try {
        const kept = JSON.parse(storage.get(ownRecipesKey) || 'null');
        if (kept === null || typeof kept !== 'object' || typeof kept.name !== 'string'
          || typeof kept.data !== 'string' || !isBase64(kept.data)) {
          return;
        }
        recipes.own = base64ToBytes(kept.data);
        recipes.ownName = kept.name;
      } catch (error) {
        recipes.own = null;
        recipes.ownName = '';
      }
    },
    current() {
      return recipes.own || recipes.shipped;
    },
    async useOwn(file) {
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        recipeStatus.textContent = `${file.name} could not be read: the recipes stay as they were`;
        return;
      }
      if (!isText(bytes)) {
        recipeStatus.textContent = `${file.name} is not a text file: the recipes stay as they were`;
        return;
      }
      recipes.own = bytes;
      recipes.ownName = file.name;
      // A file too large for the browser's storage, or a browser that keeps nothing: this visit
      // only, and no older file comes back at the next.
      const kept = bytes.length <= mostBytesKept && storage.set(ownRecipesKey,
        JSON.stringify({ name: file.name, data: bytesToBase64(bytes) }));
      if (!kept) {
        storage.remove(ownRecipesKey);
      }
      recipes.showChoice(kept);
      recipes.handOver(running);
    },
    useShipped() {
      recipes.own = null;
      recipes.ownName = '';
      storage.remove(ownRecipesKey);
      recipes.showChoice(true);
      recipes.handOver(running);
    },
    // Puts the file where the program looks for it; without one the program reports it missing.
    // A new file takes the old one's name at once, so that a program reading the old one reads
    // it to its end, as when a file is replaced on a disk.
    handOver(module) {
      if (!module) {
        return;
      }
      const bytes = recipes.current();
      if (bytes) {
        module.FS.writeFile(`${recipeFileName}.new`, bytes);
        module.FS.rename(`${recipeFileName}.new`, recipeFileName);
      } else if (module.FS.analyzePath(recipeFileName).exists) {
        module.FS.unlink(recipeFileName);
      }
    },
    showChoice(kept) {
      shippedButton.hidden = !recipes.own;
      if (!recipes.own) {
        recipeStatus.textContent = '';
      } else {
        recipeStatus.textContent = kept ? `Recipes from ${recipes.ownName}`
          : `Recipes from ${recipes.ownName}, until this page closes (the browser keeps no copy)`;
      }
    },
  };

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
  const ready = Promise.all([compiled, shippedRecipes]).then(() => {
    document.body.dataset.ready = 'true';
  });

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

  function showEnd(text) {
    state = 'ended';
    endedText.textContent = text;
    ended.hidden = false;
    document.getElementById('start-again').focus();
  }

  // The gesture that starts the program is no key of the program's: the title and its tune come
  // first. Sound can start only in a gesture, so the audio context opens here. The keys of a
  // link are typed ahead, as keys typed during the title.
  async function start(typedAhead = keysOfAddress()) {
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
    if (!audio) {
      audio = openAudio();
    }
    keepAudioRunning();
    try {
      await ready;
      if (typeof createZarnobel !== 'function') {
        throw new Error('the program did not come');
      }
    } catch (error) {
      loadFailed = true;
      showEnd(forbidsWasm(error) ? wasmForbiddenText
        : 'Zarnobel could not be loaded. Check the connection, then start again.');
      return;
    }
    page.keys.length = 0;
    for (const character of typedAhead || '') {
      page.keys.push(keyEventOf(character));
    }
    trail.reset();
    page.toneLog = [];
    page.tickZeroSeconds = null;
    page.sounding = null;
    if (audio) {
      audio.player.silence();
    }
    canvas.focus();
    const module = await createZarnobel({
      page,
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

  // In full screen the page asks for the keys the browser keeps for itself (Ctrl-W, Ctrl-T and
  // the like), where the browser lets it; Esc held down then leaves full screen.
  function lockKeys() {
    if (navigator.keyboard && navigator.keyboard.lock) {
      navigator.keyboard.lock().catch(() => {});
    }
  }

  // Back or Forward to another screen: the run of the screen shown is left where it waits, and a
  // new one types the keys of the screen asked for.
  function goToAddress() {
    if (state === 'running') {
      runNumber += 1;
      page.wake = null;
      page.awaitingKey = false;
      if (page.sounding) {
        page.stopTone(page.audioSeconds());
      }
      running = null;
      state = 'ended';
    }
    if (state === 'ended') {
      start();
    }
  }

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

  function isFullScreenKey(event) {
    return event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter');
  }

  // A modifier or a lock on its own: Ctrl on its way to Ctrl +.
  const modifierKeys = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper',
    'Fn', 'CapsLock', 'NumLock', 'ScrollLock'];
  const zoomCodes = ['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'];
  // The browser's zoom (Ctrl +, Ctrl -, Ctrl 0) and reload (F5, Ctrl-R), which stay the
  // browser's outside full screen.
  function isBrowserKey(event) {
    const control = event.ctrlKey && !event.altKey;
    return event.code === 'F5' || (control && event.code === 'KeyR')
      || (control && (zoomCodes.includes(event.code) || ['+', '-', '=', '0'].includes(event.key)));
  }
  // F10 takes the focus from the screen to the page's buttons outside full screen, as it takes
  // it to the menus of a desktop program; no screen of the program asks for it.
  function isToolsKey(event) {
    return event.code === 'F10' && !event.shiftKey && !event.ctrlKey && !event.altKey
      && !event.metaKey;
  }
  const toolFocused = () => Boolean(document.activeElement
    && document.activeElement.closest('#tools, #touch-keys, #ended'));

  function firstTool() {
    return [...tools.querySelectorAll('button, input')].find((control) => !control.hidden
      && control.offsetParent !== null) || recipeInput;
  }

  window.addEventListener('keydown', (event) => {
    if (event.isComposing) {
      return;
    }
    const fullScreen = Boolean(document.fullscreenElement);
    if (state === 'overlay') {
      if (modifierKeys.includes(event.key) || event.key === 'Tab' || isBrowserKey(event)
        || event.metaKey || toolFocused()) {
        return;  // the focus moves, the browser zooms, a button of the page is pressed
      }
      event.preventDefault();
      start();
      return;
    }
    if (isFullScreenKey(event)) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (state !== 'running' || event.metaKey) {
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
    keepAudioRunning();
    event.preventDefault();
    queueKey({
      code: event.code,
      key: event.key,
      shift: event.shiftKey,
      ctrl: event.ctrlKey,
      alt: event.altKey,
      meta: false,
      altGraph: event.getModifierState ? event.getModifierState('AltGraph') : false,
      repeat: event.repeat,
    });
  });

  startButton.addEventListener('click', () => start());
  // Start again begins at the title, whatever the address says.
  document.getElementById('start-again').addEventListener('click', () => start(''));
  // A click beside the overlay's button starts the program as well.
  stage.addEventListener('click', () => {
    if (state === 'overlay') {
      start();
    }
  });
  fullScreenButton.addEventListener('click', toggleFullScreen);
  document.getElementById('copy-text').addEventListener('click', () => copy(
    screenRows === '' ? '' : `${screenRows}\n`, 'The screen\'s text is copied.'));
  document.getElementById('copy-link').addEventListener('click', () => copy(location.href,
    'The link to this screen is copied.'));
  window.addEventListener('popstate', goToAddress);
  muteButton.addEventListener('click', () => setMuted(!muted));
  shippedButton.addEventListener('click', () => recipes.useShipped());
  recipeInput.addEventListener('change', () => {
    if (recipeInput.files.length > 0) {
      recipes.useOwn(recipeInput.files[0]);
    }
    recipeInput.value = '';
    canvas.focus();
  });

  // Puts `text` on the clipboard, by the clipboard's own call or, where the browser has none for
  // the page, by the older copy command; nothing leaves the machine.
  async function copy(text, done) {
    copyStatus.textContent = '';
    try {
      await navigator.clipboard.writeText(text);
      copyStatus.textContent = done;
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
    copyStatus.textContent = copied ? done : 'The browser did not let the page copy.';
  }

  // The keys on the screen give the same key events as the keyboard's keys; they never take the
  // focus from the screen.
  for (const button of document.querySelectorAll('#touch-keys button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (state === 'overlay') {
        start();
        return;
      }
      if (state === 'running') {
        keepAudioRunning();
        queueKey({ code: button.dataset.code, key: button.dataset.key, shift: false, ctrl: false,
          alt: false, meta: false, altGraph: false, repeat: false });
      }
    });
  }
  // Keys keep going to the screen after a click on the page's tools.
  document.getElementById('tools').addEventListener('click', (event) => {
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

  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fitCanvas();
  });
  // The room changes without the window too: the tools' row takes a second line when it names
  // the user's recipe file, the touch keys come and go.
  if (window.ResizeObserver) {
    new ResizeObserver(fitCanvas).observe(stage);
  }

  recipes.loadOwn();
  recipes.showChoice(true);
  setMuted(muted);
  fitCanvas();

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

  // What tests and benchmarks look at.
  window.zarnobel = {
    page,
    recipes,
    scheduleTone: ZarnobelAudio.squareTone,
    ready,
    trail,
    get screenRows() { return screenRows; },
    get state() { return state; },
    get module() { return running; },
    get audio() { return audio; },
  };
})();
