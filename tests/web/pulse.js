// A PulseAudio server of a test's own, where a browser's sound is heard as a listener hears it:
// a null sink at 48 kHz on a private socket, in a private runtime folder, with no autospawn and
// nothing of the machine's own configuration, and its monitor recorded with parec.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, execFileSync } = require('child_process');

const sampleRate = 48000;
const sinkName = 'zarnobel_heard';

// Until `check` returns true, looking every 50 ms, up to `timeout` ms.
async function waitFor(check, what, timeout = 20000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    if (check()) {
      return;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

function stopped(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) {
      resolve();
    } else {
      child.once('exit', () => resolve());
    }
  });
}

// Starts the server; resolves to { env, server, record, close }. `env` is what a client needs to
// reach this server and no other; `record()` starts parec on the sink's monitor and gives
// { stop() } that resolves to the recorded samples as an Int16Array.
async function startPulse() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarnobel-pulse-'));
  const runtime = path.join(folder, 'runtime');
  const home = path.join(folder, 'home');
  for (const name of [runtime, home, path.join(folder, 'state')]) {
    fs.mkdirSync(name, { mode: 0o700 });
  }
  const clientConfig = path.join(folder, 'client.conf');
  fs.writeFileSync(clientConfig, 'autospawn = no\n');
  const socket = path.join(folder, 'pulse.sock');
  const server = `unix:${socket}`;
  const env = {
    PATH: process.env.PATH,
    HOME: home,
    XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    PULSE_RUNTIME_PATH: runtime,
    PULSE_STATE_PATH: path.join(folder, 'state'),
    PULSE_CLIENTCONFIG: clientConfig,
    PULSE_SERVER: server,
    // A client's stream keeps 150 ms in the server, so that a busy machine (a CI host building
    // with every core) does not starve the browser's stream, which would cut the notes short
    // whatever the page does.
    PULSE_LATENCY_MSEC: '150',
    LANG: 'C.UTF-8',
  };
  const log = fs.openSync(path.join(folder, 'pulseaudio.log'), 'w');
  const daemon = spawn('pulseaudio', ['-n', '--daemonize=no', '--use-pid-file=no',
    '--exit-idle-time=-1', '--log-target=stderr', '--log-level=notice', '-F', '/dev/null',
    `--load=module-null-sink sink_name=${sinkName} rate=${sampleRate} channels=1`,
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { env, stdio: ['ignore', log, log] });
  fs.closeSync(log);
  const answers = () => {
    if (daemon.exitCode !== null) {
      throw new Error(`pulseaudio ended: ${fs.readFileSync(path.join(folder, 'pulseaudio.log'),
        'utf8')}`);
    }
    try {
      execFileSync('pactl', ['-s', server, 'info'], { env, stdio: 'ignore' });
      return true;
    } catch (error) {
      return false;
    }
  };
  try {
    await waitFor(answers, 'the PulseAudio server');
  } catch (error) {
    daemon.kill('SIGTERM');
    await stopped(daemon);
    fs.rmSync(folder, { recursive: true, force: true });
    throw error;
  }

  // Clients of the sink now: their names, as the server lists them.
  function clients() {
    const listing = execFileSync('pactl', ['-s', server, 'list', 'sink-inputs'],
      { env, encoding: 'utf8' });
    return [...listing.matchAll(/application\.name = "([^"]*)"/g)].map((match) => match[1]);
  }

  async function record() {
    const file = path.join(folder, `recording-${Date.now()}.raw`);
    const recorder = spawn('parec', ['-s', server, `--device=${sinkName}.monitor`, '--raw',
      `--rate=${sampleRate}`, '--channels=1', '--format=s16le', '--latency-msec=20', file],
    { env, stdio: 'ignore' });
    await waitFor(() => {
      const listing = execFileSync('pactl', ['-s', server, 'list', 'source-outputs', 'short'],
        { env, encoding: 'utf8' });
      return listing.trim() !== '';
    }, 'parec to record');
    return {
      // The samples so far.
      samples() {
        const bytes = fs.readFileSync(file);
        return new Int16Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 2));
      },
      async stop() {
        recorder.kill('SIGINT');
        await stopped(recorder);
        const samples = this.samples();
        fs.rmSync(file, { force: true });
        return samples;
      },
    };
  }

  return {
    env,
    server,
    clients,
    record,
    async close() {
      daemon.kill('SIGTERM');
      await stopped(daemon);
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

module.exports = { startPulse, sampleRate, waitFor };
