'use strict';
// Accounts and sessions tried as a hostile client would: a suspended account that keeps using its token, tokens
// that outlive a logout or their time, and reading other players' matches.
const test = require('node:test');
const assert = require('node:assert/strict');
const { io } = require('socket.io-client');
const { startServer, login, request } = require('./helpers/server');
const harness = require('./helpers/socketHarness');

const SUSPENDED = { success: false, message: 'Your account is suspended.', code: 'account_suspended' };
const ENDED = { success: false, message: 'Your session has ended. Please log in again.', code: 'session_expired' };

/** The CONNECT answer of namespace `nsp` for `user` with `token`: null when accepted, else the error message. */
function connectAnswer(url, nsp, user, token, query = {}) {
  const socket = io(new URL(nsp, url).href, {
    transports: ['websocket'], reconnection: false, forceNew: true,
    query: { playerId: user.userId, matchId: 'm', contestId: 'c', ...query }, auth: { token },
  });
  return new Promise((resolve) => {
    socket.on('connect', () => { socket.close(); resolve(null); });
    socket.on('connect_error', (err) => { socket.close(); resolve(err.message); });
  });
}

// Every route that changes something, with a body it would otherwise take.
const CHANGING = [
  ['PUT', 'user/editProfile', { username: 'Mallory' }],
  ['POST', 'user/requestDeposit', { amount: 100 }],
  ['POST', 'user/createFunds&Pay', { accountType: 'vpa', fullname: 'Mallory', vpa: 'mallory@upi' }],
  ['POST', 'user/requestWithdrawalManual', { amount: 60, fundAccountId: 'x' }],
  ['POST', 'user/generateAadharOTP', { aadhaar_number: '234567890123' }],
  ['POST', 'user/verifyAadharOTP', { ref_id: '12345678', otp: '123456' }],
  ['POST', 'user/verifyPAN', { pan: 'ABCPE1234F' }],
  ['POST', 'user/submitKyc', {}],
  ['POST', 'user/deleteAccount', {}],
];

test('a suspended account reads but changes nothing, connects nowhere, and is never paid', { timeout: 30000 }, async (t) => {
  const srv = await startServer();
  t.after(() => srv.close());
  const { users, contest, match } = await harness.newMatch(srv, 'Ludo', 'Classic', 2);
  const [cheat, honest] = users;
  const table = await harness.connect(srv.url, 'gameserver', cheat, match._id);
  const dropped = new Promise((resolve) => table.socket.on('disconnect', resolve));
  srv.ctx.admin.banUser(cheat.userId);
  await dropped; // its live connection goes at once

  for (const [method, route, body] of CHANGING) {
    const r = await request(srv.url, method, route, { token: cheat.token, body });
    assert.equal(r.status, 403, `${method} ${route}`);
    assert.deepEqual(r.body, SUSPENDED, `${method} ${route}`);
  }
  const profile = await request(srv.url, 'GET', 'user/profile', { token: cheat.token });
  assert.equal(profile.status, 200);
  assert.equal(profile.body.data.status, 'suspended');
  assert.equal((await request(srv.url, 'GET', 'wallet/userWallet', { token: cheat.token })).status, 200);
  for (const nsp of ['/', '/gameserver', '/rummyserver']) {
    assert.equal(await connectAnswer(srv.url, nsp, cheat, cheat.token, { matchId: match._id, contestId: contest.id }), 'account_suspended', nsp);
  }

  // The match it was in ends with it first: the result stands, the prize is not paid.
  const before = srv.store.getUserRow(cheat.userId).winningBalance;
  assert.equal(srv.ctx.matches.finish(match._id, [cheat.userId, honest.userId]), true);
  assert.equal(srv.store.getUserRow(cheat.userId).winningBalance, before);
  const prize = srv.db.prepare("SELECT * FROM transactions WHERE matchId = ? AND transactionType = 'prize'").get(match._id);
  assert.equal(prize.status, 'Withheld');
  srv.ctx.admin.unbanUser(cheat.userId);
  assert.equal((await request(srv.url, 'PUT', 'user/editProfile', { token: cheat.token, body: { username: 'Reformed' } })).status, 200);
});

test('sessions end: a logout revokes its token, a token expires, an unknown one is refused alike', { timeout: 30000 }, async (t) => {
  const srv = await startServer({ tokenDays: 1.5 / 86400 }); // a session of 1.5 s
  t.after(() => srv.close());
  const phone = '9700000001';
  const laptop = await login(srv.url, phone);
  const mobile = await login(srv.url, phone);

  const out = await request(srv.url, 'POST', 'user/logout', { token: laptop.token });
  assert.deepEqual(out.body, { success: true, message: 'Logged out' });
  for (const token of [laptop.token, 'b'.repeat(64)]) {
    const r = await request(srv.url, 'GET', 'user/profile', { token });
    assert.equal(r.status, 401);
    assert.deepEqual(r.body, ENDED);
    assert.equal(await connectAnswer(srv.url, '/gameserver', laptop, token), 'session_expired');
  }
  assert.equal((await request(srv.url, 'POST', 'user/logout', { token: laptop.token })).status, 401, 'a revoked token cannot log out again');
  assert.equal((await request(srv.url, 'GET', 'user/profile', { token: mobile.token })).status, 200, 'the other session lives on');

  await new Promise((r) => setTimeout(r, 1600));
  const expired = await request(srv.url, 'GET', 'user/profile', { token: mobile.token });
  assert.equal(expired.status, 401);
  assert.deepEqual(expired.body, ENDED);
  assert.equal(await connectAnswer(srv.url, '/', mobile, mobile.token), 'session_expired');
});

test('matches are private: only their players read them, and the online list names nobody', { timeout: 30000 }, async (t) => {
  const srv = await startServer();
  t.after(() => srv.close());
  const { users, contest, match } = await harness.newMatch(srv, 'Rummy', 'Deals', 2);
  const stranger = await login(srv.url);
  assert.equal((await request(srv.url, 'GET', `user/getGame/${match._id}`, { token: users[0].token })).status, 200);
  const peek = await request(srv.url, 'GET', `user/getGame/${match._id}`, { token: stranger.token });
  assert.equal(peek.status, 404);
  assert.deepEqual(peek.body, { success: false, message: 'Match not found' });

  // One more player waits in the queue of a four-player contest.
  const waiting = await login(srv.url);
  const queued = srv.db.prepare("SELECT id FROM contests WHERE game = 'Ludo' AND gameType = '4 Player' AND bet = 0").get().id;
  const queue = io(srv.url, {
    transports: ['websocket'], reconnection: false, forceNew: true,
    query: { playerId: waiting.userId, contestId: queued }, auth: { token: waiting.token },
  });
  t.after(() => queue.close());
  await new Promise((resolve) => queue.on('connect', resolve));
  while (srv.ctx.matchmaking.queueLength(queued) === 0) await new Promise((r) => setTimeout(r, 20));

  const online = (await request(srv.url, 'GET', 'OnlinePlayers/getAllPlayers', { token: stranger.token })).body.data;
  assert.equal(online.filter((o) => o.contestId === contest.id).length, 2, 'the count per contest is kept');
  assert.equal(online.filter((o) => o.contestId === queued).length, 1, 'the waiting player is counted');
  const text = JSON.stringify(online);
  for (const secret of [match._id, waiting.userId, ...users.map((u) => u.userId)]) assert.equal(text.includes(secret), false, `${secret} leaked`);
});
