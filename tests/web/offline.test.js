// The site offline and installable: after one visit the page and the program come from the
// service worker's cache with the network gone, chromium reads the manifest without an error, and
// a new build of the site replaces the cache of the old one.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

// The tests change the site, so they serve a copy of the built one.
const builtSite = process.env.ZARNOBEL_SITE
  || path.resolve(__dirname, '..', '..', 'build-web', 'site');
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-site-'));
fs.cpSync(builtSite, site, { recursive: true });
process.env.ZARNOBEL_SITE = site;
const { openBrowser, openPage, atPrompt, repository } = require('./browser.js');

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session.close();
  fs.rmSync(site, { recursive: true, force: true });
});

// A visit that ends once the service worker holds the site and answers the page's requests.
async function visitKept() {
  const visit = await openPage(session);
  await visit.page.evaluate(() => navigator.serviceWorker.ready);
  await visit.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return visit;
}

// The page's network and the service worker's own both cut, as when the machine is offline.
async function goOffline(page) {
  await page.setOfflineMode(true);
  const worker = await session.browser.waitForTarget((target) => target.type() === 'service_worker');
  const client = await worker.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.emulateNetworkConditions',
    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  return async () => {
    await client.send('Network.emulateNetworkConditions',
      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await client.detach();
    await page.setOfflineMode(false);
  };
}

// Runs `wait` again where the page's navigation ended it.
async function acrossReload(wait) {
  for (let attempt = 0; ; attempt += 1) {
    try {
      return await wait();
    } catch (error) {
      if (attempt >= 2 || !/context was destroyed|navigat/i.test(error.message)) {
        throw error;
      }
    }
  }
}

function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

// What the build does when a site file changes: the service worker written anew over the files.
function rebuildServiceWorker() {
  const files = fs.readdirSync(site).filter((name) => name !== 'sw.js');
  execFileSync('cmake', [`-DSITE=${site}`,
    `-DTEMPLATE=${path.join(repository, 'src', 'web', 'site', 'sw.js')}`, `-DFILES=${files.join(';')}`,
    '-P', path.join(repository, 'cmake', 'WebServiceWorker.cmake')]);
}

test('after the first visit the page and the program open without a network', async () => {
  const { page, errors } = await visitKept();
  const goOnline = await goOffline(page);
  try {
    const answers = [];
    page.on('response', (response) => answers.push(response));
    await page.reload();
    await page.evaluate(() => window.zarnobel.ready);
    await page.click('#start');
    await atPrompt(page, 0);  // the title screen
    await page.keyboard.press('Space');
    await atPrompt(page, 1);  // the main menu

    const fromElsewhere = answers.filter((answer) => !answer.fromServiceWorker())
      .map((answer) => answer.url());
    assert.deepEqual(fromElsewhere, []);
    const seen = answers.map((answer) => new URL(answer.url()).pathname);
    for (const file of ['/', '/zarnobel.js', '/zarnobel-core.js', '/zarnobel-core.wasm',
      '/recipe.lst']) {
      assert.ok(seen.includes(file), `${file} was not asked for: ${seen.join(' ')}`);
    }
    // The network is really gone: a file the cache does not hold cannot be had.
    const stranger = await page.evaluate(
      () => fetch('not-kept.txt').then(() => 'answered', () => 'failed'));
    assert.equal(stranger, 'failed');
    assert.deepEqual(errors, []);
  } finally {
    await goOnline();
    await page.close();
  }
});

test('chromium reads the manifest without an error and can install the site', async () => {
  const { page } = await openPage(session);
  const client = await page.createCDPSession();
  const manifest = await client.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  assert.equal(new URL(manifest.url).pathname, '/manifest.webmanifest');
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'Zarnobel');
  assert.equal(new URL(data.start_url, manifest.url).href, session.url);
  assert.equal(new URL(data.scope, manifest.url).href, session.url);
  // What chromium asks of an app it offers to install (the icons found among them).
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  // Every icon is there, a PNG of the size the manifest gives it.
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    return { sizes: icon.sizes, found: `${image.naturalWidth}x${image.naturalHeight}` };
  })), data.icons);
  assert.ok(icons.some((icon) => icon.sizes === '192x192'));
  assert.ok(icons.some((icon) => icon.sizes === '512x512'));
  for (const icon of icons) {
    assert.equal(icon.found, icon.sizes);
  }
  const favicon = await page.evaluate(async () => {
    const image = new Image();
    image.src = document.querySelector('link[rel="icon"]').href;
    await image.decode();
    return image.naturalWidth;
  });
  assert.ok(favicon > 0);
  await page.close();
});

test('a new build of the site replaces the cache of the old one', async () => {
  const { page } = await visitKept();
  const [oldCache] = await cacheNames(page);
  const changedStyle = `${fs.readFileSync(path.join(site, 'zarnobel.css'), 'utf8')}\n/* new */\n`;
  fs.writeFileSync(path.join(site, 'zarnobel.css'), changedStyle);
  rebuildServiceWorker();

  await page.reload();
  // The page reloads itself once more when the new build takes over, which may end a wait.
  await acrossReload(() => page.waitForFunction(
    (old) => caches.keys().then((names) => names.length === 1 && names[0] !== old),
    { polling: 100, timeout: 10000 }, oldCache));
  await page.waitForFunction(() => window.zarnobel !== undefined);
  const kept = await page.evaluate(async () => {
    const [name] = await caches.keys();
    const answer = await (await caches.open(name)).match('zarnobel.css');
    return answer.text();
  });
  assert.equal(kept, changedStyle);
  await page.close();
});

// A visit that finds a new build while the overlay is up reloads into it: the new build is what
// this visit shows, not the one after.
test('a new build of the site shows at the next visit', async () => {
  const { page, errors } = await visitKept();
  const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(site, 'index.html'),
    index.replace('<title>', '<meta name="zarnobel-build" content="new">\n<title>'));
  rebuildServiceWorker();

  await page.goto(session.url);
  await page.waitForFunction(() => document.querySelector('meta[name="zarnobel-build"]') !== null
    && window.zarnobel !== undefined, { polling: 100, timeout: 15000 });
  await page.evaluate(() => window.zarnobel.ready);
  assert.equal(await page.evaluate(() => window.zarnobel.state), 'overlay');
  assert.deepEqual(errors, []);
  await page.close();
});
