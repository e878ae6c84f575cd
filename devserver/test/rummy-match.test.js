'use strict';
// Rummy matches over several rounds: the shared table of match scores and Points settlements, and whole matches
// of each mode played by two socket.io-client players on the real development server with fixed deals, its
// ledger included; a leaver in round 2, and a line lost between rounds.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startServer, login } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const rules = require('../src/games/rummyRules');
const { newDeck } = require('../src/games/cards');

const SHARED = JSON.parse(
  fs.readFileSync(path.join(__dirname, '..', '..', 'tests', 'data', 'rummy_match_scores.json'), 'utf8'),
);

test('rummy match: the shared match scores, round by round, and where each match ends', () => {
  for (const m of SHARED.matches) {
    const players = ['A', 'B'];
    const scores = new Map(players.map((p) => [p, 0]));
    let total = rules.roundsTotal(m.mode, 1);
    let end = null;
    m.rounds.forEach((r, i) => {
      const where = `${m.name}, round ${i + 1}`;
      assert.equal(end, null, `${where}: the match was already over`);
      const score = rules.roundScore(r.winnerDeadwood, r.loserDeadwood, r.reason === 'declared');
      assert.equal(score, r.roundScore, where);
      const after = rules.afterRound(m.mode, players, scores, i + 1, r.winner, score);
      if (m.mode === 'deals' && !after.over) total = Math.max(total, i + 2);
      assert.deepEqual(Object.fromEntries(scores), r.matchScores, where);
      assert.equal(!after.over, r.nextRound, where);
      assert.equal(total, r.roundsTotal, where);
      if (after.over) end = { winner: after.winner, reason: after.reason || r.reason };
    });
    assert.deepEqual(end, { winner: m.winner, reason: m.reason }, m.name);
  }
});

test('rummy match: the shared Points settlements, and a contest that holds nothing settles nothing', () => {
  for (const s of SHARED.settlements) {
    const got = rules.pointsSettlement({ bet: s.bet, pointValue: s.pointValue, rakePercentage: s.rakePercentage }, s.roundScore);
    assert.deepEqual(got, { held: s.held, returned: s.returned, paid: s.paid, prize: s.prize }, s.name);
  }
  assert.equal(rules.pointsSettlement({ bet: 0, pointValue: 0, rakePercentage: 0 }, 50), null);
  assert.deepEqual(
    ['Points', '101 Pool', '201 Pool', 'Deals', 'Something else', undefined].map(rules.matchMode),
    ['points', 'pool101', 'pool201', 'deals', 'points', 'points'],
  );
});

// Two deals: in the first Alice holds thirteen cards that meld completely, in the second Bob does; the other hand
// (87 points of deadwood, no meld) never melds. The two top stock cards are kings, so whoever declares with the
// king it draws wins the round by 87 + 25 = 112.
const MELDS = ['AS', '2S', '3S', '4H', '5H', '6H', '7C', '7D', '7H', '9D', '0D', 'JD', 'QD'];
const LOOSE = ['2C', '4C', '6C', '8C', '0C', 'QC', '3D', '5D', '8D', '2H', '9H', 'JH', 'KS'];
const REST = newDeck().filter((c) => !MELDS.includes(c) && !LOOSE.includes(c) && c !== 'KC' && c !== 'KH');
const ALICE_MELDS = [...MELDS, ...LOOSE, ...REST, 'KH', 'KC'];
const BOB_MELDS = [...LOOSE, ...MELDS, ...REST, 'KH', 'KC'];
const ROUND_SCORE = rules.analyseHand(LOOSE).deadwood + rules.GIN_SCORE;
// A losing hand of three runs and four loose cards (23 points): a round of 23 + 25 = 48, under the 80 points held.
const LOW = ['4S', '5S', '6S', '8H', '9H', '0H', '2D', '3D', '4D', 'JC', 'QC', 'AC', '2C'];
const ALICE_MELDS_BOB_LOW = [...MELDS, ...LOW, ...newDeck().filter((c) => !MELDS.includes(c) && !LOW.includes(c) && c !== 'KC' && c !== 'KH'), 'KH', 'KC'];
const LOW_SCORE = rules.analyseHand(LOW).deadwood + rules.GIN_SCORE;

