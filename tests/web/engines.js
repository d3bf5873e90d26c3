// The browser engine a test runs in, as a parameter: ZARNOBEL_BROWSER names it, chromium (the
// default) or firefox (Debian's firefox-esr through WebDriver BiDi), as browser.js starts them;
// and a page of its own browser context for each case.
'use strict';

const { openBrowser, defaultEngine, addProbes } = require('./browser.js');

const engineName = defaultEngine();

function openEngine(engine = engineName) {
  return openBrowser({ engine });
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
  await addProbes(page);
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
