'use strict';
// The start of a matched game, tried as a hostile or absent player would: a match whose players do not all reach
// the table is called off (nothing played, every fee back, everyone told, a late table too), and a player who
// backs out of matched games again and again is refused new ones.
const test = require('node:test');
const assert = require('node:assert/strict');
const { io } = require('socket.io-client');
const { startServer, login, request } = require('./helpers/server');
const harness = require('./helpers/socketHarness');

const { settle } = harness;

/**
 * A matchmaking socket for `user` on `contestId`; resolves to { socket, found } or { socket, refused }, or with
 * `waitMs`, to { socket, queued: true } once it has waited that long for either.
 */
function queue(url, user, contestId, waitMs = 0) {
  const socket = io(url, {
    transports: ['websocket'], reconnection: false, forceNew: true,
    query: { playerId: user.userId, contestId }, auth: { token: user.token },
  });
  return new Promise((resolve, reject) => {
    socket.on('match_found', (found) => resolve({ socket, found }));
    socket.on('match_refused', (refused) => resolve({ socket, refused }));
    socket.on('connect_error', reject);
    if (waitMs > 0) setTimeout(() => resolve({ socket, queued: true }), waitMs).unref();
  });
}

/** `n` fresh players with money, matched by matchmaking on the fee-10 contest of `game`/`mode`; resolves to { users, contest, matchId }. */
async function matched(t, srv, game, mode, n, users) {
  users = users || (await Promise.all(Array.from({ length: n }, () => login(srv.url))));
  for (const u of users) srv.ctx.admin.addBalance(u.userId, 'depositBalance', 100);
  const contest = srv.db.prepare('SELECT * FROM contests WHERE game = ? AND gameMode = ? AND gameType = ? AND bet = 10')
    .get(game, mode, `${n} Player`);
  const answers = [];
  for (const u of users) answers.push(queue(srv.url, u, contest.id));
  const results = await Promise.all(answers);
  for (const r of results) r.socket.disconnect();
  const ids = new Set(results.map((r) => r.found && r.found.matchId));
  assert.equal(ids.size, 1, JSON.stringify(results.map((r) => r.found || r.refused)));
  return { users, contest, matchId: [...ids][0] };
}

function deposit(srv, user) {
  return srv.store.getUserRow(user.userId).depositBalance;
}

// What must never reach a table of a called-off match.
const GAME_EVENTS = ['start_match', 'Game_Finished', 'player_disconnected', 'Dice_Clicked', 'deal_cards', 'start_turn', 'on_game_ended'];

function assertNothingPlayed(players) {
  for (const p of players) {
    for (const e of GAME_EVENTS) assert.equal(p.all(e).length, 0, `${p.id} saw ${e}`);
    assert.equal(p.all('match_called_off').length, 1, `${p.id} is told once`);
  }
}

function assertRefundedAndUnpaid(srv, matchId, users, before) {
  assert.equal(srv.store.getMatch(matchId).status, 'cancelled');
  assert.deepEqual(srv.store.getMatch(matchId).winner, []);
  users.forEach((u, i) => assert.equal(deposit(srv, u), before[i], `${u.userId} has its fee back`));
  const prizes = srv.db.prepare("SELECT * FROM transactions WHERE matchId = ? AND transactionType = 'prize'").all(matchId);
  assert.deepEqual(prizes, []);
}

test('a match whose players do not all reach the table is called off, never played', { timeout: 30000 }, async (t) => {
  const srv = await startServer({ ludoStartTimeoutSeconds: 0.6, rummyStartTimeoutSeconds: 0.6 });
  t.after(() => srv.close());

  const cases = [
    { name: 'Ludo, two players, one never comes', game: 'Ludo', ns: 'gameserver', mode: 'Classic', n: 2, come: 1 },
    { name: 'Ludo, four players, one never comes', game: 'Ludo', ns: 'gameserver', mode: 'Turbo', n: 4, come: 3 },
    { name: 'Rummy, one never comes', game: 'Rummy', ns: 'rummyserver', mode: 'Deals', n: 2, come: 1 },
  ];
  for (const c of cases) {
    await t.test(c.name, async (tt) => {
      const users = await Promise.all(Array.from({ length: c.n }, () => login(srv.url)));
      const before = users.map((u) => deposit(srv, u) + 100);
      const { matchId } = await matched(tt, srv, c.game, c.mode, c.n, users);
      const present = await harness.connectAll(tt, srv.url, c.ns, users.slice(0, c.come), matchId);
      for (const p of present) p.emit('player_ready');
      const expected = { matchId, reason: 'player_absent', players: String(c.n), absent: String(c.n - c.come), refunded: 'true' };
      for (const p of present) assert.deepEqual(await p.next('match_called_off'), expected);
      await settle();
      assertNothingPlayed(present);
      assertRefundedAndUnpaid(srv, matchId, users, before);

      // The one who comes late is told the same right after its CONNECT, instead of being refused.
      const late = await harness.connect(srv.url, c.ns, users[c.n - 1], matchId);
      tt.after(() => late.socket.close());
      assert.deepEqual(await late.next('match_called_off'), expected);
      // A stranger to the match learns nothing.
      const stranger = await login(srv.url);
      await assert.rejects(harness.connect(srv.url, c.ns, stranger, matchId), /not a player/);
    });
  }

  await t.test('a player who gives up before the start calls the match off at once for the others', async (tt) => {
    const users = await Promise.all([1, 2, 3, 4].map(() => login(srv.url)));
    const before = users.map((u) => deposit(srv, u) + 100);
    const { matchId } = await matched(tt, srv, 'Ludo', 'Timer', 4, users);
    const players = await harness.connectAll(tt, srv.url, 'gameserver', users, matchId);
    for (const p of players.slice(0, 3)) p.emit('player_ready');
    players[3].emit('Match_Cancelled');
    for (const p of players) assert.equal((await p.next('match_called_off')).absent, '1');
    await settle();
    assertNothingPlayed(players);
    assertRefundedAndUnpaid(srv, matchId, users, before);
  });
});

