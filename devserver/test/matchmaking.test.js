'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { io: connect } = require('socket.io-client');
const { startServer, login, request } = require('./helpers/server');

function contestOf(contests, game, mode, type, paid) {
  return contests.find((c) => c.game === game && c.gameMode === mode && c.gameType === type && (paid ? c.bet > 0 : c.bet === 0) && c.isActive);
}

/** Opens a matchmaking socket; resolves once the CONNECT is answered (or rejects on CONNECT_ERROR). */
function queue(url, player, contestId, { token = player.token } = {}) {
  const socket = connect(url, {
    transports: ['websocket'],
    query: { playerId: player.userId, contestId },
    auth: { token },
    reconnection: false,
    forceNew: true,
  });
  const events = { found: null, refused: null };
  socket.foundP = new Promise((resolve) => socket.on('match_found', (m) => { events.found = m; resolve(m); }));
  socket.refusedP = new Promise((resolve) => socket.on('match_refused', (m) => { events.refused = m; resolve(m); }));
  socket.events = events;
  socket.connectedP = new Promise((resolve, reject) => {
    socket.on('connect', () => resolve(socket));
    socket.on('connect_error', reject);
  });
  return socket;
}

async function balances(url, player) {
  return (await request(url, 'GET', 'wallet/userWallet', { token: player.token })).body.data;
}

test('matchmaking', { timeout: 30000 }, async (t) => {
  const srv = await startServer();
  t.after(() => srv.close());
  const a = await login(srv.url);
  const contests = (await request(srv.url, 'GET', 'user/allTables', { token: a.token })).body.data;
  const sockets = [];
  t.afterEach(() => { while (sockets.length) sockets.pop().disconnect(); });

  await t.test('two players on a paid 2-player Ludo contest are matched, in queue order, and pay the fee', async () => {
    const contest = contestOf(contests, 'Ludo', 'Classic', '2 Player', true);
    const b = await login(srv.url);
    const sa = queue(srv.url, a, contest._id);
    sockets.push(sa);
    await sa.connectedP;
    const sb = queue(srv.url, b, contest._id);
    sockets.push(sb);
    const [fa, fb] = await Promise.all([sa.foundP, sb.foundP]);
    assert.equal(typeof fa.matchId, 'string');
    assert.equal(fa.matchId, fb.matchId);
    const match = (await request(srv.url, 'GET', `user/getGame/${fa.matchId}`, { token: b.token })).body;
    assert.equal(match.success, true);
    assert.deepEqual(match.data.players, [a.userId, b.userId]);
    assert.equal(match.data.tableId, contest._id);
    assert.deepEqual(match.data.winner, []);
    assert.equal((await balances(srv.url, b)).depositBalance, 100 - contest.bet);

    // The prize goes to the winner once, however often the game server reports the end.
    assert.equal(srv.ctx.matches.finish(fa.matchId, [b.userId, a.userId]), true);
    assert.equal(srv.ctx.matches.finish(fa.matchId, [b.userId, a.userId]), false);
    const wb = await balances(srv.url, b);
    assert.equal(wb.winningBalance, contest.wonCoin);
    assert.equal(srv.ctx.matches.get(fa.matchId).status, 'finished');
    assert.deepEqual(srv.ctx.matches.get(fa.matchId).winner, [b.userId, a.userId]);
  });

  await t.test('a four-player contest waits for four; a leaver gives up the place', async () => {
    const contest = contestOf(contests, 'Ludo', 'Turbo', '4 Player', false);
    const players = await Promise.all([1, 2, 3, 4, 5].map(() => login(srv.url)));
    const first = queue(srv.url, players[0], contest._id);
    await first.connectedP;
    assert.equal(srv.ctx.matchmaking.queueLength(contest._id), 1);
    first.disconnect();
    while (srv.ctx.matchmaking.queueLength(contest._id) !== 0) await new Promise((r) => setTimeout(r, 5));
    const rest = players.slice(1, 4).map((p) => queue(srv.url, p, contest._id));
    sockets.push(...rest);
    for (const s of rest) await s.connectedP;
    await new Promise((r) => setTimeout(r, 50));
    assert.equal(rest[0].events.found, null, 'three waiting players are not a match');
    const online = (await request(srv.url, 'GET', 'OnlinePlayers/getAllPlayers', { token: a.token })).body.data;
    assert.equal(online.filter((o) => o.contestId === contest._id).length, 3);
    rest.push(queue(srv.url, players[4], contest._id));
    sockets.push(rest[3]);
    const found = await Promise.all(rest.map((s) => s.foundP));
    assert.equal(new Set(found.map((f) => f.matchId)).size, 1);
    const match = srv.ctx.matches.get(found[0].matchId);
    assert.deepEqual(match.players, players.slice(1).map((p) => p.userId));
  });

  await t.test('a player queued twice holds one place and is never matched with himself', async () => {
    const contest = contestOf(contests, 'Rummy', 'Deals', '2 Player', true);
    const solo = await login(srv.url);
    const first = queue(srv.url, solo, contest._id);
    sockets.push(first);
    await first.connectedP;
    const firstGone = new Promise((resolve) => first.on('disconnect', resolve));
    const second = queue(srv.url, solo, contest._id);
    sockets.push(second);
    await second.connectedP;
    await firstGone;
    assert.equal(srv.ctx.matchmaking.queueLength(contest._id), 1);
    const other = await login(srv.url);
    const rival = queue(srv.url, other, contest._id);
    sockets.push(rival);
    const found = await second.foundP;
    assert.deepEqual(srv.ctx.matches.get(found.matchId).players, [solo.userId, other.userId]);
    assert.equal(first.events.found, null);
  });

  await t.test('refusals: no entry fee, unknown or inactive contest, wrong token', async () => {
    const poor = await login(srv.url);
    const dear = contests.filter((c) => c.game === 'Ludo' && c.isActive).sort((x, y) => y.bet - x.bet)[0];
    srv.ctx.admin.addBalance(poor.userId, 'depositBalance', -(101 - dear.bet));
    const inactive = contests.find((c) => !c.isActive);
    for (const contestId of [dear._id, 'nope', inactive._id]) {
      const s = queue(srv.url, poor, contestId);
      sockets.push(s);
      const refused = await s.refusedP;
      assert.equal(typeof refused.message, 'string');
    }
    const bad = queue(srv.url, poor, dear._id, { token: 'f'.repeat(64) });
    await assert.rejects(bad.connectedP, /session_expired/);
    const other = await login(srv.url);
    const stolen = queue(srv.url, poor, dear._id, { token: other.token });
    await assert.rejects(stolen.connectedP, /unauthorized/);
    assert.equal((await balances(srv.url, poor)).depositBalance, dear.bet - 1);
  });
});

