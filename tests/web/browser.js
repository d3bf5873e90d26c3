// What every browser test shares: the built site served from 127.0.0.1, a browser of Debian's
// started headless by puppeteer-core (never a downloaded one): chromium through its DevTools
// protocol or firefox-esr through WebDriver BiDi; and waits on what the page tells.
'use strict';

const path = require('path');
const fs = require('fs');
const puppeteer = require('puppeteer-core');
const { serveFolder } = require('./serve.js');

const repository = path.resolve(__dirname, '..', '..');
// The site `make web` builds; ZARNOBEL_SITE names another.
const siteFolder = process.env.ZARNOBEL_SITE || path.join(repository, 'build-web', 'site');
// The native build whose test tools give the expected pictures, tones and key texts:
// ZARNOBEL_NATIVE_BUILD, or build/.
const nativeBuild = process.env.ZARNOBEL_NATIVE_BUILD || path.join(repository, 'build');
function nativeTool(name) {
  const tool = path.join(nativeBuild, 'tests', name);
  if (!fs.existsSync(tool)) {
    throw new Error(`no ${tool}: build the native build first (make build)`);
  }
  return tool;
}

// A program on the PATH.
function onPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, name);
    if (folder && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  return null;
}

// The browsers: ZARNOBEL_CHROMIUM or ZARNOBEL_FIREFOX, or the program on the PATH.
function browserPath(engine) {
  const { variable, program } = engines[engine];
  const found = process.env[variable] || onPath(program);
  if (!found) {
    throw new Error(`no ${program} on the PATH: run make setup, or set ${variable}`);
  }
  return found;
}

// No call out of the machine: the flags keep chromium's own services quiet. The sandbox cannot
// start as root, so only there is it turned off. Muted, its output is a fake device.
function chromiumArguments(muted) {
  const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions'];
  if (muted) {
    flags.push('--mute-audio');
  }
  if (process.getuid && process.getuid() === 0) {
    flags.push('--no-sandbox');
  }
  return flags;
}

// What a browser's process is given of the environment: the test's own home and runtime folders,
// and a sound server (PULSE_SERVER) only where the test gives one; a muted firefox is pointed at
// none, so that nothing of the machine's sound is reached.
function browserEnvironment(profile, sound) {
  const env = {
    PATH: process.env.PATH,
    HOME: profile,
    XDG_CONFIG_HOME: path.join(profile, 'config'),
    XDG_CACHE_HOME: path.join(profile, 'cache'),
    XDG_RUNTIME_DIR: profile,
    LANG: 'C.UTF-8',
    TZ: 'UTC',
  };
  return sound ? { ...env, ...sound } : { ...env, PULSE_SERVER: `unix:${profile}/no-sound-server` };
}

const engines = {
  chromium: {
    variable: 'ZARNOBEL_CHROMIUM',
    program: 'chromium',
    options: (muted) => ({ args: chromiumArguments(muted), ignoreDefaultArgs: ['--mute-audio'] }),
  },
  firefox: {
    variable: 'ZARNOBEL_FIREFOX',
    program: 'firefox-esr',
    options: () => ({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      // Its sound only ever through the server it is given (no fallback to ALSA's devices), none
      // of its own services, and pages in the background keep their timers' times, as chromium's
      // do under puppeteer.
      extraPrefsFirefox: {
        'dom.min_background_timeout_value': 4,
        'dom.min_background_timeout_value_without_budget_throttling': 4,
        'dom.timeout.enable_budget_timer_throttling': false,
        // The page's "Copy text" and "Copy link" write to the clipboard, which the tests read.
        'dom.events.asyncClipboard.readText': true,
        'dom.events.testing.asyncClipboard': true,
        'media.cubeb.backend': 'pulse',
        'media.autoplay.default': 0,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
      },
    }),
  },
};

// The engine a test runs in where it names none: ZARNOBEL_BROWSER (chromium or firefox), or
// chromium.
function defaultEngine() {
  const engine = process.env.ZARNOBEL_BROWSER || 'chromium';
  if (!engines[engine]) {
    throw new Error(`ZARNOBEL_BROWSER=${engine}: the engines are ${Object.keys(engines).join(', ')}`);
  }
  return engine;
}

// Serves the site and starts the browser; `close` ends both. `engine`: chromium or firefox;
// `sound`: the environment of a sound server to play to (see pulse.js), else the browser is
// muted. The session has the browser's `engine` and its process (`process()`).
async function openBrowser({ engine = defaultEngine(), sound = null } = {}) {
  if (!fs.existsSync(path.join(siteFolder, 'index.html'))) {
    throw new Error(`no site in ${siteFolder}: run make web first`);
  }
  const { server, url } = await serveFolder(siteFolder);
  const userDataDir = fs.mkdtempSync(path.join(require('os').tmpdir(), `zarnobel-${engine}-`));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: browserPath(engine),
      ...engines[engine].options(!sound),
      userDataDir,
      env: browserEnvironment(userDataDir, sound),
      headless: true,
    });
  } catch (error) {
    server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
    throw error;
  }
  return {
    browser,
    url,
    engine,
    process: () => browser.process(),
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// What the tests look at in the page (window.zarnobel), put into every document of `page` before
// its own scripts.
const probes = fs.readFileSync(path.join(__dirname, 'page-probes.js'), 'utf8');
function addProbes(page) {
  return page.evaluateOnNewDocument(probes);
}

// A new page on the site, its errors collected; `viewport` as puppeteer takes it.
async function openPage(session, viewport = { width: 1600, height: 1000 }) {
  const page = await session.browser.newPage();
  await addProbes(page);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport);
  await page.goto(session.url);
  await page.evaluate(() => window.zarnobel.ready);
  return { page, errors };
}

// Until the program waits at a prompt with `keysTaken` keys taken in all, and none left.
function atPrompt(page, keysTaken, timeout = 15000) {
  return page.waitForFunction(
    (taken) => window.zarnobel.page.awaitingKey && window.zarnobel.page.keysTaken === taken
      && window.zarnobel.page.keys.length === 0,
    { timeout }, keysTaken);
}

// Until the program's run has ended and the page offers to start again.
function atEnd(page, timeout = 15000) {
  return page.waitForFunction(() => window.zarnobel.state === 'ended', { timeout });
}

// The canvas's pixels as R, G, B, A bytes.
async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let at = 0; at < pixels.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, pixels.subarray(at, at + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(data, 'base64');
}

module.exports = {
  openBrowser, defaultEngine, openPage, addProbes, atPrompt, atEnd, canvasPixels, nativeTool,
  siteFolder, repository,
};
