'use strict';
// Whole Ludo games on "/gameserver" of the real development server, with socket.io-client as the players.
const test = require('node:test');
const assert = require('node:assert/strict');
const { login, startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');

const { settle } = harness;
const connect = (url, user, matchId, token) => harness.connect(url, 'gameserver', user, matchId, token);
const connectAll = (t, url, users, matchId) => harness.connectAll(t, url, 'gameserver', users, matchId);
const newMatch = (srv, n, mode = 'Classic') => harness.newMatch(srv, 'Ludo', mode, n);

/** Every player sends a reaction and waits until every player has seen all of them: a barrier that proves
 * the server has handled everything each player sent before it (the tests raise the limit on reactions). */
let barrierValue = 100;
async function barrier(players) {
  const values = players.map(() => String(barrierValue++));
  players.forEach((p, i) => p.emit('emoji_sent', { playerId: p.id, value: values[i] }));
  await Promise.all(players.flatMap((p) => players.map((q, i) => p.next('Emoji_Reaction', (e) => e.playerId === q.id && e.value === values[i]))));
}

async function startGame(players) {
  for (const p of players) p.emit('player_ready');
  const starts = await Promise.all(players.map((p) => p.next('start_match')));
  assert.ok(starts.every((s) => s.playerId === starts[0].playerId), 'everyone is told the same first player');
  return players.find((p) => p.id === starts[0].playerId);
}

/** One whole turn of `actor`: a roll, a move, and every client's Turn_Finished2; resolves to the NextTurn. */
async function playTurn(players, actor, value = '4') {
  actor.emit('Dice_Clicked', { playerId: actor.id, value });
  await Promise.all(players.filter((p) => p !== actor).map((p) => p.next('Dice_Clicked', (e) => e.playerId === actor.id)));
  for (const p of players) p.emit('Turn_Finished2', { playerId: actor.id });
  const nexts = await Promise.all(players.map((p) => p.next('NextTurn')));
  for (const n of nexts) assert.deepEqual(n, { playerId: actor.id });
}

test('ludo: a two-player game from handshake to a single Game_Finished and one prize', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true, ludoReactionsPerSecond: 1000, ludoGraceSeconds: 0.3 });
  t.after(() => srv.close());
  const { users, contest, match } = await newMatch(srv, 2);
  const outsider = await login(srv.url);

  await assert.rejects(connect(srv.url, outsider, match._id), /not a player of this match/);
  await assert.rejects(connect(srv.url, users[0], 'no-such-match'), /unknown match/);
  await assert.rejects(connect(srv.url, users[0], match._id, outsider.token), /unauthorized/);

  const players = await connectAll(t, srv.url, users, match._id);
  const first = await startGame(players);
  const second = players.find((p) => p !== first);

  // Relays: the roll, the move and the miss go to the other player only; reactions come back to the sender.
  first.emit('Dice_Clicked', { playerId: first.id, value: '6' });
  second.emit('Dice_Clicked', { playerId: second.id, value: '5' }); // not its turn
  first.emit('Dice_Clicked', { playerId: first.id, value: '3' }); // a second roll in one turn
  first.emit('MoveToken', { playerId: first.id, tokenId: '2' });
  first.emit('Turn_Missed', { playerId: first.id });
  assert.deepEqual(await second.next('Dice_Clicked'), { playerId: first.id, value: '6' });
  assert.deepEqual(await second.next('MoveToken'), { playerId: first.id, tokenId: '2' });
  assert.deepEqual(await second.next('Turn_Missed'), { playerId: first.id });

  // NextTurn waits for both clients' Turn_Finished2.
  first.emit('Turn_Finished2', { playerId: first.id });
  await barrier(players);
  assert.equal(second.all('NextTurn').length + first.all('NextTurn').length, 0, 'no NextTurn before every client reported');
  assert.equal(second.all('Dice_Clicked').length, 1, 'the out-of-turn and the repeated roll were not relayed');
  assert.equal(first.all('Dice_Clicked').length, 0, 'no echo of the own roll');
  second.emit('Turn_Finished2', { playerId: first.id });
  assert.deepEqual(await first.next('NextTurn'), { playerId: first.id });
  assert.deepEqual(await second.next('NextTurn'), { playerId: first.id });

  // An extra turn for the first player, then the second player's turn.
  await playTurn(players, first, '2');
  await playTurn(players, second, '5');

  // One verdict alone does not end the game; the second client's agreement does, once.
  first.emit('Game_Finished', { playerId: first.id, reason: 'won' });
  await barrier(players);
  assert.equal(second.all('Game_Finished').length, 0);
  second.emit('Game_Finished', { playerId: first.id, reason: 'won' });
  for (const p of players) assert.deepEqual(await p.next('Game_Finished'), { playerId: first.id, reason: 'won' });
  for (const p of players) {
    p.emit('Game_Finished', { playerId: p.id, reason: 'won' });
    p.emit('Turn_Finished2', { playerId: second.id });
  }
  await settle();
  for (const p of players) {
    assert.equal(p.all('Game_Finished').length, 1);
    assert.equal(p.all('NextTurn').length, 3);
  }

  const stored = srv.store.getMatch(match._id);
  assert.equal(stored.status, 'finished');
  assert.deepEqual(stored.winner, [first.id, second.id]);
  const prizes = srv.db.prepare("SELECT * FROM transactions WHERE matchId = ? AND transactionType = 'prize'").all(match._id);
  assert.equal(prizes.length, 1);
  assert.equal(prizes[0].userId, first.id);
  assert.equal(srv.store.getUserRow(first.id).winningBalance, contest.wonCoin);
  assert.equal(srv.store.getUserRow(second.id).winningBalance, 0);
  await assert.rejects(connect(srv.url, users[0], match._id), /the match is over/);
});