test('seat filling starts one bot per empty seat with --contest and --phone; bots log in with their own code', { timeout: 30000 }, async (t) => {
  const os = require('node:os');
  const fs = require('node:fs');
  const path = require('node:path');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zt-fakebot-'));
  const reportFile = path.join(dir, 'report.jsonl');
  process.env.FAKEBOT_REPORT = reportFile;
  const lines = [];
  // No fixed OTP: the human reads the code from the console like a developer would.
  const srv = await startServer({
    fixedOtp: null,
    botCommand: `${process.execPath} ${path.join(__dirname, 'helpers', 'fakebot.js')}`,
    botFillAfter: 0.2,
    logger: (...a) => lines.push(a.join(' ')),
  });
  t.after(async () => {
    await srv.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const phone = '9800000001';
  await request(srv.url, 'POST', 'user/sendOtp', { body: { mobileNumber: phone } });
  const code = lines.map((l) => new RegExp(`OTP for ${phone}: (\\d{6})`).exec(l)).find(Boolean)[1];
  const signed = (await request(srv.url, 'POST', 'user/signup', { body: { mobileNumber: phone, otp: Number(code) } })).body;
  const me = { userId: signed.data.userId, token: signed.data.accessToken };
  const contests = (await request(srv.url, 'GET', 'user/allTables', { token: me.token })).body.data;
  const contest = contestOf(contests, 'Ludo', 'Timer', '4 Player', true);

  const s = queue(srv.url, me, contest._id);
  t.after(() => s.disconnect());
  const found = await s.foundP;
  const match = srv.ctx.matches.get(found.matchId);
  assert.equal(match.players.length, 4);
  assert.equal(match.players[0], me.userId);
  while (fs.existsSync(reportFile) === false || fs.readFileSync(reportFile, 'utf8').trim().split('\n').length < 3) {
    await new Promise((r) => setTimeout(r, 20));
  }
  const bots = fs.readFileSync(reportFile, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  assert.equal(bots.length, 3);
  const phones = new Set();
  for (const b of bots) {
    assert.equal(b.loggedIn, true);
    assert.equal(b.matchId, found.matchId);
    assert.deepEqual(b.args.slice(0, 2), ['--contest', contest._id]);
    assert.equal(b.args[2], '--phone');
    assert.match(b.args[3], /^\d{10}$/);
    phones.add(b.args[3]);
  }
  assert.equal(phones.size, 3);
});