/** A server dealing `deals` in turn (one per round) and a match of two fresh players on the contest of `mode`. */
async function matchOn(t, mode, deals, options = {}, contestWhere = 'bet = 10') {
  let n = 0;
  const srv = await startServer({ rummyNextDealSeconds: 0.2, rummyShuffle: () => [...deals[n++ % deals.length]], ...options });
  t.after(() => srv.close());
  const users = [await login(srv.url), await login(srv.url)];
  for (const u of users) srv.store.moveBalance(u.userId, 'depositBalance', 1000);
  const contest = srv.db
    .prepare(`SELECT * FROM contests WHERE game = 'Rummy' AND gameType = '2 Player' AND gameMode = ? AND ${contestWhere}`)
    .get(mode);
  const match = srv.store.createMatch(contest.id, users.map((u) => u.userId));
  const connect = options.recovering ? harness.connectRecovering : harness.connect;
  const players = await Promise.all(users.map((u) => connect(srv.url, 'rummyserver', u, match._id)));
  t.after(() => players.forEach((p) => p.socket.close()));
  for (const p of players) p.emit('player_ready');
  return { srv, contest, match, users, alice: players[0], bob: players[1], players };
}

/**
 * Round `round`: both take the deal (checking what it says of the match), and `declarer` declares with its first
 * stock card after the other, if it starts, has drawn and discarded. Resolves to both players' on_round_ended.
 */
async function playRound(players, declarer, round, expect, score = ROUND_SCORE) {
  const deals = await Promise.all(players.map((p) => p.next('deal_cards', (d) => d.round === round)));
  for (const d of deals) {
    assert.deepEqual(
      { round: d.round, mode: d.mode, roundsTotal: d.roundsTotal, poolLimit: d.poolLimit, matchScores: d.matchScores },
      { round, ...expect },
    );
  }
  for (const p of players) p.emit('cards_received');
  const start = await players[0].next('start_turn');
  const other = players.find((p) => p !== declarer);
  if (start.playerId === other.id) {
    const card = (await other.next('card_fetched')).card.code;
    other.emit('drop_card', { cardCode: card });
    other.emit('end_turn');
    await declarer.next('next_turn', (e) => e.playerId === declarer.id);
  }
  const fetched = declarer.all('card_fetched').at(-1).card.code;
  declarer.emit('game_ended', { cardCode: fetched });
  declarer.emit('end_turn');
  const ends = await Promise.all(players.map((p) => p.next('on_round_ended', (e) => e.round === round)));
  assert.deepEqual(ends[0], ends[1]);
  assert.deepEqual([ends[0].playerId, ends[0].reason, ends[0].roundScore, ends[0].cardCode], [declarer.id, 'declared', score, fetched]);
  // Both tables' next deal comes once the round end is shown; the fetched card queue starts afresh.
  for (const p of players) p.queues.delete('card_fetched');
  return ends[0];
}

const scoresOf = (ended) => Object.fromEntries(ended.scores.map((s) => [s.playerId, [s.roundScore, s.matchScore]]));
const ledger = (srv, matchId) => srv.db
  .prepare('SELECT userId, transactionType, amount FROM transactions WHERE matchId = ? ORDER BY rowid')
  .all(matchId)
  .map((r) => [r.userId, r.transactionType, r.amount]);

