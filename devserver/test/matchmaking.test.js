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

test('matchmaking', async (t) => {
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
    await assert.rejects(bad.connectedP, /unauthorized/);
    const other = await login(srv.url);
    const stolen = queue(srv.url, poor, dear._id, { token: other.token });
    await assert.rejects(stolen.connectedP, /unauthorized/);
    assert.equal((await balances(srv.url, poor)).depositBalance, dear.bet - 1);
  });
});