test('ludo: four players; NextTurn does not wait for a dropped client, who loses after the grace; leavers lose', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true, ludoReactionsPerSecond: 1000, ludoGraceSeconds: 0.3 });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, 4);
  const players = await connectAll(t, srv.url, users, match._id);
  const first = await startGame(players);
  const order = match.players.map((id) => players.find((p) => p.id === id));
  const after = (p, k = 1) => order[(order.indexOf(p) + k) % 4];

  // The seat after the first player loses its line while the others finish the first turn.
  const dropped = after(first);
  first.emit('Dice_Clicked', { playerId: first.id, value: '3' });
  for (const p of players) if (p !== dropped) p.emit('Turn_Finished2', { playerId: first.id });
  await barrier(players.filter((p) => p !== dropped));
  assert.equal(first.all('NextTurn').length, 0, 'still waiting for the dropped client');
  dropped.socket.io.engine.close();
  const rest = players.filter((p) => p !== dropped);
  for (const p of rest) assert.deepEqual(await p.next('NextTurn'), { playerId: first.id });
  for (const p of rest) assert.deepEqual(await p.next('player_disconnected'), { playerId: dropped.id });
  await assert.rejects(connect(srv.url, users[order.indexOf(dropped)], match._id), /no longer in this game/);

  // The tables had started the dropped seat's turn; told it is out, they end that turn for it. Its own
  // the turn after it goes to the next seat.
  for (const p of rest) p.emit('Turn_Finished2', { playerId: dropped.id });
  for (const p of rest) assert.deepEqual(await p.next('NextTurn'), { playerId: dropped.id });
  const successor = after(first, 2);
  await playTurn(rest, successor, '1');

  // Two leave on purpose; the last one in wins, and the finishing order puts the last to leave first.
  const [quitter1, quitter2] = rest.filter((p) => p !== first);
  quitter1.socket.disconnect();
  for (const p of [first, quitter2]) assert.deepEqual(await p.next('player_disconnected'), { playerId: quitter1.id });
  quitter2.socket.disconnect();
  assert.deepEqual(await first.next('player_disconnected'), { playerId: quitter2.id });
  assert.deepEqual(await first.next('Game_Finished'), { playerId: first.id, reason: 'player_left' });
  assert.deepEqual(srv.store.getMatch(match._id).winner, [first.id, quitter2.id, quitter1.id, dropped.id]);
});

test('ludo: a tie on time is settled by the match order; one client alone cannot end the game', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true, ludoReactionsPerSecond: 1000 });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, 2, 'Timer');
  const players = await connectAll(t, srv.url, users, match._id);
  const first = await startGame(players);
  const [a, b] = match.players.map((id) => players.find((p) => p.id === id));

  // b's table claims the win on time while a's keeps playing: the game goes on.
  b.emit('Game_Finished', { playerId: b.id, reason: 'time_runout' });
  await playTurn(players, first, '5');
  assert.equal(a.all('Game_Finished').length, 0);
  // Each table names itself on the tie; the first player of the match wins.
  a.emit('Game_Finished', { playerId: a.id, reason: 'time_runout' });
  for (const p of players) assert.deepEqual(await p.next('Game_Finished'), { playerId: a.id, reason: 'time_runout' });
  assert.deepEqual(srv.store.getMatch(match._id).winner, [a.id, b.id]);
});

