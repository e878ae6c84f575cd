'use strict';
// The Ludo server owns every turn and every clock: hostile raw socket.io clients against the server's own board.
// A report about someone else's turn steals nothing, one table alone never ends a timed game, a tie is one
// verdict for every table, the end of time is final, and a cut seat learns which token the server moved for it.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const { LudoBoard } = require('../src/games/ludoBoard');

const { settle } = harness;
const newMatch = (srv, n, mode) => harness.newMatch(srv, 'Ludo', mode, n);
const TURBO_TURNS = 30;

/** An honest table's account of the game: the board after every roll and move it was shown, and the turns. */
class Mirror {
  constructor(mode, players) {
    this.mode = mode;
    this.players = players;
    const step = players.length === 2 ? 2 : 1;
    this.sections = new Map(players.map((p, i) => [p, (i * step) % 4]));
    this.board = LudoBoard.forGame(mode, [...this.sections.values()]);
    this.turns = new Map(players.map((p) => [p, 0]));
  }

  legal(p, value) {
    return this.board.legal(this.sections.get(p), value);
  }

  move(p, id, value) {
    return this.board.move(this.sections.get(p), id, value);
  }

  points(p) {
    return this.board.points(this.sections.get(p));
  }

  /** Counts a started turn; false for a Turbo player who has had all its turns (its turn is skipped). */
  started(p) {
    if (this.mode === 'Turbo' && this.turns.get(p) >= TURBO_TURNS) return false;
    this.turns.set(p, this.turns.get(p) + 1);
    return true;
  }

  turboOver() {
    return this.players.every((p) => this.turns.get(p) >= TURBO_TURNS);
  }

  text() {
    return this.players.map((p) => `${p}:${this.board.tokens.get(this.sections.get(p)).join(',')}`).join(';');
  }
}

let echoValue = 100;
/** The server has handled everything `p` sent before this: its own reaction has come back. */
async function echo(p) {
  const value = String(echoValue++);
  p.emit('emoji_sent', { playerId: p.id, value });
  await p.next('Emoji_Reaction', (e) => e.playerId === p.id && e.value === value);
}

async function startGame(players) {
  for (const p of players) p.emit('player_ready');
  const starts = await Promise.all(players.map((p) => p.next('start_match')));
  return players.find((p) => p.id === starts[0].playerId);
}

/** A recovering player whose line comes back `delayMs` after it drops (no random spread). */
async function connectSlowRecovery(url, user, matchId, delayMs) {
  const player = await harness.connectRecovering(url, 'gameserver', user, matchId);
  player.socket.io.reconnectionDelay(delayMs).reconnectionDelayMax(delayMs).randomizationFactor(0);
  return player;
}

function lineBack(p) {
  return new Promise((resolve) => p.socket.io.once('reconnect', () => p.socket.once('connect', resolve)));
}

/**
 * One roll of `actor` and its move as honest tables play it (the highest legal token when there is a choice);
 * resolves to whether it gives another turn.
 */
async function rollAndMove(players, actor, mirror) {
  actor.emit('Dice_Clicked', { playerId: actor.id });
  const rolled = await Promise.all(players.map((p) => p.next('Dice_Clicked', (e) => e.playerId === actor.id)));
  const value = Number(rolled[0].value);
  const legal = mirror.legal(actor.id, value);
  if (legal.length === 0) return false;
  const token = legal[legal.length - 1];
  if (legal.length > 1) {
    actor.emit('MoveToken', { playerId: actor.id, tokenId: String(token) });
    await Promise.all(players.filter((p) => p !== actor).map((p) => p.next('MoveToken', (e) => e.playerId === actor.id)));
  }
  return mirror.move(actor.id, token, value).extraTurn;
}

/**
 * A whole two-player Turbo game of honest tables; before each of `victim`'s turns, `thief` first reports that
 * turn as finished. Resolves to the Game_Finished each player received.
 */
async function playTurbo(players, first, mirror, { thief = null, victim = null } = {}) {
  const byId = new Map(players.map((p) => [p.id, p]));
  const other = (id) => players.find((p) => p.id !== id);
  let current = first;
  mirror.started(first.id);
  for (;;) {
    await new Promise((r) => setTimeout(r, 60)); // within what the server lets a player send a second
    if (current === victim) {
      thief.emit('Turn_Finished2', { playerId: victim.id });
      await echo(thief); // handled before the victim's roll
    }
    let extra = await rollAndMove(players, current, mirror);
    let named = current.id;
    // Every table reports the turn; skipped turns of a player who has had all its turns follow at once.
    for (;;) {
      for (const p of players) p.emit('Turn_Finished2', { playerId: named });
      if (mirror.turboOver()) return Promise.all(players.map((p) => p.next('Game_Finished')));
      const nexts = await Promise.all(players.map((p) => p.next('NextTurn')));
      for (const n of nexts) assert.deepEqual(n, { playerId: named });
      const next = extra ? byId.get(named) : other(named);
      extra = false;
      if (mirror.started(next.id)) {
        current = next;
        break;
      }
      named = next.id;
    }
  }
}

