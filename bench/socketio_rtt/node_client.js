'use strict';
// The official socket.io-client doing what the C++ benchmark does: sequential round trips over the first connection,
// bursts over that one connection, then bursts dealt in turn over one connection to each server (with the process's
// CPU time, user and system, and the times it went to sleep, per 10,000 events of a burst).
// Usage: node node_client.js URL[,URL...] ROUNDS BURST BURSTS WARMUP PAYLOAD_JSON SPREAD_BURST. Prints one JSON line.
const path = require('path');
const { io } = require(path.join(__dirname, '../../devserver/node_modules/socket.io-client'));

const urls = process.argv[2].split(',');
const [rounds, burst, bursts, warmup] = process.argv.slice(3, 7).map(Number);
const payload = JSON.parse(process.argv[7]);
const spreadBurst = Number(process.argv[8] || burst);
const sockets = urls.map((url) => io(url, { transports: ['websocket'], forceNew: true }));
const socket = sockets[0];

function roundTrip() {
  return new Promise((resolve) => {
    const start = process.hrtime.bigint();
    socket.once('pong', () => resolve(Number(process.hrtime.bigint() - start) / 1000));
    socket.emit('ping', payload);
  });
}

// Emits `count` events dealt in turn over `over` and resolves with the seconds until every answer is back.
function burstRun(over, count) {
  return new Promise((resolve) => {
    let received = 0;
    const start = process.hrtime.bigint();
    const onPong = () => {
      if (++received === count) {
        for (const s of over) s.off('pong', onPong);
        resolve(Number(process.hrtime.bigint() - start) / 1e9);
      }
    };
    for (const s of over) s.on('pong', onPong);
    for (let i = 0; i < count; i++) over[i % over.length].emit('ping', payload);
  });
}

async function measureBursts(over, count) {
  const rates = [];
  const cpu = [];
  const sleeps = [];
  for (let b = 0; b < bursts; b++) {
    const before = process.cpuUsage();
    const sleptBefore = process.resourceUsage().voluntaryContextSwitches;
    rates.push(count / (await burstRun(over, count)));
    const used = process.cpuUsage(before);
    cpu.push(((used.user + used.system) / 1000) * (10000 / count));
    sleeps.push((process.resourceUsage().voluntaryContextSwitches - sleptBefore) * (10000 / count));
  }
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return { events_per_s: median(rates), cpu_ms_per_10k: median(cpu), sleeps_per_10k: median(sleeps) };
}

let joined = 0;
const fail = (err) => {
  process.stdout.write(JSON.stringify({ error: String(err.message) }) + '\n');
  process.exit(1);
};
for (const s of sockets) {
  s.on('connect_error', fail);
  s.once('connect', () => {
    if (++joined === sockets.length) run();
  });
}

async function run() {
  for (let i = 0; i < warmup; i++) await roundTrip();
  const samples = [];
  for (let i = 0; i < rounds; i++) samples.push(await roundTrip());
  samples.sort((a, b) => a - b);
  const one = await measureBursts([socket], burst);
  const spread = await measureBursts(sockets, spreadBurst);
  const at = (q) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))];
  process.stdout.write(JSON.stringify({ median_us: at(0.5), p99_us: at(0.99), one, spread }) + '\n');
  for (const s of sockets) s.close();
  process.exit(0);
}
