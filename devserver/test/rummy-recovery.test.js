'use strict';
// A cut seat on "/rummyserver": the server does not wait for it, plays its timed-out turn, and the seat's own
// client gets that move (with the hand and the discard pile it left) in the replay when its line comes back.
// The connected silent seat and its refused late moves are in rummy.test.js.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const { RummyMatch } = require('../src/games/rummy');

/** Both dealt and laid out; resolves to the players, the one on turn first, and each one's dealt hand. */
async function start(t, srv) {
  const { users, match } = await harness.newMatch(srv, 'Rummy', 'Deals', 2);
  const players = await Promise.all(users.map((u) => harness.connectRecovering(srv.url, 'rummyserver', u, match._id)));
  t.after(() => players.forEach((p) => p.socket.close()));
  for (const p of players) p.emit('player_ready');
  const deals = await Promise.all(players.map((p) => p.next('deal_cards')));
  assert.ok(deals.every((d) => d.settlesTimeouts === true), 'the deal says the server settles silent turns');
  const hands = new Map(players.map((p, i) => [p.id, deals[i].players.find((e) => e.playerId === p.id).cards.map((c) => c.code)]));
  for (const p of players) p.emit('cards_received');
  const turn = await players[0].next('start_turn');
  const first = players.find((p) => p.id === turn.playerId);
  return { first, other: players.find((p) => p !== first), hands };
}

/** The server's move for `silent` as the other player saw it: { taken, dropped } (taken null for the stock). */
async function relayedMove(other, silent) {
  const dropped = await other.next('card_dropped', (e) => e.playerId === silent.id);
  const fromDiscard = other.all('card_taken_from_discard_confirm').find((e) => e.playerId === silent.id);
  return { dropped: dropped.cardCode, taken: fromDiscard ? fromDiscard.cardCode : null };
}

/** The hand the server's move leaves: the deal, the take (the fetched stock card or the discard) and the discard. */
function expectedHand(dealt, fetched, move) {
  const hand = [...dealt, move.taken || fetched];
  hand.splice(hand.indexOf(move.dropped), 1);
  return hand.sort();
}

test('rummy recovery: a seat cut during its turn gets the server\'s move for it in the replay', async (t) => {
  const srv = await startServer({ rummyTurnSeconds: 1, rummyTurnGraceSeconds: 0 });
  t.after(() => srv.close());
  const { first, other, hands } = await start(t, srv);
  const fetched = (await first.next('card_fetched')).card.code;

  // The line stays down until the turn has been played for it.
  first.socket.io.reconnection(false);
  first.socket.io.engine.close();
  const move = await relayedMove(other, first);
  await other.next('next_turn', (e) => e.playerId === other.id);
  // The other player's turn goes on meanwhile: a stock draw and a discard, each told to the cut seat.
  const drawn = other.all('card_fetched').at(-1).card.code;
  other.emit('drop_card', { cardCode: drawn });
  other.emit('end_turn');
  await other.next('next_turn', (e) => e.playerId === first.id);
  first.socket.io.reconnection(true);
  const back = new Promise((resolve) => first.socket.once('connect', resolve));
  first.socket.connect();
  await back;
  assert.equal(first.socket.recovered, true);

  const decided = await first.next('card_dropped', (e) => e.decidedBy === 'server');
  assert.equal(decided.cardCode, move.dropped);
  assert.deepEqual([...decided.hand].sort(), expectedHand(hands.get(first.id), fetched, move));
  const at = (pred) => first.events.findIndex((e) => pred(e.event, e.payload || {}));
  const decidedAt = at((event, p) => event === 'card_dropped' && p.decidedBy === 'server');
  const nextAt = at((event, p) => event === 'next_turn' && p.playerId === other.id);
  const drawAt = at((event, p) => event === 'card_taken_from_deck' && p.playerId === other.id);
  const dropAt = at((event, p) => event === 'card_dropped' && p.playerId === other.id && p.cardCode === drawn);
  const backAt = at((event, p) => event === 'next_turn' && p.playerId === first.id);
  assert.ok(decidedAt >= 0 && decidedAt < nextAt, 'the decision comes before the turn that follows it');
  assert.ok(nextAt < drawAt && drawAt < dropAt && dropAt < backAt, `the other's turn, in order: ${first.events.map((e) => e.event)}`);
  assert.equal(other.all('player_disconnected').length, 0, 'the same seat');
});

test('rummy recovery: a lost line keeps its seat for the recovery window unless a grace of its own is set', () => {
  const graceOf = (options) => {
    const table = new RummyMatch(null, { options, log: () => {} }, { _id: 'm', players: ['a', 'b'] }, new Map(), (d) => d);
    table.stopTimers();
    return table.graceMs;
  };
  assert.equal(graceOf({ recoverySeconds: 60 }), 60000);
  assert.equal(graceOf({ recoverySeconds: 0 }), 10000, 'without recovery a lost line cannot come back as the same seat');
  assert.equal(graceOf({ recoverySeconds: 60, rummyGraceSeconds: 5 }), 5000);
});
