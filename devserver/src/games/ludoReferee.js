'use strict';
// The Ludo server's own account of a game, which makes it the authority rather than a relay: the board (the same
// rules the clients run, ludoBoard.js), the dice it draws for every roll (a cryptographic source, with the odds
// the clients use and no value three times running; Turbo's thirty-value drawer dealt per player), the turns each
// player has started, their missed turns, and the result its board supports. A client's Game_Finished is only
// compared with it.

const crypto = require('node:crypto');
const { LudoBoard } = require('./ludoBoard');
const { TURBO_TURNS, timeUpOrder, byProgress } = require('./ludoRules');

const ODDS = { Standard: [1, 2, 3, 4, 5, 6], PreOpening: [5, 6], NearClosing: [1, 2, 3] };
const MAX_MISSES = 3;

/** The Turbo drawer: each of 1 to 5 `turns / 5` times, shuffled (Fisher-Yates) with `randomInt`. */
function dealDrawer(randomInt, turns = TURBO_TURNS) {
  const values = [];
  for (let v = 1; v <= 5; v++) for (let k = 0; k < turns / 5; k++) values.push(v);
  for (let i = values.length - 1; i > 0; i--) {
    const j = randomInt(i + 1);
    [values[i], values[j]] = [values[j], values[i]];
  }
  return values;
}

/** A roll from `table` that is not the third of a kind after `lastTwo`. */
function drawRoll(table, lastTwo, randomInt) {
  let value = table[randomInt(table.length)];
  if (lastTwo.length === 2 && lastTwo[0] === lastTwo[1]) {
    // Draw again while it repeats; a broken source that keeps repeating still ends (with another value).
    for (let tries = 0; value === lastTwo[0] && tries < 64; tries++) value = table[randomInt(table.length)];
    if (value === lastTwo[0]) value = table.find((v) => v !== lastTwo[0]) ?? value;
  }
  return value;
}

class LudoReferee {
  /**
   * `mode` "Classic" | "Turbo" | "Timer"; `players` in the match's order (every client rotates that order to
   * start with itself, so player k sits k quarters round: two players on opposite corners). `randomInt(n)` gives
   * an integer in [0, n); crypto.randomInt by default.
   */
  constructor(mode, players, randomInt = crypto.randomInt) {
    this.mode = mode;
    this.players = [...players];
    this.randomInt = randomInt;
    const step = players.length === 2 ? 2 : 1;
    this.sections = new Map(players.map((p, i) => [p, (i * step) % 4]));
    this.board = LudoBoard.forGame(mode, [...this.sections.values()]);
    this.rolls = new Map(players.map((p) => [p, []]));
    this.turns = new Map(players.map((p) => [p, 0]));
    this.misses = new Map(players.map((p) => [p, 0]));
    this.drawers = new Map(mode === 'Turbo' ? players.map((p) => [p, dealDrawer(randomInt)]) : []);
  }

  section(p) {
    return this.sections.get(p);
  }

  /** Counts a turn of p; false when p is skipped (a Turbo player who has had its thirty turns: that is no turn). */
  turnStarted(p) {
    if (this.mode === 'Turbo' && this.turns.get(p) >= TURBO_TURNS) return false;
    this.turns.set(p, this.turns.get(p) + 1);
    return true;
  }

  /** The value of p's roll this turn: the next drawer value in Turbo, else a draw with the board's odds. */
  roll(p) {
    const rolls = this.rolls.get(p);
    let value;
    if (this.mode === 'Turbo') {
      const drawer = this.drawers.get(p);
      value = drawer[Math.min(this.turns.get(p), drawer.length) - 1] || drawer[0];
    } else {
      value = drawRoll(ODDS[this.board.odds(this.section(p))], rolls.slice(-2), this.randomInt);
    }
    rolls.push(value);
    return value;
  }

  /** Takes a roll the client chose (a server that lets clients roll); the caller has checked its range. */
  acceptRoll(p, value) {
    this.rolls.get(p).push(value);
    return value;
  }

  legal(p, value) {
    return this.board.legal(this.section(p), value);
  }

  /** Moves p's token; the board's result, { moved: false } when the rules do not allow it (nothing changes). */
  move(p, tokenId, value) {
    return this.board.move(this.section(p), tokenId, value);
  }