/**
 * A started game of `n` players in `mode` on a fresh server with `options`; `connect(user, matchId)` makes each
 * player's connection (plain ones by default). Resolves to { srv, match, players, first, mirror }.
 */
async function startTable(t, mode, n, options = {}, connect = null) {
  const srv = await startServer({ ludoReactionsPerSecond: 1000, ...options });
  t.after(() => srv.close());
  const { users, match } = await newMatch(srv, n, mode);
  let players;
  if (connect) {
    players = await Promise.all(users.map((u) => connect(srv.url, u, match._id)));
    t.after(() => players.forEach((p) => p.socket.close()));
  } else {
    players = await harness.connectAll(t, srv.url, 'gameserver', users, match._id);
  }
  const first = await startGame(players);
  return { srv, match, players, first, mirror: new Mirror(mode, match.players) };
}

function prizes(srv, matchId) {
  return srv.db.prepare("SELECT userId FROM transactions WHERE matchId = ? AND transactionType = 'prize'").all(matchId);
}

/** Both tables got the same verdict, the one the server pays by and the honest tables' board supports. */
function assertVerdict(srv, match, finished, mirror, reason) {
  for (const f of finished) assert.deepEqual(f, finished[0], 'every table is told the same verdict');
  const v = finished[0];
  const order = v.order.split(',');
  assert.equal(v.reason, reason);
  assert.equal(v.playerId, order[0]);
  assert.deepEqual([...order].sort(), [...match.players].sort(), 'the order names every player once');
  assert.equal(v.board, mirror.text(), 'the final board is the board the honest tables were shown');
  assert.equal(v.points, mirror.mode === 'Classic' ? '' : order.map((p) => mirror.points(p)).join(','));
  assert.deepEqual(srv.store.getMatch(match._id).winner, order, 'the stored order is the verdict');
  assert.deepEqual(prizes(srv, match._id).map((r) => r.userId), [order[0]], 'the winner of the verdict is paid, once');
  return v;
}

test('turn theft: Turn_Finished2 for the victim\'s turn before its roll changes nothing; the victim rolls every turn', async (t) => {
  const { srv, match, players, first, mirror } = await startTable(t, 'Turbo', 2);
  const [thief, victim] = [first, players.find((p) => p !== first)];

  const finished = await playTurbo(players, first, mirror, { thief, victim });
  const rolls = (p) => thief.all('Dice_Clicked').filter((e) => e.playerId === p.id).length;
  assert.equal(rolls(victim), TURBO_TURNS, 'the victim rolled in each of its turns');
  assert.equal(rolls(thief), TURBO_TURNS);
  assert.equal(victim.all('Turn_Timeout').length, 0, 'no turn of the victim ran out');
  assertVerdict(srv, match, finished, mirror, 'time_runout');
});

test('Timer: a leader\'s time_runout while the other\'s line is down for 300 ms does not end the game', async (t) => {
  const slow = (url, u, matchId) => connectSlowRecovery(url, u, matchId, 300);
  const { srv, match, players, first, mirror } = await startTable(t, 'Timer', 2, {}, slow);
  const [leader, cut] = [first, players.find((p) => p !== first)];

  const back = lineBack(cut);
  cut.socket.io.engine.close();
  await new Promise((r) => setTimeout(r, 50));
  leader.emit('Game_Finished', { playerId: leader.id, reason: 'time_runout' });
  await echo(leader);
  assert.equal(cut.socket.connected, false, 'the line was still down when the leader said its time was up');
  await back;
  assert.equal(cut.socket.recovered, true);
  await settle();
  for (const p of players) assert.equal(p.all('Game_Finished').length, 0, 'the game goes on');
  assert.equal(srv.store.getMatch(match._id).status, 'playing');

  // The leader plays a turn; only once the other table's time is up too does the game end, on the board.
  mirror.started(leader.id);
  await rollAndMove(players, leader, mirror);
  for (const p of players) p.emit('Turn_Finished2', { playerId: leader.id });
  await Promise.all(players.map((p) => p.next('NextTurn')));
  cut.emit('Game_Finished', { playerId: cut.id, reason: 'time_runout' });
  const finished = await Promise.all(players.map((p) => p.next('Game_Finished')));
  assertVerdict(srv, match, finished, mirror, 'time_runout');
  assert.equal(finished[0].playerId, leader.id);
});

