'use strict';
// The Ludo server as the authority: its dice (odds, no value three times running, the Turbo drawer), its board
// refusing what is illegal, and a scripted cheating client (a raw socket.io client) getting nothing it should not.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const { drawRoll, dealDrawer, ODDS } = require('../src/games/ludoReferee');

const { settle } = harness;

/** A small seeded generator (mulberry32): the same draws on every run, so the odds check is not flaky. */
function seeded(seed) {
  let a = seed >>> 0;
  return (n) => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return Math.floor((((t ^ (t >>> 14)) >>> 0) / 4294967296) * n);
  };
}

/** randomInt that returns `script` in order, then 0. */
function scripted(script) {
  const queue = [...script];
  return () => (queue.length ? queue.shift() : 0);
}

test('dice: the odds tables, and never one value three times running', () => {
  const randomInt = seeded(20261224);
  for (const [name, table] of Object.entries(ODDS)) {
    const counts = new Map(table.map((v) => [v, 0]));
    const rolls = [];
    const n = 60000;
    for (let i = 0; i < n; i++) {
      const v = drawRoll(table, rolls.slice(-2), randomInt);
      rolls.push(v);
      assert.ok(counts.has(v), `${name}: ${v} is not in its table`);
      counts.set(v, counts.get(v) + 1);
    }
    for (let i = 2; i < n; i++) assert.ok(!(rolls[i] === rolls[i - 1] && rolls[i] === rolls[i - 2]), `${name}: three ${rolls[i]}s`);
    // The rule against a third equal value tilts the shares a little; each stays near 1 / table size.
    for (const [v, c] of counts) {
      const share = c / n;
      assert.ok(Math.abs(share - 1 / table.length) < 0.03, `${name}: ${v} came ${(share * 100).toFixed(1)} %`);
    }
  }
  assert.equal(drawRoll([5, 6], [6, 6], scripted([1, 1, 0])), 5, 'after 6, 6 from the base the third roll is a 5');
});

test('dice: the Turbo drawer holds six each of 1 to 5, shuffled', () => {
  const drawer = dealDrawer(seeded(7));
  assert.equal(drawer.length, 30);
  assert.deepEqual([...drawer].sort(), [1, 2, 3, 4, 5].flatMap((v) => Array(6).fill(v)));
  assert.notDeepEqual(drawer, [...drawer].sort(), 'shuffled');
});

async function start(t, srv, mode) {
  const { users, match } = await harness.newMatch(srv, 'Ludo', mode, 2);
  const players = await harness.connectAll(t, srv.url, 'gameserver', users, match._id);
  for (const p of players) p.emit('player_ready');
  const starts = await Promise.all(players.map((p) => p.next('start_match')));
  for (const s of starts) assert.equal(s.serverDice, true, 'the server says it draws the dice');
  const first = players.find((p) => p.id === starts[0].playerId);
  return { match, first, other: players.find((p) => p !== first), players };
}

async function finishTurn(players, actor) {
  for (const p of players) p.emit('Turn_Finished2', { playerId: actor.id });
  await Promise.all(players.map((p) => p.next('NextTurn')));
}

test('cheating client: its own dice values, an out-of-turn roll, an illegal move and a forged win are refused', async (t) => {
  // The server's dice: a 6 from the base, a 6, then a 5 (PreOpening entry 1, then Standard entries 5 and 4).
  const srv = await startServer({ ludoRandomInt: scripted([1, 5, 4]) });
  t.after(() => srv.close());
  const { match, first: cheater, other: honest, players } = await start(t, srv, 'Classic');

  honest.emit('Dice_Clicked', { playerId: honest.id, value: '6' }); // not its turn
  cheater.emit('Dice_Clicked', { playerId: cheater.id, value: '3' }); // its own value: ignored
  for (const p of players) assert.deepEqual(await p.next('Dice_Clicked'), { playerId: cheater.id, value: '6' });
  cheater.emit('MoveToken', { playerId: cheater.id, tokenId: '0' });
  assert.deepEqual(await honest.next('MoveToken'), { playerId: cheater.id, tokenId: '0' });
  await finishTurn(players, cheater); // a 6: the same player again

  cheater.emit('Dice_Clicked', { playerId: cheater.id });
  for (const p of players) assert.deepEqual(await p.next('Dice_Clicked'), { playerId: cheater.id, value: '6' });
  cheater.emit('MoveToken', { playerId: cheater.id, tokenId: '1' });
  await honest.next('MoveToken', (e) => e.tokenId === '1');
  await finishTurn(players, cheater);

  cheater.emit('Dice_Clicked', { playerId: cheater.id, value: '6' });
  for (const p of players) assert.deepEqual(await p.next('Dice_Clicked'), { playerId: cheater.id, value: '5' });
  cheater.emit('MoveToken', { playerId: cheater.id, tokenId: '2' }); // still in its base: cannot move a 5
  cheater.emit('Game_Finished', { playerId: cheater.id, reason: 'won' }); // a forged win
  await settle();
  assert.equal(honest.all('MoveToken').length, 2, 'the illegal move was not relayed');
  cheater.emit('MoveToken', { playerId: cheater.id, tokenId: '0' });
  assert.deepEqual(await honest.next('MoveToken'), { playerId: cheater.id, tokenId: '0' });
  await finishTurn(players, cheater);
  await settle();
  assert.equal(srv.store.getMatch(match._id).status, 'playing', 'one client\'s verdict decides nothing');
  assert.equal(honest.all('Game_Finished').length, 0);
  assert.deepEqual(honest.all('Dice_Clicked').map((e) => e.value), ['6', '6', '5']);
});

