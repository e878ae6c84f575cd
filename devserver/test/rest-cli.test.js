'use strict';
// The server started as a program: its one listening line, the ready file, flags and environment variables,
// and a database file that keeps its users across restarts.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const { spawn } = require('node:child_process');
const { request, login } = require('./helpers/server');
const { parseOptions } = require('../src/main');

const MAIN = path.join(__dirname, '..', 'src', 'main.js');

function run(args, env = {}) {
  const child = spawn(process.execPath, [MAIN, ...args], { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  const first = new Promise((resolve, reject) => {
    readline.createInterface({ input: child.stdout }).once('line', resolve);
    child.once('exit', (code) => reject(new Error(`exited ${code}`)));
  });
  const stopped = new Promise((resolve) => child.once('exit', resolve));
  return { child, first, stop: () => { child.kill('SIGTERM'); return stopped; } };
}

test('the program prints one listening line, writes the ready file and keeps its database', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zt-cli-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const dbFile = path.join(dir, 'dev.sqlite');
  const ready = path.join(dir, 'url.txt');

  const a = run(['--port', '0', '--db', dbFile, '--fixed-otp', '123456', '--ready-file', ready, '--app-version', '1.2.3']);
  const line = await a.first;
  const m = /^devserver listening on (http:\/\/127\.0\.0\.1:(\d+)\/)$/.exec(line);
  assert.ok(m, line);
  assert.equal(fs.readFileSync(ready, 'utf8'), m[1]);
  assert.equal((await request(m[1], 'GET', '')).body.data.appVersion, '1.2.3');
  const phone = '9811111111';
  const u = await login(m[1], phone);
  await a.stop();

  const b = run([], { ZT_PORT: '0', ZT_DB: dbFile, ZT_FIXED_OTP: '123456', ZT_MAINTENANCE: '1' });
  const url = /on (\S+)$/.exec(await b.first)[1];
  t.after(() => b.stop());
  assert.equal((await request(url, 'GET', '')).body.data.maintenance, true);
  assert.equal((await request(url, 'GET', 'user/verifytoken', { token: u.token })).body.success, true, 'tokens survive a restart');
  assert.equal((await login(url, phone)).userId, u.userId);
  const tables = (await request(url, 'GET', 'user/allTables', { token: u.token })).body.data;
  assert.equal(new Set(tables.map((c) => c._id)).size, tables.length, 'seeded once');
});

test('option parsing: flags over environment over defaults; bad values refused', () => {
  const o = parseOptions(['--port', '0', '--bot-command', 'zentaro --bot', '--bot-fill-after', '2.5', '--maintenance'], { ZT_PORT: '7000', ZT_HOST: '0.0.0.0', ZT_DB: 'x.db' });
  assert.deepEqual([o.port, o.botCommand, o.botFillAfter, o.maintenance, o.host, o.db, o.appVersion], [0, 'zentaro --bot', 2.5, true, '0.0.0.0', 'x.db', '1.0.0']);
  assert.equal(parseOptions(['--ludo-grace-seconds', '5']).ludoGraceSeconds, 5);
  for (const argv of [['--port', 'abc'], ['--port'], ['--fixed-otp', '12345'], ['stray']]) {
    assert.throws(() => parseOptions(argv, {}), undefined, argv.join(' '));
  }
});
