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

// CPU ticks (user and system) and voluntary context switches of every thread of the tree, by
// process.
function spent(root) {
  const byProcess = new Map();
  for (const pid of processTree(root)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      let switches = 0;
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        const status = fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
        switches += Number(/\nvoluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]);
      }
      byProcess.set(pid, { ticks: Number(fields[11]) + Number(fields[12]), switches });
    } catch (error) {
      // gone meanwhile
    }
  }
  return byProcess;
}

// What the processes that lived through the whole time spent in it (a process that came or went
// meanwhile is left out: none does at rest).
async function measure(session) {
  const root = session.process().pid;
  const before = spent(root);
  await new Promise((resolve) => { setTimeout(resolve, seconds * 1000); });
  const after = spent(root);
  let ticks = 0;
  let switches = 0;
  for (const [pid, end] of after) {
    const start = before.get(pid);
    if (start) {
      ticks += end.ticks - start.ticks;
      switches += end.switches - start.switches;
    }
  }
  return { cpu: (ticks / clockTicks / seconds) * 100, wakeups: switches / seconds };
}

// Zarnobel at the main menu after its tune; gives the screen's text too.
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
    return { ...await measure(session), text, state };
  } finally {
    await session.close();
  }
}

async function staticPage(engine, sound, text) {
  const session = await openBrowser({ engine, sound });
  try {
    const page = await session.browser.newPage();
    await page.setContent('<!doctype html><title>Zarnobel</title><pre id="screen"></pre>');
    await page.$eval('#screen', (element, screen) => { element.textContent = screen; }, text);
    await new Promise((resolve) => { setTimeout(resolve, 1500); });
    return await measure(session);
  } finally {
    await session.close();
  }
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
      console.log(`${engine}, ${seconds} s at rest: the page at the main menu `
        + `${rest.cpu.toFixed(2)} % of a core, ${rest.wakeups.toFixed(0)} wake-ups/s `
        + `(audio context ${rest.state}); a static page of its text ${still.cpu.toFixed(2)} %, `
        + `${still.wakeups.toFixed(0)} wake-ups/s; ratio ${(rest.cpu / still.cpu).toFixed(2)} CPU, `
        + `${(rest.wakeups / still.wakeups).toFixed(2)} wake-ups`);
    }
  } finally {
    await pulse.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
