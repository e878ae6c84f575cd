'use strict';
// Whole Rummy games on "/rummyserver", with socket.io-client as the two players: on the real development
// server, and, where a test needs a known deal, on a plain socket.io server with a fixed deck.
const test = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { Server } = require('socket.io');
const { startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const { attach } = require('../src/games/rummy');
const { analyseHand } = require('../src/games/rummyRules');
const { newDeck } = require('../src/games/cards');

const { settle } = harness;
const connect = (url, user, matchId, namespace = 'rummyserver') => harness.connect(url, namespace, user, matchId);
const connectAll = (t, url, users, matchId) => harness.connectAll(t, url, 'rummyserver', users, matchId);
const realMatch = (srv) => harness.newMatch(srv, 'Rummy', 'Deals', 2);

/** A plain socket.io server carrying only the Rummy namespace, dealing `deck` in order. */
async function startLocal(deck, options = {}) {
  const httpServer = http.createServer();
  const ioServer = new Server(httpServer);
  const matches = new Map();
  const finishes = [];
  const ctx = {
    matches: {
      get: (id) => matches.get(id) || null,
      finish: (id, winners) => {
        finishes.push({ id, winners });
        const m = matches.get(id);
        if (!m || m.status !== 'playing') return false;
        m.status = 'finished';
        m.winner = winners;
        return true;
      },
    },
    contests: { get: () => ({ game: 'Rummy' }) },
    users: { get: () => null },
    options,
    log: () => {},
  };
  const nsp = ioServer.of('/rummyserver');
  nsp.use((socket, next) => {
    const { playerId } = socket.handshake.query;
    if (socket.handshake.auth.token !== `token-${playerId}`) return next(new Error('unauthorized'));
    socket.data.userId = playerId;
    next();
  });
  attach(nsp, ctx, { shuffle: () => [...deck] });
  await new Promise((resolve) => httpServer.listen(0, '127.0.0.1', resolve));
  let n = 0;
  return {
    url: `http://127.0.0.1:${httpServer.address().port}/`,
    finishes,
    newMatch() {
      const id = `match${++n}`;
      const players = [`alice${n}`, `bob${n}`];
      matches.set(id, { _id: id, tableId: 'table', players, status: 'playing', winner: [] });
      return { id, users: players.map((p) => ({ userId: p, token: `token-${p}` })) };
    },
    close: () => new Promise((resolve) => ioServer.close(() => resolve())),
  };
}

const VALUES = { A: 'ACE', 0: '10', J: 'JACK', Q: 'QUEEN', K: 'KING' };
const SUITS = { S: 'SPADES', H: 'HEARTS', D: 'DIAMONDS', C: 'CLUBS' };

/** Both ready, the deal checked and laid out; resolves to { deal, first, second }. */
async function dealAndStart(players, matchPlayers) {
  for (const p of players) p.emit('player_ready');
  const deals = await Promise.all(players.map((p) => p.next('deal_cards')));
  assert.deepEqual(deals[0], deals[1], 'both tables get the same deal');
  const deal = deals[0];
  assert.deepEqual(deal.players.map((e) => e.playerId), matchPlayers);
  const codes = [...deal.players.flatMap((e) => e.cards), deal.lastCard].map((c) => {
    assert.match(c.code, /^[A2-90JQK][SHDC]$/);
    assert.equal(c.value, VALUES[c.code[0]] || c.code[0]);
    assert.equal(c.suit, SUITS[c.code[1]]);
    return c.code;
  });
  assert.deepEqual(deal.players.map((e) => e.cards.length), [13, 13]);
  assert.equal(new Set(codes).size, 27, '13 + 13 + 1 distinct cards');
  for (const p of players) p.emit('cards_received');
  const starts = await Promise.all(players.map((p) => p.next('start_turn')));
  assert.deepEqual(starts[0], starts[1]);
  const first = players.find((p) => p.id === starts[0].playerId);
  return { deal, first, second: players.find((p) => p !== first) };
}

test('rummy: deal, server-decided stock draws, discard takes, the reshuffle and the turn limit', async (t) => {
  const srv = await startServer({ rummyTurnLimit: 30 });
  t.after(() => srv.close());
  const { users, match } = await realMatch(srv);
  await assert.rejects(connect(srv.url, users[0], match._id, 'gameserver'), /not a Ludo match/);
  const players = await connectAll(t, srv.url, users, match._id);
  const { deal, first, second } = await dealAndStart(players, match.players);
  const hands = new Map(deal.players.map((e) => [e.playerId, e.cards.map((c) => c.code)]));
  const pile = [deal.lastCard.code];
  const other = (p) => (p === first ? second : first);

  // The first turn: the fetched card came before start_turn, and request_card names the same card.
  const fetched = await first.next('card_fetched');
  assert.equal(fetched.requestedBy, first.id);
  first.emit('request_card');
  assert.deepEqual(await first.next('card_fetched'), fetched);
  // Out of turn, the discard pile on the first turn, and a card not in the hand: all refused.
  second.emit('drop_card', { cardCode: hands.get(second.id)[0] });
  assert.match((await second.next('error')).message, /not their turn/);
  first.emit('card_taken_from_discard', { cardCode: pile[0] });
  assert.match((await first.next('error')).message, /first turn/);

  let current = first;
  let shuffled = null;
  for (let turn = 1; turn <= 30; turn++) {
    const me = current;
    const them = other(me);
    const hand = hands.get(me.id);
    const card = turn === 1 ? fetched.card : (await me.next('card_fetched')).card;
    if (turn === 2) {
      // Take the discard pile's top; it may not be played away in the same turn.
      const top = pile.pop();
      me.emit('card_taken_from_discard', { cardCode: top });
      assert.deepEqual(await them.next('card_taken_from_discard_confirm'), { playerId: me.id, cardCode: top });
      hand.push(top);
      me.emit('drop_card', { cardCode: top });
      assert.match((await me.next('error')).message, /just taken/);
      const away = hand.find((c) => c !== top);
      me.emit('drop_card', { cardCode: away });
      assert.deepEqual(await them.next('card_dropped'), { playerId: me.id, cardCode: away });
      hand.splice(hand.indexOf(away), 1);
      pile.push(away);
    } else {
      // A stock draw is not reported: the discard that follows tells the server, which names the card drawn.
      if (turn === 1) me.emit('drop_card', { cardCode: hands.get(them.id)[0] });
      me.emit('drop_card', { cardCode: card.code });
      assert.deepEqual(await them.next('card_taken_from_deck'), { playerId: me.id, cardCode: card.code });
      assert.deepEqual(await them.next('card_dropped'), { playerId: me.id, cardCode: card.code });
      pile.push(card.code);
    }
    me.emit('end_turn');
    if (turn === 30) break;
    // 25 cards in the stock; turn 2 took from the pile, so the stock runs out after turn 26.
    if (turn === 26) {
      const [sa, sb] = await Promise.all(players.map((p) => p.next('shuffle_pile')));
      assert.deepEqual(sa, sb);
      assert.equal(sa.topCard.code, pile[pile.length - 1]);
      shuffled = pile.splice(0, pile.length - 1);
      const refetch = await them.next('card_fetched');
      assert.ok(shuffled.includes(refetch.card.code), 'the new stock is the old discard pile');
      them.queues.get('card_fetched').unshift(refetch);
    }
    const nexts = await Promise.all(players.map((p) => p.next('next_turn')));
    assert.deepEqual(nexts[0], { playerId: them.id });
    assert.deepEqual(nexts[1], { playerId: them.id });
    current = them;
  }
  assert.ok(shuffled, 'the stock was reshuffled');
  assert.equal(first.all('error').length + second.all('error').length, 4, 'exactly the four refusals above');

  // At the limit the lower deadwood wins, counted on the hands the tables hold.
  const [a, b] = match.players;
  const da = analyseHand(hands.get(a)).deadwood;
  const db = analyseHand(hands.get(b)).deadwood;
  const winner = db < da ? b : a;
  const ended = await Promise.all(players.map((p) => p.next('on_game_ended')));
  for (const e of ended) assert.deepEqual(e, { playerId: winner, reason: 'turn_limit' });
  const lastNext = first.all('next_turn').at(-1);
  if (winner !== current.id) assert.deepEqual(lastNext, { playerId: winner }, 'the tables name the winner as the seat in turn');
  else assert.notDeepEqual(first.events.at(-2), { event: 'next_turn', payload: { playerId: winner } });
  assert.deepEqual(srv.store.getMatch(match._id).winner, [winner, winner === a ? b : a]);
});

test('rummy: a lost line may come back within the grace; leaving ends the game for the other player', async (t) => {
  const srv = await startServer({ rummyGraceSeconds: 5 });
  t.after(() => srv.close());
  const { users, contest, match } = await realMatch(srv);
  const players = await connectAll(t, srv.url, users, match._id);
  const { first, second } = await dealAndStart(players, match.players);

  second.socket.io.engine.close();
  const back = await connect(srv.url, users.find((u) => u.userId === second.id), match._id);
  t.after(() => back.socket.close());
  back.emit('request_card');
  assert.equal((await back.next('card_fetched')).requestedBy, second.id);

  first.socket.disconnect();
  assert.deepEqual(await back.next('player_disconnected'), { playerId: first.id });
  assert.deepEqual(await back.next('end_game'), { playerId: first.id, reason: 'player_left' });
  assert.deepEqual(srv.store.getMatch(match._id).winner, [second.id, first.id]);
  const prizes = srv.db.prepare("SELECT * FROM transactions WHERE matchId = ? AND transactionType = 'prize'").all(match._id);
  assert.deepEqual(prizes.map((p) => [p.userId, p.amount]), [[second.id, contest.wonCoin]]);
});

test('rummy: giving up before the deal loses; the other is dealt in and told once its table is up', async (t) => {
  const srv = await startServer({});
  t.after(() => srv.close());
  const { users, match } = await realMatch(srv);
  const [stayer, quitter] = await Promise.all(users.map((u) => connect(srv.url, u, match._id)));
  t.after(() => [stayer, quitter].forEach((p) => p.socket.close()));
  stayer.emit('player_ready');
  quitter.emit('match_cancelled');
  await stayer.next('deal_cards');
  await settle();
  assert.equal(stayer.all('end_game').length, 0, 'not before the table is up');
  stayer.emit('cards_received');
  assert.deepEqual(await stayer.next('end_game'), { playerId: quitter.id, reason: 'player_left' });
  assert.equal(stayer.all('start_turn').length, 0);
  assert.deepEqual(srv.store.getMatch(match._id).winner, [stayer.id, quitter.id]);
});

// A deal with a known first hand: Alice holds thirteen cards that meld completely, so whatever she draws
// she can declare; Bob's hand does not meld. Both top stock cards are kings.
const ALICE = ['AS', '2S', '3S', '4H', '5H', '6H', '7C', '7D', '7H', '9D', '0D', 'JD', 'QD'];
const BOB = ['2C', '4C', '6C', '8C', '0C', 'QC', '3D', '5D', '8D', '2H', '9H', 'JH', 'KS'];
const FIXED_DECK = (() => {
  const rest = newDeck().filter((c) => !ALICE.includes(c) && !BOB.includes(c) && c !== 'KC' && c !== 'KH');
  return [...ALICE, ...BOB, ...rest, 'KH', 'KC'];
})();

/** Plays the turn of `me` drawing from the stock; resolves when the server has named the drawn card. */
async function drawAndDiscard(me, them) {
  const card = (await me.next('card_fetched')).card.code;
  me.emit('drop_card', { cardCode: card });
  await them.next('card_dropped');
  me.emit('end_turn');
  await me.next('next_turn', (e) => e.playerId === them.id);
}

test('rummy: a good declaration wins with no next_turn after it; a bad one loses', async (t) => {
  const local = await startLocal(FIXED_DECK);
  t.after(() => local.close());

  for (const declarer of ['alice', 'bob']) {
    const m = local.newMatch();
    const players = await Promise.all(m.users.map((u) => connect(local.url, u, m.id)));
    const [alice, bob] = players;
    const { first } = await dealAndStart(players, m.users.map((u) => u.userId));
    const me = declarer === 'alice' ? alice : bob;
    const them = me === alice ? bob : alice;
    if (first !== me) await drawAndDiscard(them, me);
    await me.next('card_fetched');

    them.emit('game_ended');
    assert.match((await them.next('error')).message, /not their turn/);
    me.emit('game_ended'); // after a stock draw the server names the card drawn
    await them.next('card_taken_from_deck', (e) => e.playerId === me.id);
    const nextTurnsBefore = players.map((p) => p.all('next_turn').length);
    me.emit('end_turn');
    const expected = declarer === 'alice' ? { playerId: alice.id, reason: 'declared' } : { playerId: alice.id, reason: 'invalid_declaration' };
    for (const p of players) assert.deepEqual(await p.next('on_game_ended'), expected);
    players.forEach((p, i) => {
      const after = p.all('next_turn').slice(nextTurnsBefore[i]);
      // After a good declaration the game simply ends. After a bad one the winner is not the seat in turn,
      // and the tables name the seat in turn as the winner: the turn goes to Alice just before the end.
      assert.deepEqual(after, declarer === 'alice' ? [] : [{ playerId: alice.id }]);
    });
    assert.deepEqual(local.finishes.at(-1), { id: m.id, winners: [alice.id, bob.id] });
    players.forEach((p) => p.socket.close());
  }
  assert.equal(local.finishes.length, 2, 'each game stored its result once');
});