test('ludo: a player who never joins calls the match off; the one who came is told and nothing is played', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true, ludoReactionsPerSecond: 1000, ludoStartTimeoutSeconds: 0.3 });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, 2);
  const present = await connect(srv.url, users[0], match._id);
  t.after(() => present.socket.close());
  present.emit('player_ready');
  assert.deepEqual(await present.next('match_called_off'),
    { matchId: match._id, reason: 'player_absent', players: '2', absent: '1', refunded: 'true' });
  assert.equal(present.all('start_match').length + present.all('Game_Finished').length, 0);
  assert.equal(srv.store.getMatch(match._id).status, 'cancelled');
});

test('ludo: malformed and untimely payloads are ignored and the game goes on', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true, ludoReactionsPerSecond: 1000 });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, 2);
  const players = await connectAll(t, srv.url, users, match._id);
  const junk = [null, 7, 'x', [], [1, 2], {}, { playerId: 5 }, { playerId: 'x'.repeat(100000) }, { value: { a: 1 } }];
  const events = ['Dice_Clicked', 'MoveToken', 'Turn_Missed', 'Turn_Finished2', 'Game_Finished', 'emoji_sent', 'Match_Cancelled', 'Dice_Rolled', 'unknown'];
  // Before the start nothing of the game is accepted.
  players[0].emit('Dice_Clicked', { playerId: players[0].id, value: '6' });
  players[0].emit('Game_Finished', { playerId: players[0].id, reason: 'won' });
  const first = await startGame(players);
  const other = players.find((p) => p !== first);
  for (const event of events.filter((e) => e !== 'Match_Cancelled')) for (const payload of junk) first.emit(event, payload);
  first.emit('Dice_Clicked', { playerId: other.id, value: '6' }); // on behalf of someone else
  first.emit('Dice_Clicked', { playerId: first.id, value: '0' });
  first.emit('Dice_Clicked', { playerId: first.id, value: '2.5' });
  first.emit('MoveToken', { playerId: first.id, tokenId: '4' }); // before the roll, and out of range
  first.emit('Game_Finished', { playerId: first.id, reason: 'bored' });
  await playTurn(players, first, '6');
  assert.deepEqual(other.all('Dice_Clicked'), [{ playerId: first.id, value: '6' }]);
  assert.equal(other.all('MoveToken').length, 0);
  assert.equal(other.all('Game_Finished').length, 0);
  // A table that missed start_match gives up after its wait: it has left, and the other player wins.
  other.emit('Match_Cancelled');
  assert.deepEqual(await first.next('player_disconnected'), { playerId: other.id });
  assert.deepEqual(await first.next('Game_Finished'), { playerId: first.id, reason: 'player_left' });
});

test('ludo: a client that stops answering holds up neither the turns nor the end for long', async (t) => {
  const srv = await startServer({ ludoRelayOnly: true, ludoReactionsPerSecond: 1000, ludoTurnWaitSeconds: 0.3, ludoVerdictWaitSeconds: 0.3 });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, 2, 'Timer');
  const players = await connectAll(t, srv.url, users, match._id);
  const first = await startGame(players);
  const silent = players.find((p) => p !== first);

  first.emit('Dice_Clicked', { playerId: first.id, value: '6' });
  first.emit('Turn_Finished2', { playerId: first.id });
  assert.deepEqual(await first.next('NextTurn'), { playerId: first.id });
  // Its report for that turn comes late: it is not taken for the end of the turn now running.
  silent.emit('Turn_Finished2', { playerId: first.id });
  first.emit('Dice_Clicked', { playerId: first.id, value: '2' });
  await silent.next('Dice_Clicked', (e) => e.value === '2');
  for (const p of players) p.emit('Turn_Finished2', { playerId: first.id });
  for (const p of players) assert.deepEqual(await p.next('NextTurn'), { playerId: first.id });

  // Time is up on one table; the other says nothing more: once the game is quiet, the verdict stands.
  first.emit('Game_Finished', { playerId: first.id, reason: 'time_runout' });
  for (const p of players) assert.deepEqual(await p.next('Game_Finished'), { playerId: first.id, reason: 'time_runout' });
  assert.deepEqual(srv.store.getMatch(match._id).winner, [first.id, silent.id]);
});
