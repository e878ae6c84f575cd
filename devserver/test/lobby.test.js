'use strict';
// The lobby's server side: the entry rule (either balance alone covers the fee, taken from that balance), the
// refund of a match that a matched player never joined, and account deletion.
const test = require('node:test');
const assert = require('node:assert/strict');
const { io: connect } = require('socket.io-client');
const { startServer, login, request } = require('./helpers/server');

function socketTo(url, player, query) {
  const socket = connect(url, {
    transports: ['websocket'],
    query: { playerId: player.userId, ...query },
    auth: { token: player.token },
    reconnection: false,
    forceNew: true,
  });
  socket.foundP = new Promise((resolve) => socket.on('match_found', resolve));
  socket.refusedP = new Promise((resolve) => socket.on('match_refused', resolve));
  socket.connectedP = new Promise((resolve, reject) => {
    socket.on('connect', () => resolve(socket));
    socket.on('connect_error', reject);
  });
  return socket;
}

async function wallet(url, player) {
  return (await request(url, 'GET', 'wallet/userWallet', { token: player.token })).body.data;
}

// Sets a player's two balances (new players start with a deposit).
async function setBalances(srv, player, deposit, winning) {
  const now = await wallet(srv.url, player);
  srv.ctx.admin.addBalance(player.userId, 'depositBalance', deposit - now.depositBalance);
  srv.ctx.admin.addBalance(player.userId, 'winningBalance', winning - now.winningBalance);
}

async function waitFor(predicate, what) {
  for (let i = 0; i < 200; i++) {
    if (await predicate()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}

test('lobby', { timeout: 60000 }, async (t) => {
  const srv = await startServer({ ludoStartTimeoutSeconds: 1 });
  t.after(() => srv.close());
  const first = await login(srv.url);
  const contests = (await request(srv.url, 'GET', 'user/allTables', { token: first.token })).body.data;
  const paid = contests.find((c) => c.game === 'Ludo' && c.gameMode === 'Classic' && c.gameType === '2 Player' && c.bet === 10);
  assert.ok(paid, 'a Ludo contest with a fee of 10');
  const sockets = [];
  t.afterEach(() => { while (sockets.length) sockets.pop().disconnect(); });

  await t.test('each balance alone must cover the fee, which is taken from that balance', async () => {
    const split = await login(srv.url);
    await setBalances(srv, split, 5, 8);  // 5 + 8 covers 10, but neither balance does
    const refused = socketTo(srv.url, split, { contestId: paid._id });
    sockets.push(refused);
    assert.equal((await refused.refusedP).message, 'Insufficient Balance');

    const a = await login(srv.url);
    const b = await login(srv.url);
    await setBalances(srv, a, 4, 12);   // winnings alone cover it
    await setBalances(srv, b, 30, 50);  // the deposits go first
    const sa = socketTo(srv.url, a, { contestId: paid._id });
    sockets.push(sa);
    await sa.connectedP;
    const sb = socketTo(srv.url, b, { contestId: paid._id });
    sockets.push(sb);
    await Promise.all([sa.foundP, sb.foundP]);
    const wa = await wallet(srv.url, a);
    assert.equal(wa.depositBalance, 4);
    assert.equal(wa.winningBalance, 2);
    const wb = await wallet(srv.url, b);
    assert.equal(wb.depositBalance, 20);
    assert.equal(wb.winningBalance, 50);
  });

  await t.test('a matched player who never joins the table gets every fee of the match back, the one who came too', async () => {
    const a = await login(srv.url);
    const b = await login(srv.url);
    await setBalances(srv, a, 100, 0);
    await setBalances(srv, b, 100, 0);
    const sa = socketTo(srv.url, a, { contestId: paid._id });
    sockets.push(sa);
    await sa.connectedP;
    const sb = socketTo(srv.url, b, { contestId: paid._id });
    sockets.push(sb);
    const { matchId } = await sa.foundP;
    await sb.foundP;
    assert.equal((await wallet(srv.url, a)).depositBalance, 90);
    // Only a reaches the game server.
    const table = socketTo(`${srv.url}gameserver`, a, { matchId });
    sockets.push(table);
    await table.connectedP;
    await waitFor(async () => (await wallet(srv.url, a)).depositBalance === 100, 'the refund of a');
    assert.equal((await wallet(srv.url, b)).depositBalance, 100);
    assert.equal(srv.store.getMatch(matchId).status, 'cancelled');
  });

  await t.test('deleting the account ends its sessions and refuses new logins with a message', async () => {
    const user = await login(srv.url);
    const anonymous = await request(srv.url, 'POST', 'user/deleteAccount', {});
    assert.equal(anonymous.status, 401);
    const answer = await request(srv.url, 'POST', 'user/deleteAccount', { token: user.token, body: {} });
    assert.equal(answer.body.success, true);
    const days = (Date.parse(answer.body.data.deleteAfter) - Date.now()) / (24 * 3600 * 1000);
    assert.ok(days > 14.9 && days <= 15, `deleted after ${days} days`);
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: user.token })).status, 401);
    const otp = await request(srv.url, 'POST', 'user/sendOtp', { body: { mobileNumber: user.phone } });
    assert.equal(otp.body.success, false);
    assert.match(otp.body.message, /being deleted/);
    const signup = await request(srv.url, 'POST', 'user/signup', { body: { mobileNumber: user.phone, otp: 123456 } });
    assert.equal(signup.body.success, false);
  });
});