test('rummy match: 201 Pool goes round after round until a pool score reaches the limit; the prize is paid once', async (t) => {
  const { srv, contest, match, alice, bob, players } = await matchOn(t, '201 Pool', [ALICE_MELDS, BOB_MELDS]);
  const base = { mode: 'pool201', roundsTotal: 0, poolLimit: 201 };
  const at = (a, b) => [{ playerId: alice.id, score: a }, { playerId: bob.id, score: b }];
  let end = await playRound(players, alice, 1, { ...base, matchScores: at(0, 0) });
  assert.deepEqual(scoresOf(end), { [alice.id]: [0, 0], [bob.id]: [ROUND_SCORE, ROUND_SCORE] }, 'the loser\'s pool score');
  assert.deepEqual([end.nextRound, end.nextDealSeconds], [true, 0]);
  end = await playRound(players, bob, 2, { ...base, matchScores: at(0, ROUND_SCORE) });
  assert.equal(end.nextRound, true);
  end = await playRound(players, alice, 3, { ...base, matchScores: at(ROUND_SCORE, ROUND_SCORE) });
  assert.deepEqual(scoresOf(end), { [alice.id]: [0, ROUND_SCORE], [bob.id]: [ROUND_SCORE, 2 * ROUND_SCORE] });
  assert.equal(end.nextRound, false);
  const ended = await Promise.all(players.map((p) => p.next('on_game_ended')));
  assert.deepEqual(ended[0], ended[1]);
  assert.deepEqual([ended[0].playerId, ended[0].reason, ended[0].prize], [alice.id, 'pool_limit', String(contest.wonCoin)]);
  assert.equal(ended[0].settlement, undefined);
  await harness.settle();
  assert.equal(alice.all('deal_cards').length, 3, 'no fourth deal');
  assert.deepEqual(ledger(srv, match._id), [
    [alice.id, 'fee', contest.bet], [bob.id, 'fee', contest.bet], [alice.id, 'prize', contest.wonCoin],
  ]);
});

test('rummy match: Deals plays two deals, a tie calls a decider, and the higher match score wins', async (t) => {
  const { srv, contest, match, alice, bob, players } = await matchOn(t, 'Deals', [ALICE_MELDS, BOB_MELDS, BOB_MELDS]);
  const at = (a, b) => [{ playerId: alice.id, score: a }, { playerId: bob.id, score: b }];
  let end = await playRound(players, alice, 1, { mode: 'deals', roundsTotal: 2, poolLimit: 0, matchScores: at(0, 0) });
  assert.deepEqual([end.roundsTotal, end.nextRound], [2, true]);
  end = await playRound(players, bob, 2, { mode: 'deals', roundsTotal: 2, poolLimit: 0, matchScores: at(ROUND_SCORE, 0) });
  assert.deepEqual([end.roundsTotal, end.nextRound], [3, true], 'a tie after the second deal');
  end = await playRound(players, bob, 3, { mode: 'deals', roundsTotal: 3, poolLimit: 0, matchScores: at(ROUND_SCORE, ROUND_SCORE) });
  assert.deepEqual(scoresOf(end), { [alice.id]: [0, ROUND_SCORE], [bob.id]: [ROUND_SCORE, 2 * ROUND_SCORE] });
  const ended = await alice.next('on_game_ended');
  assert.deepEqual([ended.playerId, ended.reason, ended.prize], [bob.id, 'deals_done', String(contest.wonCoin)]);
  assert.deepEqual(ledger(srv, match._id).at(-1), [bob.id, 'prize', contest.wonCoin]);
});

test('rummy match: 101 Pool ends once one round puts a pool score over the limit', async (t) => {
  const { contest, alice, bob, players } = await matchOn(t, '101 Pool', [ALICE_MELDS]);
  const end = await playRound(players, alice, 1, {
    mode: 'pool101', roundsTotal: 0, poolLimit: 101, matchScores: [{ playerId: alice.id, score: 0 }, { playerId: bob.id, score: 0 }],
  });
  assert.deepEqual([end.nextRound, scoresOf(end)[bob.id]], [false, [ROUND_SCORE, ROUND_SCORE]]);
  const ended = await bob.next('on_game_ended');
  assert.deepEqual([ended.playerId, ended.reason, ended.prize], [alice.id, 'pool_limit', String(contest.wonCoin)]);
});

