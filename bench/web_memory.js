// The page's memory at rest at the main menu, beside its peer from the same run: xterm.js drawing
// the same cells (the same characters in the same colours) in a page of its own. Each page runs
// in a fresh browser context of headless chromium; after a garbage collection its JavaScript heap
// in use is counted, and for Zarnobel the program's WebAssembly memory too.
// node bench/web_memory.js   (the site of `make web`, or ZARNOBEL_SITE)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const { openBrowser, canvasPixels, repository } = require('../tests/web/browser.js');
const { serveFolder } = require('../tests/web/serve.js');

const goalBytes = 4e6;
const megabytes = (bytes) => (bytes / 1e6).toFixed(2);

// Keeps the program's memory as the page instantiates it, and the screen's rows as the program
// hands them to the page (frames included).
function watchProgram() {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function keepMemory(...args) {
    return instantiate.apply(this, args).then((result) => {
      const instance = result instanceof WebAssembly.Instance ? result : result.instance;
      window.benchMemory = Object.values(instance.exports)
        .find((value) => value instanceof WebAssembly.Memory);
      return result;
    });
  };
  document.addEventListener('DOMContentLoaded', () => {
    const page = window.zarnobel.page;
    const showText = page.showText;
    page.showText = (text) => {
      window.benchRows = text;
      return showText(text);
    };
  });
}

async function heapInUse(page) {
  const client = await page.createCDPSession();
  await client.send('HeapProfiler.collectGarbage');
  const { usedSize } = await client.send('Runtime.getHeapUsage');
  await client.detach();
  return usedSize;
}

// Each cell's character and colours: the colour most of its pixels have is the background, the
// other one the foreground.
function cellsOf(rows, pixels, width, height) {
  const [columns, lines, cellWidth, cellHeight] = [80, 25, 9, 16];
  const left = (width - columns * cellWidth) / 2;
  const top = (height - lines * cellHeight) / 2;
  const texts = rows.split('\n');
  const cells = [];
  for (let row = 0; row < lines; row += 1) {
    const characters = [...(texts[row] || '')];
    for (let column = 0; column < columns; column += 1) {
      const counts = new Map();
      for (let y = 0; y < cellHeight; y += 1) {
        for (let x = 0; x < cellWidth; x += 1) {
          const at = ((top + row * cellHeight + y) * width + left + column * cellWidth + x) * 4;
          const colour = pixels.readUIntBE(at, 3);
          counts.set(colour, (counts.get(colour) || 0) + 1);
        }
      }
      const byCount = [...counts.entries()].sort((a, b) => b[1] - a[1]).map(([colour]) => colour);
      cells.push({ character: characters[column] || ' ', background: byCount[0],
        foreground: byCount.length > 1 ? byCount[1] : byCount[0] });
    }
  }
  return cells;
}

async function zarnobelAtTheMainMenu(session) {
  const context = await session.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1600, height: 1000 });
    await page.evaluateOnNewDocument(`(${watchProgram})();`);
    await page.goto(session.url);
    await page.evaluate(() => window.zarnobel.ready);
    await page.click('#start');
    await page.waitForFunction(() => window.zarnobel.page.awaitingKey);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.zarnobel.page.awaitingKey
      && window.zarnobel.page.keysTaken === 1);
    await page.waitForFunction(() => {
      const log = window.zarnobel.page.toneLog;
      return log.length > 0 && log[log.length - 1].stop !== null
        && window.zarnobel.page.audioSeconds() > log[log.length - 1].stop + 0.5;
    });
    const { rows, width, height, wasm } = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return { rows: window.benchRows, width: canvas.width, height: canvas.height,
        wasm: window.benchMemory.buffer.byteLength };
    });
    const cells = cellsOf(rows, await canvasPixels(page), width, height);
    return { js: await heapInUse(page), wasm, cells };
  } finally {
    await context.close();
  }
}

// A page of xterm.js's own, 80 x 25, that writes the cells as 24-bit colours.
function peerSite(cells) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-xterm-'));
  const xterm = path.dirname(require.resolve('@xterm/xterm/package.json',
    { paths: [path.join(repository, 'tests', 'web')] }));
  fs.copyFileSync(path.join(xterm, 'lib', 'xterm.js'), path.join(folder, 'xterm.js'));
  fs.copyFileSync(path.join(xterm, 'css', 'xterm.css'), path.join(folder, 'xterm.css'));
  const colour = (value) => `${value >> 16};${(value >> 8) & 0xFF};${value & 0xFF}`;
  const lines = [];
  for (let row = 0; row < 25; row += 1) {
    lines.push(cells.slice(row * 80, row * 80 + 80).map((cell) => (
      `\x1b[38;2;${colour(cell.foreground)};48;2;${colour(cell.background)}m${cell.character}`))
      .join(''));
  }
  fs.writeFileSync(path.join(folder, 'screen.json'), JSON.stringify(`${lines.join('\r\n')}\x1b[0m`));
  fs.writeFileSync(path.join(folder, 'index.html'), `<!doctype html>
<html><head><meta charset="utf-8"><link rel="stylesheet" href="xterm.css"></head>
<body><div id="terminal"></div><script src="xterm.js"></script><script>
const terminal = new Terminal({ cols: 80, rows: 25 });
terminal.open(document.getElementById('terminal'));
window.drawn = fetch('screen.json').then((answer) => answer.json())
  .then((screen) => new Promise((resolve) => terminal.write(screen, resolve)))
  .then(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
</script></body></html>
`);
  return folder;
}

async function peerDrawing(session, cells) {
  const folder = peerSite(cells);
  const { server, url } = await serveFolder(folder);
  const context = await session.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1600, height: 1000 });
    await page.goto(url);
    await page.evaluate(() => window.drawn);
    return { js: await heapInUse(page) };
  } finally {
    await context.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function main() {
  const session = await openBrowser();
  try {
    const zarnobel = await zarnobelAtTheMainMenu(session);
    const peer = await peerDrawing(session, zarnobel.cells);
    const total = zarnobel.js + zarnobel.wasm;
    console.log('Page memory at rest at the main menu, headless chromium, MB (10^6 bytes)\n');
    console.log('                          JS heap  WebAssembly   total');
    console.log(`Zarnobel                  ${megabytes(zarnobel.js).padStart(7)}  `
      + `${megabytes(zarnobel.wasm).padStart(11)}  ${megabytes(total).padStart(6)}`);
    console.log(`xterm.js, the same cells  ${megabytes(peer.js).padStart(7)}  `
      + `${'-'.padStart(11)}  ${megabytes(peer.js).padStart(6)}`);
    console.log(`\nZarnobel: ${(total / peer.js).toFixed(2)}x xterm.js; goal at most `
      + `${megabytes(goalBytes)} MB in all: ${total <= goalBytes ? 'met' : 'missed'}`);
  } finally {
    await session.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