test('Timer, four players: three tables\' time_runout waits for the fourth while its line is down, and ends the game once it is out', async (t) => {
  const { srv, match, players, mirror } = await startTable(t, 'Timer', 4, { ludoGraceSeconds: 1 });
  const [down, ...rest] = players;
  await new Promise((r) => setTimeout(r, 1100)); // notices of a player leaving wait a second after the start
  down.socket.io.engine.close(); // a plain connection: its line does not come back
  await new Promise((r) => setTimeout(r, 100));
  for (const p of rest) p.emit('Game_Finished', { playerId: p.id, reason: 'time_runout' });
  await Promise.all(rest.map(echo));
  assert.equal(rest[0].all('Game_Finished').length, 0, 'not while a seated player\'s line is down');
  for (const p of rest) assert.deepEqual(await p.next('player_disconnected'), { playerId: down.id });
  const finished = await Promise.all(rest.map((p) => p.next('Game_Finished')));
  const v = assertVerdict(srv, match, finished, mirror, 'time_runout');
  assert.equal(v.order.split(',').pop(), down.id, 'the player who left ranks last');
});

test('ties: both tables get one verdict naming the earlier player of the match, and that one is paid', async (t) => {
  const cases = [
    // Time is up at once: 0 points each; each table names itself, as a table ranking its own seats first would.
    { mode: 'Timer', play: async (players) => {
      for (const p of players) p.emit('Game_Finished', { playerId: p.id, reason: 'time_runout' });
      return Promise.all(players.map((p) => p.next('Game_Finished')));
    } },
    // Both players get the same drawer and play the same way: level on points after thirty turns each.
    { mode: 'Turbo', options: { ludoRandomInt: () => 0 }, play: (players, first, mirror) => playTurbo(players, first, mirror) },
  ];
  for (const c of cases) {
    await t.test(c.mode, async (t2) => {
      const { srv, match, players, first, mirror } = await startTable(t2, c.mode, 2, c.options);
      const finished = await c.play(players, first, mirror);
      const [a, b] = match.players;
      assert.equal(mirror.points(a), mirror.points(b), 'a tie');
      const v = assertVerdict(srv, match, finished, mirror, 'time_runout');
      assert.equal(v.order, `${a},${b}`, 'the tie goes to the earlier player of the match');
    });
  }
});

test('Timer: the end of time is final; a roll without its move counts nothing and a move after the end is refused', async (t) => {
  for (const moveInTime of [true, false]) {
    await t.test(moveInTime ? 'the move before the end counts' : 'the move after the end is refused', async (t2) => {
      const { srv, match, players, first, mirror } = await startTable(t2, 'Timer', 2);
      const other = players.find((p) => p !== first);

      // Every token stands on its start square: any roll leaves a choice.
      first.emit('Dice_Clicked', { playerId: first.id });
      const { value } = await other.next('Dice_Clicked');
      const move = { playerId: first.id, tokenId: '2' };
      if (moveInTime) {
        first.emit('MoveToken', move);
        await other.next('MoveToken');
        mirror.move(first.id, 2, Number(value));
      }
      for (const p of players) p.emit('Game_Finished', { playerId: p.id, reason: 'time_runout' });
      const finished = await Promise.all(players.map((p) => p.next('Game_Finished')));
      first.emit('MoveToken', move);
      first.emit('Dice_Clicked', { playerId: first.id });
      await settle();
      assert.equal(other.all('MoveToken').length, moveInTime ? 1 : 0, 'nothing after the end is relayed');
      assertVerdict(srv, match, finished, mirror, 'time_runout');
      if (moveInTime) assert.equal(finished[0].playerId, first.id, 'its move made it the leader');
    });
  }
});