test('rummy match: Points is one round, settled by its points out of the held entries: one hold and one settlement row each', async (t) => {
  // Alice declares; Bob's deadwood makes the round's score. Balances: 1100 deposited each before the match.
  const cases = [
    { name: 'over the 80 points held: Bob pays the whole entry', deal: ALICE_MELDS, score: ROUND_SCORE,
      settlement: { held: '20.00', returned: '0.00', paid: '20.00', prize: '18.00' }, winnerRow: 38, loserRow: 0,
      alice: [1100, 18], bob: [1080, 0] },
    { name: 'under the 80 points: 48 points of 0.25 paid, the rest returned', deal: ALICE_MELDS_BOB_LOW, score: LOW_SCORE,
      settlement: { held: '20.00', returned: '8.00', paid: '12.00', prize: '10.80' }, winnerRow: 30.8, loserRow: 8,
      alice: [1100, 10.8], bob: [1088, 0] },
  ];
  for (const c of cases) {
    const { srv, contest, match, alice, bob, players } = await matchOn(t, 'Points', [c.deal], {}, 'pointValue = 0.25');
    const end = await playRound(players, alice, 1, {
      mode: 'points', roundsTotal: 1, poolLimit: 0, matchScores: [{ playerId: alice.id, score: 0 }, { playerId: bob.id, score: 0 }],
    }, c.score);
    assert.equal(end.nextRound, false, c.name);
    const ended = await bob.next('on_game_ended');
    assert.deepEqual(rules.pointsSettlement(contest, c.score), c.settlement, c.name);
    assert.deepEqual([ended.playerId, ended.reason, ended.prize, ended.settlement],
      [alice.id, 'declared', String(Number(c.settlement.prize)), c.settlement], c.name);
    assert.deepEqual(ledger(srv, match._id), [
      [alice.id, 'fee', 20], [bob.id, 'fee', 20], [alice.id, 'prize', c.winnerRow], [bob.id, 'refund', c.loserRow],
    ], c.name);
    const balance = (u) => srv.store.getUserRow(u.id);
    assert.deepEqual([balance(alice).depositBalance, balance(alice).winningBalance], c.alice, c.name);
    assert.deepEqual([balance(bob).depositBalance, balance(bob).winningBalance], c.bob, c.name);
    // Each row says what it is: the hold, what was paid and what came back.
    const rows = srv.db.prepare('SELECT userId, title, description FROM transactions WHERE matchId = ? ORDER BY rowid').all(match._id);
    assert.match(rows[0].description, /80 points × ₹0\.25 held/, c.name);
    assert.match(rows[2].description, new RegExp(`₹20\\.00 held returned and ₹${c.settlement.prize.replace('.', '\\.')} won`), c.name);
    assert.match(rows[3].description, new RegExp(`₹${c.settlement.paid.replace('.', '\\.')} paid of the ₹20\\.00 held; ₹${c.settlement.returned.replace('.', '\\.')} returned`), c.name);
  }
});

test('rummy match: a player who leaves in round 2 loses the match; in Points a leaver pays the whole entry', async (t) => {
  const deals = await matchOn(t, 'Deals', [ALICE_MELDS]);
  await playRound(deals.players, deals.alice, 1, {
    mode: 'deals', roundsTotal: 2, poolLimit: 0, matchScores: [{ playerId: deals.alice.id, score: 0 }, { playerId: deals.bob.id, score: 0 }],
  });
  await Promise.all(deals.players.map((p) => p.next('deal_cards', (d) => d.round === 2)));
  for (const p of deals.players) p.emit('cards_received');
  await deals.alice.next('start_turn');
  deals.alice.socket.disconnect();
  const end = await deals.bob.next('on_round_ended', (e) => e.round === 2);
  assert.deepEqual([end.playerId, end.reason, end.roundScore, end.nextRound], [deals.bob.id, 'player_left', 0, false]);
  assert.deepEqual(scoresOf(end), { [deals.alice.id]: [0, ROUND_SCORE], [deals.bob.id]: [0, 0] }, 'the match scores stand');
  const ended = await deals.bob.next('on_game_ended');
  assert.deepEqual([ended.playerId, ended.reason, ended.prize], [deals.bob.id, 'player_left', String(deals.contest.wonCoin)]);
  assert.deepEqual(deals.srv.store.getMatch(deals.match._id).winner, [deals.bob.id, deals.alice.id]);

  const points = await matchOn(t, 'Points', [ALICE_MELDS], {}, 'pointValue = 0.5');
  await Promise.all(points.players.map((p) => p.next('deal_cards')));
  for (const p of points.players) p.emit('cards_received');
  await points.alice.next('start_turn');
  points.alice.socket.disconnect();
  const left = await points.bob.next('on_game_ended');
  assert.deepEqual([left.playerId, left.reason, left.settlement], [points.bob.id, 'player_left', rules.pointsSettlement(points.contest, 80)]);
  assert.equal(left.settlement.paid, '40.00');
});

