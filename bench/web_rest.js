// What the browser spends while the page rests at the main menu once its tune is over, beside a
// static page of the same text, in the same run: the CPU time of all the browser's processes
// and their wake-ups (voluntary context switches of every thread, from /proc), over a few
// seconds, in chromium and firefox, each playing to a PulseAudio server of its own (not muted,
// so that its audio threads are those of a user's).
// node bench/web_rest.js [SECONDS]   (the site of `make web`, or ZARNOBEL_SITE)
'use strict';

const fs = require('fs');
const { openBrowser, openPage, atPrompt } = require('../tests/web/browser.js');
const { startPulse } = require('../tests/web/pulse.js');

const seconds = Number(process.argv[2] || 5);
const clockTicks = 100;  // USER_HZ, the unit of /proc/<pid>/stat's times

// The process `root` and all its descendants.
function processTree(root) {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (/^\d+$/.test(name)) {
      try {
        const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
        parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      } catch (error) {
        // gone meanwhile
      }
    }
  }
  const tree = [root];
  for (let at = 0; at < tree.length; at += 1) {
    for (const [pid, parent] of parents) {
      if (parent === tree[at]) {
        tree.push(pid);
      }
    }
  }
  return tree;
}

// CPU ticks (user and system) of every process of the tree and voluntary context switches of
// each of their threads, by process and thread; and each process's kind.
function spent(root) {
  const byTask = new Map();
  for (const pid of processTree(root)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const kind = (/--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1'))
        || [null, 'main'])[1];
      byTask.set(`${pid}`, { kind, ticks: Number(fields[11]) + Number(fields[12]), switches: 0 });
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        const status = fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
        byTask.set(`${pid}/${task}`, { kind, ticks: 0,
          switches: Number(/\nvoluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]) });
      }
    } catch (error) {
      // gone meanwhile
    }
  }
  return byTask;
}

// What the processes and threads that lived through the whole time spent in it (one that came
// or went meanwhile is left out), in all and by kind of process.
async function measure(session) {
  const root = session.process().pid;
  const before = spent(root);
  await new Promise((resolve) => { setTimeout(resolve, seconds * 1000); });
  const after = spent(root);
  let ticks = 0;
  let switches = 0;
  const kinds = {};
  for (const [key, end] of after) {
    const start = before.get(key);
    if (start) {
      ticks += end.ticks - start.ticks;
      switches += end.switches - start.switches;
      kinds[end.kind] = (kinds[end.kind] || 0) + (end.switches - start.switches) / seconds;
    }
  }
  const byKind = Object.entries(kinds).sort((a, b) => b[1] - a[1])
    .map(([kind, rate]) => `${kind} ${rate.toFixed(0)}`).join(', ');
  return { cpu: (ticks / clockTicks / seconds) * 100, wakeups: switches / seconds, byKind };
}

// Zarnobel at the main menu after its tune: over the first seconds after its rest, and over as
// many after them (the browser itself still winds down its sound for a few seconds after a
// tab was last heard). Gives the screen's text too.
async function zarnobelAtRest(engine, sound) {
  const session = await openBrowser({ engine, sound });
  try {
    const { page } = await openPage(session);
    await page.click('#start');
    await atPrompt(page, 0, 30000);
    await page.keyboard.press('x');
    await atPrompt(page, 1, 30000);
    // Once the tune has sounded on the audio clock (later than on the page's when the device
    // started late) and the page had time to rest.
    await page.waitForFunction(() => {
      const log = window.zarnobel.page.toneLog;
      const { context } = window.zarnobel.audio;
      const last = log[log.length - 1];
      return log.length > 4 && last.contextStop !== undefined
        && (context.state === 'suspended' || context.currentTime > last.contextStop + 1.5);
    }, { timeout: 30000 });
    await new Promise((resolve) => { setTimeout(resolve, 500); });
    const text = await page.$eval('#screen-text', (element) => element.textContent);
    if (await page.evaluate(() => window.zarnobel.state) !== 'running') {
      throw new Error(await page.$eval('#ended-text', (element) => element.textContent));
    }
    const state = await page.evaluate(() => window.zarnobel.audio.context.state);
    const first = await measure(session);
    const later = await measure(session);
    return { first, later, state, text };
  } finally {
    await session.close();
  }
}

// A static page of the same text in a browser of its own, once the browser's start is over.
async function staticPage(engine, sound, text) {
  const session = await openBrowser({ engine, sound });
  try {
    const page = await session.browser.newPage();
    await page.setContent('<!doctype html><title>Zarnobel</title><pre id="screen"></pre>');
    await page.$eval('#screen', (element, screen) => { element.textContent = screen; }, text);
    await new Promise((resolve) => { setTimeout(resolve, 8000); });
    return await measure(session);
  } finally {
    await session.close();
  }
}

function figures(what, spending, still) {
  return `${what}: ${spending.cpu.toFixed(2)} % of a core, ${spending.wakeups.toFixed(0)} `
    + `wake-ups/s (${(spending.cpu / still.cpu).toFixed(2)} and `
    + `${(spending.wakeups / still.wakeups).toFixed(2)} times the static page's; by process: `
    + `${spending.byKind})`;
}

async function main() {
  const pulse = await startPulse();
  try {
    for (const engine of (process.env.ZARNOBEL_BENCH_ENGINES || 'chromium,firefox').split(',')) {
      let rest = null;
      for (let run = 1; !rest; run += 1) {
        try {
          rest = await zarnobelAtRest(engine, pulse.env);
        } catch (error) {
          // a page whose run ended before its main menu
          console.log(`${engine}: run ${run} did not come to rest at the main menu: ${error.message}`);
          if (run === 3) {
            throw error;
          }
        }
      }
      const still = await staticPage(engine, pulse.env, rest.text);
      console.log(`${engine}, ${seconds} s each: a static page of the main menu's text `
        + `${still.cpu.toFixed(2)} % of a core, ${still.wakeups.toFixed(0)} wake-ups/s (by process: `
        + `${still.byKind}); the page at the main menu, its audio context ${rest.state}`);
      console.log(`  ${figures('right after its tune', rest.first, still)}`);
      console.log(`  ${figures(`${seconds} s later`, rest.later, still)}`);
    }
  } finally {
    await pulse.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