test('cheating client: a forged win and then silence is timed out, not paid; the player who stayed wins', async (t) => {
  const srv = await startServer({ ludoTurnLimitSeconds: 0.2, ludoTurnWaitSeconds: 0.2 });
  t.after(() => srv.close());
  const { match, first: cheater, other: honest } = await start(t, srv, 'Classic');
  await new Promise((r) => setTimeout(r, 1500));
  cheater.emit('Game_Finished', { playerId: cheater.id, reason: 'won' });
  // The honest client rolls nothing either (so every turn times out) but reports each turn as it ends.
  let turn = cheater.id;
  const over = honest.next('Game_Finished');
  const reporting = (async () => {
    for (let i = 0; i < 10; i++) {
      const e = await Promise.race([honest.next('Turn_Timeout'), over.then(() => null)]);
      if (!e) return;
      honest.emit('Turn_Finished2', { playerId: turn });
      const n = await Promise.race([honest.next('NextTurn'), over.then(() => null)]);
      if (!n) return;
      turn = turn === cheater.id ? honest.id : cheater.id;
    }
  })();
  assert.deepEqual(await over, {
    playerId: honest.id, reason: 'misstry', order: `${honest.id},${cheater.id}`, points: '',
    board: match.players.map((p) => `${p}:0,0,0,0`).join(';'),
  });
  await reporting;
  const stored = srv.store.getMatch(match._id);
  assert.deepEqual(stored.winner, [honest.id, cheater.id]);
});

test('Turbo: the server deals each player its drawer and rolls from it; a 6 is never rolled', async (t) => {
  const srv = await startServer({});
  t.after(() => srv.close());
  const { users, match } = await harness.newMatch(srv, 'Ludo', 'Turbo', 2);
  const players = await harness.connectAll(t, srv.url, 'gameserver', users, match._id);
  for (const p of players) p.emit('player_ready');
  const drawers = await Promise.all(players.map((p) => p.next('Dice_Drawer')));
  drawers.forEach((d, i) => assert.equal(d.playerId, players[i].id, 'each player gets its own drawer only'));
  const starts = await Promise.all(players.map((p) => p.next('start_match')));
  const first = players.find((p) => p.id === starts[0].playerId);
  const drawer = drawers[players.indexOf(first)].values.split(',');
  first.emit('Dice_Clicked', { playerId: first.id, value: '6' });
  const rolled = await first.next('Dice_Clicked');
  assert.equal(rolled.value, drawer[0], 'the first roll is the first drawer value');
  assert.ok(Number(rolled.value) <= 5);
});

test('cross-check: a client\'s board is compared token by token with the server\'s', () => {
  const { LudoReferee } = require('../src/games/ludoReferee');
  const referee = new LudoReferee('Classic', ['A', 'B'], scripted([1]));
  assert.deepEqual(referee.boardDifferences('A:0,0,0,0;B:0,0,0,0'), []);
  assert.deepEqual(referee.boardDifferences('B:0,0,0,0;A:1,0,0,0'), ['A']);
  for (const junk of [undefined, 7, '', 'A:0,0,0', 'C:0,0,0,0', 'A:x,0,0,0', 'A'.repeat(2000)]) {
    assert.equal(referee.boardDifferences(junk), null, String(junk).slice(0, 20));
  }
});

test('Turbo: a player skipped after its thirty turns has no turn counted, so no bonus goes negative', () => {
  const { LudoReferee } = require('../src/games/ludoReferee');
  const referee = new LudoReferee('Turbo', ['A', 'B'], scripted([]));
  for (let i = 0; i < 32; i++) referee.turnStarted('A'); // two skips after its thirty
  for (let i = 0; i < 30; i++) referee.turnStarted('B');
  assert.equal(referee.turns.get('A'), 30);
  referee.board.place(0, 0, 3); // A one point ahead on an otherwise equal board
  assert.deepEqual(referee.outcome([]), { winner: 'A', reason: 'time_runout', order: ['A', 'B'] });
});
