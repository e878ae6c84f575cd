'use strict';
// The end of a game reaches every table that is still connected, also the one of a player the table put out
// while its line was up (its turns ran out): it lost, and its table must be able to say so.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');

test('a player put out for letting its turns run out, with its line up, is told how the game ended', async (t) => {
  const srv = await startServer({ rummyTurnSeconds: 0.2, rummyTurnGraceSeconds: 0 });
  t.after(() => srv.close());
  const { users, match } = await harness.newMatch(srv, 'Rummy', 'Deals', 2);
  const players = await harness.connectAll(t, srv.url, 'rummyserver', users, match._id);
  for (const p of players) p.emit('player_ready');
  await Promise.all(players.map((p) => p.next('deal_cards')));
  for (const p of players) p.emit('cards_received');
  const { playerId: first } = await players[0].next('start_turn');

  // Neither table plays: the clock plays every turn, and the first player is the first to miss three in a row.
  const ended = await Promise.all(players.map((p) => p.next('on_game_ended', () => true)));
  const other = users.find((u) => u.userId !== first).userId;
  for (const e of ended) assert.deepEqual([e.playerId, e.reason], [other, 'player_left']);
  assert.deepEqual(ended[0], ended[1], 'both tables hear the same end');
  assert.deepEqual(srv.store.getMatch(match._id).winner, [other, first]);
});
