'use strict';
// A lost line on "/gameserver": socket.io's connection state recovery brings the same seat back with what it
// missed, and the server, not the seat's absent client, settles a turn whose time runs out.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');

const { settle } = harness;
const newMatch = (srv, n) => harness.newMatch(srv, 'Ludo', 'Classic', n);

async function start(t, srv, users, matchId) {
  const players = await Promise.all(users.map((u) => harness.connectRecovering(srv.url, 'gameserver', u, matchId)));
  t.after(() => players.forEach((p) => p.socket.close()));
  for (const p of players) p.emit('player_ready');
  const starts = await Promise.all(players.map((p) => p.next('start_match')));
  assert.ok(starts.every((s) => s.settlesTimeouts === 'true'), 'the server says it settles silent turns');
  const first = players.find((p) => p.id === starts[0].playerId);
  return { players, first, other: players.find((p) => p !== first) };
}

test('ludo recovery: a cut line comes back as the same seat with every event it missed, in order', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, 2);
  const { first, other } = await start(t, srv, users, match._id);

  // The player who is not on turn loses its transport; the one on turn plays meanwhile.
  const recovered = new Promise((resolve) => other.socket.io.once('reconnect', () => other.socket.once('connect', resolve)));
  other.socket.io.engine.close();
  first.emit('Dice_Clicked', { playerId: first.id, value: '4' });
  first.emit('MoveToken', { playerId: first.id, tokenId: '1' });
  first.emit('emoji_sent', { playerId: first.id, value: '3' });
  await recovered;
  assert.equal(other.socket.recovered, true);
  assert.deepEqual(await other.next('Dice_Clicked'), { playerId: first.id, value: '4' });
  assert.deepEqual(await other.next('MoveToken'), { playerId: first.id, tokenId: '1' });
  assert.deepEqual(await other.next('Emoji_Reaction'), { playerId: first.id, value: '3' });
  const seen = other.events.map((e) => e.event).filter((e) => ['Dice_Clicked', 'MoveToken', 'Emoji_Reaction'].includes(e));
  assert.deepEqual(seen, ['Dice_Clicked', 'MoveToken', 'Emoji_Reaction'], 'each once, in the order sent');

  // The same seat: no player_disconnected, its reports count, the game goes on.
  for (const p of [first, other]) p.emit('Turn_Finished2', { playerId: first.id });
  await Promise.all([first, other].map((p) => p.next('NextTurn')));
  await settle();
  assert.equal(first.all('player_disconnected').length, 0);
  assert.equal(srv.store.getMatch(match._id).status, 'playing');
});

test('ludo recovery: the server settles a silent seat\'s turn and refuses its late roll and move', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true, ludoTurnLimitSeconds: 0.3 });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, 2);
  const { players, first, other } = await start(t, srv, users, match._id);

  // Nobody rolls in time: the turn ends without a roll, on every client, the silent seat's own included.
  const noRoll = await Promise.all(players.map((p) => p.next('Turn_Timeout')));
  for (const e of noRoll) assert.deepEqual(e, { playerId: '', rolled: 'false' });
  first.emit('Dice_Clicked', { playerId: first.id, value: '6' }); // too late
  await settle();
  assert.equal(other.all('Dice_Clicked').length, 0, 'a late roll is not relayed');
  for (const p of players) p.emit('Turn_Finished2', { playerId: first.id });
  await Promise.all(players.map((p) => p.next('NextTurn')));

  // The next seat rolls and then says nothing: its forced token moves everywhere, its late choice is refused.
  other.emit('Dice_Clicked', { playerId: other.id, value: '3' });
  const forced = await Promise.all(players.map((p) => p.next('Turn_Timeout')));
  for (const e of forced) assert.deepEqual(e, { playerId: other.id, rolled: 'true' });
  other.emit('MoveToken', { playerId: other.id, tokenId: '2' });
  other.emit('Turn_Missed', { playerId: other.id });
  await settle();
  assert.equal(first.all('MoveToken').length, 0, 'a move after the turn was settled is not relayed');
  assert.equal(first.all('Turn_Missed').length, 0, 'the settled miss is not counted twice');
});
