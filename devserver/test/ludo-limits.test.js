'use strict';
// What the Ludo server relays is rate-limited per player: one reaction a second, and a flood of anything else is
// dropped (and logged) without reaching the other players.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const { rateLimit } = require('../src/games/common');

test('rate limit: a burst passes, then one per refill', () => {
  let now = 0;
  const bucket = rateLimit(1, 2, () => now);
  assert.deepEqual([bucket.take(), bucket.take(), bucket.take()], [true, true, false]);
  now = 999;
  assert.equal(bucket.take(), false);
  now = 1000;
  assert.equal(bucket.take(), true);
  assert.equal(bucket.take(), false);
});

test('ludo limits: a reaction flood reaches the others as one reaction a second', async (t) => {
  const srv = await startServer({});
  t.after(() => srv.close());
  const { users, match } = await harness.newMatch(srv, 'Ludo', 'Classic', 2);
  const players = await harness.connectAll(t, srv.url, 'gameserver', users, match._id);
  for (const p of players) p.emit('player_ready');
  await Promise.all(players.map((p) => p.next('start_match')));
  const [sender, other] = players;
  const started = Date.now();
  for (let i = 0; i < 3000; i++) sender.emit('emoji_sent', { playerId: sender.id, value: String(i % 10) });
  // Once the flood has drained, a reaction still goes through. How fast the server drains it depends on the machine,
  // so the test asks once a second until one arrives, and then judges the count against the time it took.
  const late = () => other.all('Emoji_Reaction').some((e) => e.playerId === sender.id && e.value === '500');
  for (let tries = 0; tries < 20 && !late(); tries++) {
    await new Promise((r) => setTimeout(r, 1100));
    sender.emit('emoji_sent', { playerId: sender.id, value: '500' });
    await new Promise((r) => setTimeout(r, 300));
  }
  assert.ok(late(), 'a reaction sent after the flood reached the other player');
  const seconds = (Date.now() - started) / 1000;
  const flood = other.all('Emoji_Reaction').filter((e) => e.playerId === sender.id && e.value !== '500');
  assert.ok(flood.length >= 1, 'the first reaction of the flood went through');
  assert.ok(flood.length <= Math.ceil(seconds) + 2, `${flood.length} of 3000 reactions reached the other player in ${seconds} s`);
});

test('ludo limits: a relaying server\'s dice range follows the mode (no 6 in Turbo)', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true });
  t.after(() => srv.close());
  const { users, match } = await harness.newMatch(srv, 'Ludo', 'Turbo', 2);
  const players = await harness.connectAll(t, srv.url, 'gameserver', users, match._id);
  for (const p of players) p.emit('player_ready');
  const starts = await Promise.all(players.map((p) => p.next('start_match')));
  const first = players.find((p) => p.id === starts[0].playerId);
  const other = players.find((p) => p !== first);
  first.emit('Dice_Clicked', { playerId: first.id, value: '6' });
  first.emit('Dice_Clicked', { playerId: first.id, value: '5' });
  assert.deepEqual(await other.next('Dice_Clicked'), { playerId: first.id, value: '5' });
  assert.equal(other.all('Dice_Clicked').length, 1, 'the 6 was refused');
});