  forced(p, legal) {
    return this.board.forced(this.section(p), legal);
  }

  missed(p) {
    this.misses.set(p, this.misses.get(p) + 1);
    return this.misses.get(p);
  }

  points(p) {
    return this.board.points(this.section(p));
  }

  /** Every player's progress for the finishing order: points on this board. */
  progress() {
    return new Map(this.players.map((p) => [p, this.points(p)]));
  }

  /**
   * The result this board supports now, or null while the game goes on: a player with every token home wins; a
   * player with three missed turns is out (the best of the others on points wins); in Turbo, once every player
   * still in the game has started its thirty turns, the end of time. `left`: the players out of the game, in the
   * order they went.
   */
  outcome(left = []) {
    const playing = this.players.filter((p) => !left.includes(p));
    const home = playing.find((p) => this.board.allHome(this.section(p)));
    if (home) return { winner: home, reason: 'won' };
    const out = playing.find((p) => this.misses.get(p) >= MAX_MISSES);
    if (out) {
      const others = playing.filter((p) => p !== out);
      if (others.length) return { winner: byProgress(others, this.players, this.progress())[0], reason: 'misstry', out };
    }
    if (this.mode === 'Turbo' && playing.length && playing.every((p) => this.turns.get(p) >= TURBO_TURNS)) {
      return this.timeUp(left);
    }
    return null;
  }

  endScore(p) {
    return this.points(p) + (this.mode === 'Turbo' ? 5 * Math.max(0, TURBO_TURNS - this.turns.get(p)) : 0);
  }

  /**
   * The end-of-time decision on this board (see timeUpOrder): { winner, reason: "time_runout", order }, the
   * players still in the game above those who left (`left`, in the order they went).
   */
  timeUp(left = []) {
    const players = this.players.map((p) => ({ id: p, points: this.points(p), moves: this.turns.get(p) }));
    const order = timeUpOrder({ mode: this.mode, players, left });
    return { winner: order[0], reason: 'time_runout', order };
  }

  /** Why a client's verdict disagrees with this board ("" when it agrees). */
  disagreement(verdict, left = []) {
    const inGame = (p) => !left.includes(p);
    const section = this.section(verdict.playerId);
    if (section === undefined) return 'names no player of this match';
    if (verdict.reason === 'won' && !this.board.allHome(section)) return `${verdict.playerId} does not have every token home here`;
    if (verdict.reason === 'misstry' && this.misses.get(verdict.playerId) < MAX_MISSES) {
      return `${verdict.playerId} has missed ${this.misses.get(verdict.playerId)} turns here`;
    }
    if (verdict.reason === 'time_runout') {
      const mine = this.timeUp(left).winner;
      // A table that breaks a tie by its own seat order (itself first) is not told it is wrong: the verdict this
      // server sends settles it for every table.
      const tied = inGame(verdict.playerId) && this.endScore(verdict.playerId) === this.endScore(mine);
      if (mine !== verdict.playerId && !tied) return `the end of time here goes to ${mine}`;
    }
    return '';
  }

  /**
   * The players whose tokens stand elsewhere on a client's board ("id:i0,i1,i2,i3;..."), [] when it matches
   * this one; null when the text is not such a board.
   */
  boardDifferences(text) {
    if (typeof text !== 'string' || text.length > 1024) return null;
    const differ = [];
    for (const part of text.split(';')) {
      const [id, list] = part.split(':');
      const section = this.section(id);
      const positions = String(list || '').split(',').map(Number);
      if (section === undefined || positions.length !== 4 || positions.some((n) => !Number.isInteger(n))) return null;
      if (positions.some((n, token) => n !== this.board.index(section, token))) differ.push(id);
    }
    return differ;
  }

  /** The board as Game_Finished and Turn_Timeout carry it: "id:i0,i1,i2,i3;..." in the match's player order. */
  boardText() {
    return this.players.map((p) => `${p}:${this.board.tokens.get(this.section(p)).join(',')}`).join(';');
  }

  describe() {
    return this.players.map((p) => `${p}:${JSON.stringify(this.board.tokens.get(this.section(p)))}`).join(' ');
  }
}

module.exports = { LudoReferee, dealDrawer, drawRoll, ODDS };