test('rummy match: a player who leaves between rounds loses the match; no later deal follows', async (t) => {
  const { srv, contest, match, alice, bob, players } = await matchOn(t, '201 Pool', [ALICE_MELDS], { rummyNextDealSeconds: 0.6 });
  await playRound(players, alice, 1, {
    mode: 'pool201', roundsTotal: 0, poolLimit: 201, matchScores: [{ playerId: alice.id, score: 0 }, { playerId: bob.id, score: 0 }],
  });
  // Alice won the round; she leaves while the round's end is shown, before the next deal.
  alice.socket.disconnect();
  const ended = await bob.next('on_game_ended');
  assert.deepEqual([ended.playerId, ended.reason, ended.prize], [bob.id, 'player_left', String(contest.wonCoin)]);
  await new Promise((resolve) => setTimeout(resolve, 900));
  assert.equal(bob.all('deal_cards').filter((d) => d.round === 2).length, 0, 'no deal after the match is over');
  assert.deepEqual(bob.all('on_round_ended').map((e) => e.round), [1], 'the leave ends no round of its own');
  assert.deepEqual(srv.store.getMatch(match._id).winner, [bob.id, alice.id]);
  assert.deepEqual(ledger(srv, match._id).filter(([, type]) => type === 'prize'), [[bob.id, 'prize', contest.wonCoin]]);
});

test('rummy match: a line lost between rounds keeps its seat; the next deal and the clock\'s move for it wait in its replay', async (t) => {
  const { alice, bob, players } = await matchOn(t, '201 Pool', [ALICE_MELDS, ALICE_MELDS], {
    recovering: true, rummyNextDealSeconds: 0.5, rummyTurnSeconds: 1.5, rummyTurnGraceSeconds: 0,
  });
  await playRound(players, alice, 1, {
    mode: 'pool201', roundsTotal: 0, poolLimit: 201, matchScores: [{ playerId: alice.id, score: 0 }, { playerId: bob.id, score: 0 }],
  });
  // Bob's line goes down before the next deal and stays down until his first turn of round 2 has been played.
  bob.socket.io.reconnection(false);
  bob.socket.io.engine.close();
  await alice.next('deal_cards', (d) => d.round === 2);
  alice.emit('cards_received');
  const start = await alice.next('start_turn');
  if (start.playerId === alice.id) {
    const card = (await alice.next('card_fetched')).card.code;
    alice.emit('drop_card', { cardCode: card });
    alice.emit('end_turn');
  }
  // The server plays Bob's turn; Alice holds her own.
  await alice.next('card_dropped', (e) => e.playerId === bob.id);
  await alice.next('next_turn', (e) => e.playerId === alice.id);
  bob.socket.io.reconnection(true);
  const back = new Promise((resolve) => bob.socket.once('connect', resolve));
  bob.socket.connect();
  await back;
  assert.equal(bob.socket.recovered, true, 'the same seat');
  const deal = await bob.next('deal_cards', (d) => d.round === 2);
  assert.deepEqual(deal.matchScores, [{ playerId: alice.id, score: 0 }, { playerId: bob.id, score: ROUND_SCORE }]);
  const decided = await bob.next('card_dropped', (e) => e.decidedBy === 'server');
  assert.equal(decided.playerId, bob.id);
  assert.equal(alice.all('player_disconnected').length, 0);
  // Round 2 goes on: Alice declares on her turn and wins the match.
  const fetched = alice.all('card_fetched').at(-1).card.code;
  alice.emit('game_ended', { cardCode: fetched });
  alice.emit('end_turn');
  const end = await bob.next('on_round_ended', (e) => e.round === 2);
  assert.deepEqual([end.playerId, end.nextRound], [alice.id, false]);
  assert.equal((await bob.next('on_game_ended')).reason, 'pool_limit');
});
