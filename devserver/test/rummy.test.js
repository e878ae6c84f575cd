'use strict';
// Whole Rummy games on "/rummyserver", with socket.io-client as the two players: on the real development
// server, and, where a test needs a known deal, on a plain socket.io server with a fixed deck.
const test = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { Server } = require('socket.io');
const { startServer, login } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const { attach } = require('../src/games/rummy');
const { analyseHand, pointsSettlement } = require('../src/games/rummyRules');
const { newDeck } = require('../src/games/cards');

const { settle } = harness;
const connect = (url, user, matchId, namespace = 'rummyserver') => harness.connect(url, namespace, user, matchId);
const connectAll = (t, url, users, matchId) => harness.connectAll(t, url, 'rummyserver', users, matchId);
const realMatch = (srv) => harness.newMatch(srv, 'Rummy', 'Deals', 2);

/** A match of two fresh players, 1000 deposited each, on the Points contest of `pointValue` a point. */
async function pointsMatch(srv, pointValue = 0.25) {
  const users = [await login(srv.url), await login(srv.url)];
  for (const u of users) srv.store.moveBalance(u.userId, 'depositBalance', 1000);
  const contest = srv.db
    .prepare("SELECT * FROM contests WHERE game = 'Rummy' AND gameMode = 'Points' AND gameType = '2 Player' AND pointValue = ?")
    .get(pointValue);
  return { users, contest, match: srv.store.createMatch(contest.id, users.map((u) => u.userId)) };
}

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
    contests: { get: () => ({ game: 'Rummy', wonCoin: 18 }) },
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
  const served = attach(nsp, ctx, { shuffle: () => [...deck] });
  await new Promise((resolve) => httpServer.listen(0, '127.0.0.1', resolve));
  let n = 0;
  return {
    url: `http://127.0.0.1:${httpServer.address().port}/`,
    finishes,
    tables: served.matches,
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

/**
 * Both ready, each deal checked (its own hand only, the other's card count) and laid out; resolves to
 * { hands, lastCard, first, second } with each player's hand as its own deal showed it.
 */
async function dealAndStart(players, matchPlayers, { open = false } = {}) {
  for (const p of players) p.emit('player_ready');
  const deals = await Promise.all(players.map((p) => p.next('deal_cards')));
  const hands = new Map();
  deals.forEach((deal, i) => {
    assert.deepEqual(deal.players.map((e) => e.playerId), matchPlayers);
    assert.equal(deal.hiddenHands, !open);
    assert.equal(deal.settlesTimeouts, true, 'the server settles a silent seat\'s turn');
    assert.deepEqual(deal.lastCard, deals[0].lastCard, 'one first discard for both');
    for (const e of deal.players) {
      assert.equal(e.cardCount, 13);
      const own = e.playerId === players[i].id;
      assert.equal(e.cards.length, own || open ? 13 : 0, own ? 'its own hand' : 'nothing of the other hand');
      for (const c of e.cards) {
        assert.match(c.code, /^[A2-90JQK][SHDC]$/);
        assert.equal(c.value, VALUES[c.code[0]] || c.code[0]);
        assert.equal(c.suit, SUITS[c.code[1]]);
      }
      if (own) hands.set(e.playerId, e.cards.map((c) => c.code));
    }
  });
  const codes = [...hands.values()].flat().concat(deals[0].lastCard.code);
  assert.equal(new Set(codes).size, 27, '13 + 13 + 1 distinct cards');
  for (const p of players) p.emit('cards_received');
  const starts = await Promise.all(players.map((p) => p.next('start_turn')));
  assert.deepEqual(starts[0], starts[1]);
  const first = players.find((p) => p.id === starts[0].playerId);
  return { hands, lastCard: deals[0].lastCard.code, first, second: players.find((p) => p !== first) };
}

const revealed = (ended) => new Map(ended.hands.map((h) => [h.playerId, h.cards.map((c) => c.code)]));

test('rummy: hidden deal, server-decided stock draws, discard takes, the reshuffle, the turn limit and the reveal', async (t) => {
  const srv = await startServer({ rummyTurnLimit: 30, rummyEventsPerSecond: 1000 });
  t.after(() => srv.close());
  const { users, match, contest } = await pointsMatch(srv);
  await assert.rejects(connect(srv.url, users[0], match._id, 'gameserver'), /not a Ludo match/);
  const players = await connectAll(t, srv.url, users, match._id);
  const { hands, lastCard, first, second } = await dealAndStart(players, match.players);
  const pile = [lastCard];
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
      // A stock draw is not reported: the discard that follows tells the server, which tells the other
      // player that a card was drawn, but not which.
      if (turn === 1) {
        me.emit('drop_card', { cardCode: hands.get(them.id)[0] });
        assert.match((await me.next('error')).message, /not in their hand/);
      }
      me.emit('drop_card', { cardCode: card.code });
      assert.deepEqual(await them.next('card_taken_from_deck'), { playerId: me.id });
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

  // At the limit the lower deadwood wins; both tables get both hands as the server holds them, and the prize.
  const [a, b] = match.players;
  const da = analyseHand(hands.get(a)).deadwood;
  const db = analyseHand(hands.get(b)).deadwood;
  const winner = db < da ? b : a;
  const ended = await Promise.all(players.map((p) => p.next('on_game_ended')));
  assert.deepEqual(ended[0], ended[1]);
  assert.equal(ended[0].playerId, winner);
  assert.equal(ended[0].reason, 'turn_limit');
  assert.equal(ended[0].cardCode, undefined, 'no card on the finish pile');
  // A Points match: the loser pays the round's score (no bonus at the turn limit) out of its entry.
  const settlement = pointsSettlement(contest, Math.abs(da - db));
  assert.deepEqual(ended[0].settlement, settlement);
  assert.equal(ended[0].prize, String(Number(settlement.prize)));
  assert.deepEqual(revealed(ended[0]), hands);
  assert.deepEqual(srv.store.getMatch(match._id).winner, [winner, winner === a ? b : a]);
});

test('rummy: a lost line may come back within the grace; leaving hands the other player the win and the prize', async (t) => {
  const srv = await startServer({ rummyGraceSeconds: 5 });
  t.after(() => srv.close());
  const { users, contest, match } = await realMatch(srv);
  const players = await connectAll(t, srv.url, users, match._id);
  const { first, second } = await dealAndStart(players, match.players);

  second.socket.io.engine.close();
  const back = await connect(srv.url, users.find((u) => u.userId === second.id), match._id);
  t.after(() => back.socket.close());
  // The line is heard again (it is not this player's turn, and it may not see the stock's top).
  back.emit('request_card');
  assert.match((await back.next('error')).message, /not their turn/);

  first.socket.disconnect();
  assert.deepEqual(await back.next('player_disconnected'), { playerId: first.id });
  const ended = await back.next('on_game_ended');
  assert.equal(ended.playerId, second.id);
  assert.equal(ended.reason, 'player_left');
  assert.equal(ended.prize, String(contest.wonCoin));
  assert.deepEqual(srv.store.getMatch(match._id).winner, [second.id, first.id]);
  const prizes = srv.db.prepare("SELECT * FROM transactions WHERE matchId = ? AND transactionType = 'prize'").all(match._id);
  assert.deepEqual(prizes.map((p) => [p.userId, p.amount]), [[second.id, contest.wonCoin]]);
  assert.equal(back.all('end_game').length, 0);
});

test('rummy: giving up before the deal calls the match off; nothing is dealt and nobody wins', async (t) => {
  const srv = await startServer({});
  t.after(() => srv.close());
  const { users, match } = await realMatch(srv);
  const [stayer, quitter] = await Promise.all(users.map((u) => connect(srv.url, u, match._id)));
  t.after(() => [stayer, quitter].forEach((p) => p.socket.close()));
  stayer.emit('player_ready');
  quitter.emit('match_cancelled');
  const expected = { matchId: match._id, reason: 'player_absent', players: '2', absent: '1', refunded: 'true' };
  for (const p of [stayer, quitter]) assert.deepEqual(await p.next('match_called_off'), expected);
  await settle();
  assert.equal(stayer.all('deal_cards').length + stayer.all('on_game_ended').length, 0);
  assert.equal(srv.store.getMatch(match._id).status, 'cancelled');
  assert.deepEqual(srv.store.getMatch(match._id).winner, []);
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

/** A game on the fixed deal, played until it is `declarer`'s turn with its stock card fetched. */
async function untilTurnOf(local, declarer, t) {
  const m = local.newMatch();
  const players = await Promise.all(m.users.map((u) => connect(local.url, u, m.id)));
  t.after(() => players.forEach((p) => p.socket.close()));
  const [alice, bob] = players;
  const { first } = await dealAndStart(players, m.users.map((u) => u.userId));
  const me = declarer === 'alice' ? alice : bob;
  const them = me === alice ? bob : alice;
  if (first !== me) await drawAndDiscard(them, me);
  const fetched = (await me.next('card_fetched')).card.code;
  return { m, players, alice, bob, me, them, fetched };
}

test('rummy: a declaration names its card; the server judges the thirteen left, and tells both tables', async (t) => {
  const local = await startLocal(FIXED_DECK);
  t.after(() => local.close());
  const cases = [
    // Alice draws a king and puts it on the finish pile: the thirteen left meld completely.
    { declarer: 'alice', card: (fetched) => fetched, winner: 'alice', reason: 'declared' },
    // Alice puts a card of a meld on the finish pile: the king stays as deadwood and the declaration fails.
    { declarer: 'alice', card: () => '7C', winner: 'bob', reason: 'invalid_declaration' },
    // Bob's hand never melds.
    { declarer: 'bob', card: (fetched) => fetched, winner: 'alice', reason: 'invalid_declaration' },
    // The bare declaration of older clients: any card that completes the hand will do.
    { declarer: 'alice', card: () => null, winner: 'alice', reason: 'declared' },
  ];
  for (const c of cases) {
    const { m, players, alice, bob, me, them, fetched } = await untilTurnOf(local, c.declarer, t);
    them.emit('game_ended', { cardCode: fetched });
    assert.match((await them.next('error')).message, /not their turn/);
    // A card the declarer does not hold is refused and changes nothing.
    me.emit('game_ended', { cardCode: them === bob ? BOB[0] : ALICE[0] });
    assert.match((await me.next('error')).message, /not in their hand/);
    assert.equal(them.all('card_taken_from_deck').length, 0, 'the refused declaration drew nothing');
    const card = c.card(fetched);
    me.emit('game_ended', card === null ? null : { cardCode: card });
    await them.next('card_taken_from_deck', (e) => e.playerId === me.id);
    me.emit('end_turn');
    const winner = c.winner === 'alice' ? alice.id : bob.id;
    const ended = await Promise.all(players.map((p) => p.next('on_game_ended')));
    assert.deepEqual(ended[0], ended[1]);
    assert.deepEqual([ended[0].playerId, ended[0].reason], [winner, c.reason], `${c.declarer} with ${card}`);
    const finishCard = card === null ? fetched : card;
    assert.equal(ended[0].cardCode, finishCard);
    const hands = revealed(ended[0]);
    const start = me === alice ? ALICE : BOB;
    assert.deepEqual([...hands.get(me.id)].sort(), [...start, fetched].filter((x) => x !== finishCard).sort());
    assert.equal(ended[0].prize, '18');
    // After the end nothing is played: no turn follows.
    assert.equal(players.flatMap((p) => p.all('next_turn')).filter((e) => e.playerId === winner && winner !== me.id).length, 0);
    assert.deepEqual(local.finishes.at(-1), { id: m.id, winners: [winner, winner === alice.id ? bob.id : alice.id] });
  }
  assert.equal(local.finishes.length, cases.length, 'each game stored its result once');
});

test('rummy: a refused discard changes nothing; the card it would have drawn is still the next draw', async (t) => {
  const local = await startLocal(FIXED_DECK);
  t.after(() => local.close());
  const { m, me, them, fetched } = await untilTurnOf(local, 'alice', t);
  const table = local.tables.get(m.id);
  const before = JSON.stringify({ hand: table.board.hands.get(me.id), stock: table.board.stock, discard: table.board.discard });
  for (const bad of [{ cardCode: BOB[1] }, { cardCode: 'XX' }, null, 'KC']) {
    me.emit('drop_card', bad);
    await me.next('error');
  }
  assert.equal(JSON.stringify({ hand: table.board.hands.get(me.id), stock: table.board.stock, discard: table.board.discard }), before);
  assert.equal(them.all('card_taken_from_deck').length, 0);
  me.emit('drop_card', { cardCode: fetched });
  assert.deepEqual(await them.next('card_dropped'), { playerId: me.id, cardCode: fetched });
});

test('rummy: the turn clock plays a silent turn automatically; three in a row end the game as a leave', async (t) => {
  const local = await startLocal(FIXED_DECK, { rummyTurnSeconds: 0.3, rummyTurnGraceSeconds: 0 });
  t.after(() => local.close());
  const m = local.newMatch();
  const players = await Promise.all(m.users.map((u) => connect(local.url, u, m.id)));
  t.after(() => players.forEach((p) => p.socket.close()));
  const { first, second } = await dealAndStart(players, m.users.map((u) => u.userId));
  // The first player stays silent; the second plays each of its turns at once.
  const table = local.tables.get(m.id);
  for (let round = 1; round <= 3; round++) {
    await second.next('card_taken_from_deck', (e) => e.playerId === first.id).catch(async () => {
      await second.next('card_taken_from_discard_confirm', (e) => e.playerId === first.id);
    });
    const dropped = await second.next('card_dropped', (e) => e.playerId === first.id);
    assert.ok(!table.board.hands.get(first.id).includes(dropped.cardCode), 'the server played the card away');
    assert.equal(table.board.hands.get(first.id).length, 13);
    if (round === 3) break;
    await second.next('next_turn', (e) => e.playerId === second.id);
    const card = (await second.next('card_fetched')).card.code;
    second.emit('drop_card', { cardCode: card });
    second.emit('end_turn');
    await second.next('next_turn', (e) => e.playerId === first.id);
  }
  const ended = await second.next('on_game_ended');
  assert.deepEqual([ended.playerId, ended.reason], [second.id, 'player_left']);
  assert.deepEqual(local.finishes.at(-1), { id: m.id, winners: [second.id, first.id] });
});

test('rummy: events that are no move (pass_turn, a refused discard, a bare end_turn) do not save a silent seat from the three-turn rule', async (t) => {
  const local = await startLocal(FIXED_DECK, { rummyTurnSeconds: 0.3, rummyTurnGraceSeconds: 0 });
  t.after(() => local.close());
  // What a hostile seat sends at the start of each of its turns instead of playing.
  const strays = [
    ['pass_turn', () => ['pass_turn', null]],
    ['a discard of a card it does not hold', (other) => ['drop_card', { cardCode: other[0] }]],
    ['a malformed discard', () => ['drop_card', { cardCode: 'ZZ' }]],
    ['an end_turn without a discard', () => ['end_turn', null]],
    ['a discard take on the first turn', (other, pile) => ['card_taken_from_discard', { cardCode: pile }]],
    ['a request for the stock card', () => ['request_card', null], 'card_fetched'],
  ];
  await Promise.all(strays.map(async ([name, stray, answer = 'error']) => {
    const m = local.newMatch();
    const players = await Promise.all(m.users.map((u) => connect(local.url, u, m.id)));
    t.after(() => players.forEach((p) => p.socket.close()));
    const { hands, lastCard, first, second } = await dealAndStart(players, m.users.map((u) => u.userId));
    // The first player holds its seat with one stray event a turn; the second plays each of its turns at once.
    const ownTurns = (e) => e.playerId === first.id;
    let turns = 0;
    first.socket.on('next_turn', (e) => ownTurns(e) && first.emit(...stray(hands.get(second.id), lastCard)));
    first.emit(...stray(hands.get(second.id), lastCard));
    second.socket.on('next_turn', (e) => {
      if (e.playerId !== second.id) return;
      const card = second.all('card_fetched').at(-1).card.code;
      second.emit('drop_card', { cardCode: card });
      second.emit('end_turn');
    });
    second.socket.on('card_dropped', (e) => ownTurns(e) && turns++);
    const ended = await second.next('on_game_ended');
    assert.deepEqual([ended.playerId, ended.reason, turns], [second.id, 'player_left', 3], name);
    assert.ok(first.all(answer).length >= 3, `${name}: each stray event was heard and answered`);
  }));
});

test('rummy: a silent seat is told its own timed-out turn; its late discard and end of turn are refused and change nothing', async (t) => {
  const local = await startLocal(FIXED_DECK, { rummyTurnSeconds: 0.3, rummyTurnGraceSeconds: 0 });
  t.after(() => local.close());
  const m = local.newMatch();
  const players = await Promise.all(m.users.map((u) => connect(local.url, u, m.id)));
  t.after(() => players.forEach((p) => p.socket.close()));
  const { hands, lastCard, first, second } = await dealAndStart(players, m.users.map((u) => u.userId));
  const table = local.tables.get(m.id);
  const fetched = (await first.next('card_fetched')).card.code;

  const decided = await first.next('card_dropped', (e) => e.decidedBy === 'server');
  const relayed = await second.next('card_dropped', (e) => e.playerId === first.id);
  await first.next('next_turn', (e) => e.playerId === second.id);
  // The second player's clock is stopped: from here on only the late reports could change the table.
  clearTimeout(table.turnTimer);
  assert.deepEqual(relayed, { playerId: first.id, cardCode: decided.cardCode }, 'the other hears the move, not the hand');
  assert.equal(decided.playerId, first.id);
  assert.deepEqual(decided.hand, table.board.hands.get(first.id));
  assert.deepEqual(decided.discard, table.board.discard);
  assert.deepEqual(decided.discard, [lastCard, decided.cardCode]);
  const expected = [...hands.get(first.id), fetched].filter((c) => c !== decided.cardCode);
  assert.deepEqual([...decided.hand].sort(), expected.sort(), 'the first turn drew the announced stock card');

  const before = JSON.stringify({ hands: [...table.board.hands], stock: table.board.stock, discard: table.board.discard, turn: table.turn });
  const late = decided.hand.find((c) => c !== fetched);
  first.emit('drop_card', { cardCode: late });
  first.emit('end_turn');
  assert.match((await first.next('error')).message, /drop_card ignored: not their turn/);
  assert.match((await first.next('error')).message, /end_turn ignored: not their turn/);
  assert.equal(JSON.stringify({ hands: [...table.board.hands], stock: table.board.stock, discard: table.board.discard, turn: table.turn }), before);
  assert.equal(table.timedOut.get(first.id), 1, 'a refused late report is no move of its own');
  await settle();
  assert.equal(second.all('card_dropped').filter((e) => e.playerId === first.id).length, 1, 'the late discard is not relayed');
});

test('rummy: a turn that finds no card to draw and none to shuffle back ends as at the turn limit', async (t) => {
  const local = await startLocal(FIXED_DECK);
  t.after(() => local.close());
  const { m, me, them, fetched, players } = await untilTurnOf(local, 'bob', t);
  const table = local.tables.get(m.id);
  me.emit('drop_card', { cardCode: fetched });
  await them.next('card_dropped');
  // The stock is gone and only one card lies on the discard pile when the turn passes.
  table.board.stock = [];
  table.board.discard = table.board.discard.slice(-1);
  me.emit('end_turn');
  const ended = await Promise.all(players.map((p) => p.next('on_game_ended')));
  assert.equal(ended[0].reason, 'turn_limit');
  assert.equal(ended[0].playerId, analyseHand(ALICE).deadwood <= analyseHand(table.board.hands.get(me.id)).deadwood ? them.id : me.id);
});

test('rummy: the stock\'s last card, shown to a player who took the discard pile instead, is named when the other draws it', async (t) => {
  const local = await startLocal(FIXED_DECK);
  t.after(() => local.close());
  const { m, me: bob, them: alice, fetched } = await untilTurnOf(local, 'bob', t);
  const table = local.tables.get(m.id);
  bob.emit('drop_card', { cardCode: fetched });
  assert.deepEqual(await alice.next('card_taken_from_deck'), { playerId: bob.id }, 'an ordinary draw is not named');
  await alice.next('card_dropped');
  // One card is left in the stock when Alice's turn starts: it is fetched for her, and she takes the discard.
  const last = table.board.stock[0];
  table.board.stock = [last];
  bob.emit('end_turn');
  assert.equal((await alice.next('card_fetched', (e) => e.card.code === last)).card.code, last);
  alice.emit('card_taken_from_discard', { cardCode: fetched });
  await bob.next('card_taken_from_discard_confirm');
  alice.emit('drop_card', { cardCode: ALICE[12] });
  await bob.next('card_dropped', (e) => e.playerId === alice.id);
  alice.emit('end_turn');
  // Bob draws it: Alice's table keeps the card it was shown off Bob's draws, so it is told which card went.
  assert.equal((await bob.next('card_fetched')).card.code, last);
  bob.emit('drop_card', { cardCode: BOB[0] });
  assert.deepEqual(await alice.next('card_taken_from_deck', (e) => e.playerId === bob.id), { playerId: bob.id, cardCode: last });
  assert.deepEqual(table.board.stock, []);
});

test('rummy: a cheating client reads no hidden card and cannot flood the table', async (t) => {
  const local = await startLocal(FIXED_DECK, { rummyEventsPerSecond: 20 });
  t.after(() => local.close());
  const { me: honest, them: cheat, players } = await untilTurnOf(local, 'alice', t);
  // The stock's top is the honest player's next draw: the cheat may not ask for it out of turn.
  cheat.emit('request_card');
  assert.match((await cheat.next('error')).message, /request_card ignored: not their turn/);
  // The honest player draws and discards a few times; the cheat (a raw socket.io client) watches everything.
  const honestCards = new Set(ALICE);
  const publicCards = new Set();
  let fetched = honest.all('card_fetched').at(-1).card.code;
  for (let turn = 0; turn < 3; turn++) {
    honestCards.add(fetched);
    const away = [...honestCards].find((c) => !publicCards.has(c) && c !== 'AS');
    honest.emit('drop_card', { cardCode: away });
    publicCards.add(away);
    await cheat.next('card_dropped');
    honest.emit('end_turn');
    await cheat.next('next_turn', (e) => e.playerId === cheat.id);
    const own = (await cheat.next('card_fetched')).card.code;
    cheat.emit('drop_card', { cardCode: own });
    cheat.emit('end_turn');
    fetched = (await honest.next('card_fetched')).card.code;
  }
  const seen = JSON.stringify(cheat.events).match(/"(?:code|cardCode)":"[A2-90JQK][SHDC]"/g) || [];
  const seenCodes = new Set(seen.map((s) => s.slice(-3, -1)));
  const leaked = [...honestCards].filter((c) => seenCodes.has(c) && !publicCards.has(c));
  assert.deepEqual(leaked, [], 'no card of the honest hand that was not played openly');
  // A burst of reports: the server answers a few and drops the rest.
  const before = cheat.all('error').length;
  for (let i = 0; i < 200; i++) cheat.emit('drop_card', { cardCode: 'AS' });
  await settle();
  await settle();
  // At most twenty a second are heard (a burst on a slow machine may straddle a few seconds).
  const answered = cheat.all('error').length - before;
  assert.ok(answered < 80, `answered ${answered} of 200`);
  // The honest player's table goes on as before.
  honest.emit('drop_card', { cardCode: fetched });
  assert.deepEqual(await cheat.next('card_dropped'), { playerId: honest.id, cardCode: fetched });
  players.forEach((p) => p.socket.close());
});