test('recovery: a cut seat whose MoveToken came too late is told which token the server moved and its board', async (t) => {
  const slow = (url, u, matchId) => connectSlowRecovery(url, u, matchId, 700);
  const { players, first: cut, mirror } = await startTable(t, 'Timer', 2, { ludoTurnLimitSeconds: 0.3 }, slow);
  const other = players.find((p) => p !== cut);

  cut.emit('Dice_Clicked', { playerId: cut.id });
  const { value } = await cut.next('Dice_Clicked');
  // Its table moves token 3 just as its line drops: the MoveToken waits in its socket and arrives after the turn's time.
  const back = lineBack(cut);
  cut.socket.io.engine.close();
  cut.emit('MoveToken', { playerId: cut.id, tokenId: '3' });
  mirror.move(cut.id, 0, Number(value)); // the server's forced token: the most advanced, the lowest id of equals
  const expected = { playerId: cut.id, rolled: 'true', tokenId: '0', board: mirror.text() };
  assert.deepEqual(await other.next('Turn_Timeout'), expected);
  await back;
  assert.deepEqual(await cut.next('Turn_Timeout'), expected, 'the replay tells the cut seat what the server did');
  await echo(cut);
  assert.equal(other.all('MoveToken').length, 0, 'the late move was refused');
  for (const p of players) p.emit('Turn_Finished2', { playerId: cut.id });
  for (const p of players) assert.deepEqual(await p.next('NextTurn'), { playerId: cut.id });
});

test('four players: a seat that leaves during its own turn has that turn ended by the server; the next seat plays', async (t) => {
  const { match, players, first, mirror } = await startTable(t, 'Timer', 4);
  const order = match.players.map((id) => players.find((p) => p.id === id));
  await new Promise((r) => setTimeout(r, 1100)); // notices of a player leaving wait a second after the start

  first.socket.disconnect();
  const rest = players.filter((p) => p !== first);
  for (const p of rest) assert.deepEqual(await p.next('player_disconnected'), { playerId: first.id });
  for (const p of rest) p.emit('Turn_Finished2', { playerId: first.id });
  for (const p of rest) assert.deepEqual(await p.next('NextTurn'), { playerId: first.id });
  const next = order[(order.indexOf(first) + 1) % 4];
  mirror.started(next.id);
  await rollAndMove(rest, next, mirror);
  assert.equal(rest[0].all('Turn_Timeout').length, 0);
});

test('a table that never reports holds the turns up for one wait, not every turn (nor the Timer clock)', async (t) => {
  const waitSeconds = 1.5;
  const { players, first, mirror } = await startTable(t, 'Timer', 2, { ludoTurnWaitSeconds: waitSeconds });
  const [honest, quiet] = [first, players.find((p) => p !== first)];
  const waited = [];
  let current = first;
  for (let i = 0; i < 4; i++) {
    mirror.started(current.id);
    const extra = await rollAndMove(players, current, mirror);
    const reported = Date.now();
    honest.emit('Turn_Finished2', { playerId: current.id }); // the quiet table plays its turns but never reports
    assert.deepEqual(await honest.next('NextTurn'), { playerId: current.id });
    waited.push(Date.now() - reported);
    current = extra ? current : (current === honest ? quiet : honest);
  }
  assert.ok(waited[0] >= waitSeconds * 1000 - 100, `the first turn waited for the quiet table (${waited[0]} ms)`);
  for (const ms of waited.slice(1)) assert.ok(ms < waitSeconds * 1000, `a later turn did not wait for it (${waited.join(', ')} ms)`);
});

test('Turbo: the server skips a player who has had its thirty turns, as every table does, and ends when all have', () => {
  const { LudoMatch } = require('../src/games/ludo');
  const sent = [];
  const nsp = { to: () => ({ emit: (event, payload) => sent.push({ event, payload }) }) };
  const socket = { to: () => ({ emit: () => {} }) };
  const ctx = {
    options: { ludoRandomInt: () => 0 }, contests: new Map([['c', { gameMode: 'Turbo' }]]), log: () => {},
    matches: { finish: () => true },
  };
  // No table is connected, so nothing waits for reports: each settled turn is followed by the next at once.
  const m = new LudoMatch(nsp, ctx, { _id: 'm', players: ['A', 'B'], tableId: 'c' }, new Map());
  try {
    m.begin();
    const first = m.turn.candidates[0];
    const other = first === 'A' ? 'B' : 'A';
    m.referee.turns.set(first, 28);
    m.referee.turns.set(other, TURBO_TURNS);
    const play = () => {
      m.onDice(first, { playerId: first }, socket);
      m.onMove(first, { playerId: first, tokenId: String(m.turn.legal[m.turn.legal.length - 1]) }, socket);
    };
    play();
    assert.deepEqual(sent.filter((e) => e.event === 'NextTurn').map((e) => e.payload.playerId), [first, other], 'the other is skipped');
    assert.deepEqual(m.turn.candidates, [first]);
    play();
    play();
    const [finished] = sent.filter((e) => e.event === 'Game_Finished');
    assert.equal(finished.payload.reason, 'time_runout');
    assert.equal(m.referee.turns.get(first), TURBO_TURNS);
  } finally {
    m.shutdown();
  }
});
