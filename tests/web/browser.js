// What every browser test shares: the built site served from 127.0.0.1, Debian's chromium started
// headless by puppeteer-core (never a downloaded browser), and waits on what the page tells.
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

// The browser: ZARNOBEL_CHROMIUM, or chromium on the PATH.
function chromiumPath() {
  if (process.env.ZARNOBEL_CHROMIUM) {
    return process.env.ZARNOBEL_CHROMIUM;
  }
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, 'chromium');
    if (folder && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error('no chromium on the PATH: run make setup, or set ZARNOBEL_CHROMIUM');
}

// No call out of the machine: the flags keep chromium's own services quiet. The sandbox cannot
// start as root, so only there is it turned off.
function chromiumArguments() {
  const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) {
    flags.push('--no-sandbox');
  }
  return flags;
}

// Serves the site and starts the browser; `close` ends both.
async function openBrowser() {
  if (!fs.existsSync(path.join(siteFolder, 'index.html'))) {
    throw new Error(`no site in ${siteFolder}: run make web first`);
  }
  const { server, url } = await serveFolder(siteFolder);
  const userDataDir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'zarnobel-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    args: chromiumArguments(),
    userDataDir,
    headless: true,
  });
  return {
    browser,
    url,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// A new page on the site, its errors collected; `viewport` as puppeteer takes it.
async function openPage(session, viewport = { width: 1600, height: 1000 }) {
  const page = await session.browser.newPage();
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
  openBrowser, openPage, atPrompt, atEnd, canvasPixels, nativeTool, siteFolder, repository,
};