// The ways a matched player can back out of a game it has seen the opponent of. Leaving the table calls the match
// off at once; otherwise the start wait does, by when an honest table is ready.
const BACK_OUTS = [
  { name: 'never connects', leave: null, atOnce: false },
  { name: 'connects and says goodbye', leave: (p) => p.socket.disconnect(), atOnce: true },
  { name: 'connects and gives up waiting', leave: (p) => p.emit('Match_Cancelled'), atOnce: true },
  { name: 'connects and cuts its own line', leave: (p) => p.socket.io.engine.close(), atOnce: false },
  { name: 'connects and never gets ready', leave: () => {}, atOnce: false },
];

test('backing out is counted however it is done; the player still on its way is not blamed', { timeout: 60000 }, async (t) => {
  const srv = await startServer({ ludoStartTimeoutSeconds: 0.3, backoutLimit: 3 });
  t.after(() => srv.close());
  const contest = srv.db.prepare("SELECT * FROM contests WHERE game = 'Ludo' AND gameMode = 'Classic' AND gameType = '2 Player' AND bet = 10").get();
  for (const c of BACK_OUTS) {
    await t.test(c.name, async (tt) => {
      const picky = await login(srv.url);
      const other = await login(srv.url);
      for (let i = 0; i < 3; i++) {
        const { matchId } = await matched(tt, srv, 'Ludo', 'Classic', 2, [other, picky]);
        // The other player reaches the table; when the picky one leaves at once, it is not ready yet (still loading).
        const waiting = await harness.connect(srv.url, 'gameserver', other, matchId);
        if (!c.atOnce) waiting.emit('player_ready');
        if (c.leave) c.leave(await harness.connect(srv.url, 'gameserver', picky, matchId));
        await waiting.next('match_called_off');
        waiting.socket.close();
      }
      const refused = await queue(srv.url, picky, contest.id, 2000);
      refused.socket.close();
      assert.ok(refused.refused, 'the picky player is refused');
      assert.match(refused.refused.message, /^You left 3 matched games in the last hour\./);
      // The one left waiting each time plays on.
      const again = await matched(tt, srv, 'Ludo', 'Classic', 2, [other, await login(srv.url)]);
      assert.equal(typeof again.matchId, 'string');
    });
  }
});

test('backing out of matched games again and again is refused for a while; a lost line costs nothing', { timeout: 30000 }, async (t) => {
  const srv = await startServer({ ludoStartTimeoutSeconds: 0.3, backoutLimit: 3 });
  t.after(() => srv.close());
  const picky = await login(srv.url);
  const unlucky = await login(srv.url);
  const contest = srv.db.prepare("SELECT * FROM contests WHERE game = 'Ludo' AND gameMode = 'Classic' AND gameType = '2 Player' AND bet = 10").get();

  // The unlucky one reaches the table each time (its line drops once before the start); the picky one never comes.
  for (let i = 0; i < 3; i++) {
    const { matchId } = await matched(t, srv, 'Ludo', 'Classic', 2, [unlucky, picky]);
    const table = await harness.connect(srv.url, 'gameserver', unlucky, matchId);
    if (i === 0) table.socket.io.engine.close(); // a lost line, not a goodbye
    else table.emit('player_ready');
    while (srv.store.getMatch(matchId).status !== 'cancelled') await new Promise((r) => setTimeout(r, 20));
    table.socket.close();
  }
  const refused = await queue(srv.url, picky, contest.id);
  refused.socket.close();
  assert.ok(refused.refused, 'the picky player is refused');
  assert.match(refused.refused.message, /^You left 3 matched games in the last hour\. You can play again in (60|59) minutes\.$/);

  // The one whose table connection came and went is matched as before.
  const other = await login(srv.url);
  const again = await matched(t, srv, 'Ludo', 'Classic', 2, [unlucky, other]);
  assert.equal(typeof again.matchId, 'string');
  assert.equal((await request(srv.url, 'GET', 'wallet/userWallet', { token: picky.token })).body.data.depositBalance, 100 + 300);
});
