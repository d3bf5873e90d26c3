// The page around the program: it keeps the key events until the program takes them, wakes the
// program from its waits, puts its picture on the canvas at the largest whole scale that fits,
// plays its tones on Web Audio, hands it the recipe file, and starts it again when asked.
'use strict';

(() => {
  const pictureWidth = 736;
  const pictureHeight = 416;
  const toneVolume = 0.15;
  const mostKeysKept = 256;
  const ownRecipesKey = 'zarnobel.ownRecipes';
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
  const themeColour = document.querySelector('meta[name="theme-color"]');

  let state = 'overlay';  // overlay, starting, running, ended
  let running = null;  // the module of the program that runs now
  let audio = null;  // { context, output, player }
  let loadFailed = false;  // the program's code or the page's files did not come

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
      screenText.textContent = text;
    },
    takeKey() {
      const key = page.keys.shift();
      if (key === undefined) {
        return null;
      }
      page.keysTaken += 1;
      return key;
    },
    sleep(milliseconds, kind) {
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) {
            clearTimeout(timer);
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
          timer = setTimeout(done, milliseconds);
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

    loadOwn() {
      try {
        const kept = JSON.parse(storage.get(ownRecipesKey) || 'null');
        if (kept) {
          recipes.own = base64ToBytes(kept.data);
          recipes.ownName = kept.name;
        }
      } catch (error) {
        recipes.own = null;
      }
    },
    current() {
      return recipes.own || recipes.shipped;
    },
    async useOwn(file) {
      recipes.own = new Uint8Array(await file.arrayBuffer());
      recipes.ownName = file.name;
      // A file too large for the browser's storage, or a browser that keeps nothing: this visit
      // only.
      const kept = storage.set(ownRecipesKey,
        JSON.stringify({ name: file.name, data: bytesToBase64(recipes.own) }));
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

  // The program's code, compiled while the overlay is up, instantiated afresh for every start.
  const compiled = fetch('zarnobel-core.wasm')
    .then((response) => response.arrayBuffer())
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
        showEnd(`Zarnobel could not be started: ${error}`);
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
  // first. Sound can start only in a gesture, so the audio context opens here.
  async function start() {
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
      showEnd('Zarnobel could not be loaded. Check the connection, then start again.');
      return;
    }
    page.keys.length = 0;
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

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().then(lockKeys).catch(() => {});
    }
  }

  function isFullScreenKey(event) {
    return event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter');
  }

  window.addEventListener('keydown', (event) => {
    if (event.isComposing) {
      return;
    }
    if (state === 'overlay') {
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

  startButton.addEventListener('click', start);
  document.getElementById('start-again').addEventListener('click', start);
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
  muteButton.addEventListener('click', () => setMuted(!muted));
  shippedButton.addEventListener('click', () => recipes.useShipped());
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
    if (event.target.id !== 'recipe-file') {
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

  // Offline after the first visit, where the browser lets the page keep its files.
  try {
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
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
    get state() { return state; },
    get module() { return running; },
    get audio() { return audio; },
  };
})();
