// The browser engine a test runs in, as a parameter: ZARNOBEL_ENGINE names it, chromium (the
// default, Debian's, through browser.js) or firefox (Debian's firefox-esr, headless, through
// WebDriver BiDi). Both serve the built site from 127.0.0.1 and close with `close`.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { openBrowser, siteFolder } = require('./browser.js');
const { serveFolder } = require('./serve.js');

const engineName = process.env.ZARNOBEL_ENGINE || 'chromium';

function onPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, name);
    if (folder && fs.existsSync(candidate)) {
      return candidate;
    }
  }
  throw new Error(`no ${name} on the PATH: run make setup`);
}

// Firefox with a profile of its own that calls nowhere and lets the page use the clipboard.
async function openFirefox() {
  const { server, url } = await serveFolder(siteFolder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.ZARNOBEL_FIREFOX || onPath('firefox-esr'),
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {
      'dom.events.asyncClipboard.readText': true,
      'dom.events.testing.asyncClipboard': true,
      'media.autoplay.default': 0,
      'app.update.enabled': false,
      'network.captive-portal-service.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
    },
  });
  return {
    browser,
    url,
    engine: 'firefox',
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function openEngine(engine = engineName) {
  if (engine === 'firefox') {
    return openFirefox();
  }
  if (engine !== 'chromium') {
    throw new Error(`ZARNOBEL_ENGINE=${engine}: chromium or firefox`);
  }
  return { ...(await openBrowser()), engine: 'chromium' };
}

// A page of its own browser context (nothing kept by another case is seen), its errors
// collected: `viewport` as puppeteer takes it, `beforeScript` run before the page's own, `hash`
// the address's fragment, `intercept(request)` answering requests where it returns true.
async function casePage(session, {
  viewport = { width: 1600, height: 1000 }, beforeScript = null, hash = '', intercept = null,
} = {}) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (beforeScript) {
    await page.evaluateOnNewDocument(beforeScript);
  }
  await page.setViewport(viewport);
  if (intercept) {
    await page.setRequestInterception(true);
    page.on('request', async (request) => {
      if (!(await intercept(request))) {
        request.continue();
      }
    });
  }
  await page.goto(`${session.url}${hash}`);
  await page.waitForFunction(() => window.zarnobel !== undefined);
  return { page, context, errors, close: () => context.close() };
}

module.exports = { openEngine, casePage, engineName };
