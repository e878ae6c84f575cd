'use strict';
// The official socket.io-client doing what the C++ benchmark does: sequential round trips, then bursts (with the
// process's CPU time, user and system, per 10,000 events of a burst).
// Usage: node node_client.js URL ROUNDS BURST BURSTS WARMUP PAYLOAD_JSON. Prints one JSON line with the figures.
const path = require('path');
const { io } = require(path.join(__dirname, '../../devserver/node_modules/socket.io-client'));

const [url, rounds, burst, bursts, warmup] = process.argv.slice(2, 7).map((v, i) => (i === 0 ? v : Number(v)));
const payload = JSON.parse(process.argv[7]);
const socket = io(url, { transports: ['websocket'] });

function roundTrip() {
  return new Promise((resolve) => {
    const start = process.hrtime.bigint();
    socket.once('pong', () => resolve(Number(process.hrtime.bigint() - start) / 1000));
    socket.emit('ping', payload);
  });
}

function burstRun() {
  return new Promise((resolve) => {
    let received = 0;
    const start = process.hrtime.bigint();
    const onPong = () => {
      if (++received === burst) {
        socket.off('pong', onPong);
        resolve(Number(process.hrtime.bigint() - start) / 1e9);
      }
    };
    socket.on('pong', onPong);
    for (let i = 0; i < burst; i++) socket.emit('ping', payload);
  });
}

socket.on('connect', async () => {
  for (let i = 0; i < warmup; i++) await roundTrip();
  const samples = [];
  for (let i = 0; i < rounds; i++) samples.push(await roundTrip());
  samples.sort((a, b) => a - b);
  const rates = [];
  const cpu = [];
  for (let b = 0; b < bursts; b++) {
    const before = process.cpuUsage();
    rates.push(burst / (await burstRun()));
    const used = process.cpuUsage(before);
    cpu.push(((used.user + used.system) / 1000) * (10000 / burst));
  }
  rates.sort((a, b) => a - b);
  cpu.sort((a, b) => a - b);
  const at = (q) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))];
  process.stdout.write(JSON.stringify({ median_us: at(0.5), p99_us: at(0.99),
                                        events_per_s: rates[Math.floor(rates.length / 2)],
                                        cpu_ms_per_10k: cpu[Math.floor(cpu.length / 2)] }) + '\n');
  socket.close();
  process.exit(0);
});
socket.on('connect_error', (err) => {
  process.stdout.write(JSON.stringify({ error: String(err.message) }) + '\n');
  process.exit(1);
});
