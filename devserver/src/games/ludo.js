'use strict';
/*
 * Ludo game server on the namespace "/gameserver". It keeps its own board, draws the dice and decides the
 * result (ludoReferee.js); the clients run the same rules to show every move at once. With ludoRelayOnly it only
 * relays each player's actions, releases each next turn and turns the clients' verdicts into one result, as a
 * plain game server would (the members and rules marked "own board" below are then absent).
 *
 * Handshake: query playerId and matchId, CONNECT auth { token }. The token must belong to playerId (checked by
 * the server's auth middleware) and playerId must be a player of the match, which must still be playing and be
 * a Ludo match; otherwise the connection is refused with a CONNECT_ERROR. A player who has already lost this
 * game (left, gave up, or stayed away past the grace) is refused too. A second connection of the same player
 * replaces the first.
 *
 * Every payload is one JSON object whose members are text; numbers are decimal text ("6", "2").
 *
 * Client to server:
 *   player_ready     null                               once the table waits; start_match follows when all are ready
 *   Match_Cancelled  null                               the client gave up waiting for start_match: before the
 *                                                       start the match is called off, after it the sender loses
 *   Dice_Clicked     { playerId, value: "1".."6" }       the roller's own id; one roll per turn
 *   MoveToken        { playerId, tokenId: "0".."3" }     the mover's own id, after its roll
 *   Turn_Missed      { playerId }                       the player's own id, after its roll
 *   Turn_Finished2   { playerId }                       the player whose turn ended; sent by every client once it
 *                                                       has shown that turn. Own board: only a report, counted for
 *                                                       the turn this server has settled; it never ends a turn
 *   Game_Finished    { playerId, reason }               reason "won" | "misstry" | "time_runout" (a verdict)
 *   emoji_sent       { playerId, value: "0".."999" }     the sender's own id
 *
 * Server to client:
 *   start_match          { playerId, settlesTimeouts: "true" }
 *                                               to all, once: the player who moves first; settlesTimeouts says
 *                                               that this server settles a silent seat's turn (Turn_Timeout)
 *   Dice_Clicked         { playerId, value }    to the others
 *   MoveToken            { playerId, tokenId }  to the others
 *   Turn_Missed          { playerId }           to the others
 *   Emoji_Reaction       { playerId, value }    to all, the sender included
 *   NextTurn             { playerId }           to all: the player whose turn ended; sent once every connected
 *                                               client has reported Turn_Finished2 for that turn (so no
 *                                               client's move animation is overtaken), or after
 *                                               ludoTurnWaitSeconds (10) if a client never reports; a client
 *                                               that once let that wait run out is not waited for again. Own board:
 *                                               only for a turn this server has settled (its roll and move
 *                                               applied here, or settled on its clock), the wait counted from
 *                                               the first report (ludoTurnLimitSeconds from the settling when
 *                                               no table reports)
 *   Turn_Timeout         { playerId, rolled }   to all, the seat's own client included: the turn's time ran out
 *                                               on this server (ludoTurnLimitSeconds (22) to roll, as long again
 *                                               to move). playerId is the roller, "" when nobody rolled (the
 *                                               seat whose turn it is on every board); rolled "false": the turn
 *                                               ends without a roll, "true": the forced token moves. Either way
 *                                               one missed turn counts on the seat, and whatever that seat sends
 *                                               for the turn afterwards is refused.
 *                       own board: + { tokenId, board }
 *                                               tokenId the token this server moved ("" when none), board this
 *                                               server's board after the turn (as in Game_Finished): the seat's
 *                                               own table, which may have moved another token while its
 *                                               MoveToken was lost or late, lays its board out as this one
 *   player_disconnected  { playerId }           to all: that player is out of the game (left, or away longer
 *                                               than ludoGraceSeconds (the recovery window, 60)); sent no earlier than one second
 *                                               after start_match, so the tables are listening
 *   Game_Finished        { playerId, reason }   to all, exactly once: the winner, and "won" | "misstry" |
 *                                               "time_runout" | "player_left"
 *                       own board: + { order, points, board }
 *                                               the verdict the prize follows: order "id1,id2,..." every player
 *                                               of the match, winner first (the tie rule applied, see
 *                                               ludoRules.timeUpOrder); points "63,66,..." each player's board
 *                                               points in the order of `order` ("" in Classic); board
 *                                               "id1:p,p,p,p;id2:p,p,p,p" each player's four token positions at
 *                                               the end, in the match's player order (0 base, 1-51 the ring from
 *                                               the player's start square, 52-56 the home column, 57 home)
 *   match_called_off     { matchId, reason: "player_absent", players, absent, refunded: "true" }
 *                                               to every connected player, instead of start_match, when the
 *                                               match is called off (see table.js); a player connecting to a
 *                                               called-off match gets it right after its CONNECT
 *
 * Rules of this server:
 * - The first player is drawn at random among the connected players when everyone is ready. A match whose
 *   players have not all sent player_ready within ludoStartTimeoutSeconds (30) of its forming, or one of whose
 *   players leaves before the start, is called off: nothing is played and every fee is refunded.
 * - Turns: after NextTurn naming X, the next actor is X (an extra turn) or the next player in the game after X
 *   (own board: this server knows which); the first of them to roll holds the turn. Actions of anyone else, a
 *   second roll, a move before the roll, and malformed payloads are ignored and logged.
 * - Own board: this server owns every turn boundary. A turn ends when its roll and move are applied here (a roll
 *   with no legal token or with one ends it at once, a roll with a choice at the MoveToken), when this server's
 *   clock settles it (Turn_Timeout), when its player is out of the game, or at once for a Turbo player who has
 *   had its thirty turns. A Turn_Finished2 sent before that, or naming a player whose turn it is not, changes
 *   nothing and is logged.
 * - The game ends on this board: a player with every token home, a player's third missed turn, the Turbo turns
 *   used up, the Timer clock (TIMER_SECONDS plus TIMER_SLACK_MS after start_match), or one player left. The Timer
 *   game ends earlier only once every player still in the game, one whose line is down included, has sent a
 *   "time_runout" verdict. At the end of time the board as it stands is final: a turn that has had its roll but
 *   not its move counts no move, and a roll or move that arrives after the end is refused (the game is over).
 *   Other verdicts are compared with this board and logged when they differ.
 * - Without its own board, the game ends when every connected client has sent a verdict (or, once one has, when
 *   nothing else happens for ludoVerdictWaitSeconds (20)); one client alone cannot end a game the others keep
 *   playing. Verdicts that differ only by who wins a tie on time are settled by the match's player order.
 * - Ties: equal scores at the end of time go to the player earlier in the match's player order (every table
 *   knows that list, whatever its own seat order); the cases in tests/data/ludo_rule_cases.json ("ties").
 * - Who decides a silent seat's turn: this server. A seat whose line is down (or that simply does nothing) keeps
 *   its seat for the grace, but its turn does not wait for it: when the turn's time runs out here, Turn_Timeout
 *   settles it for every client, and the seat's late roll or move is refused. Its own client, once its line is
 *   back, gets the Turn_Timeout in the replay of what it missed and applies it like everyone else.
 * - A recovered connection (socket.io connection state recovery) is the same seat: no new join, no new grace.
 * - A seat that left ranks below every seat still in the game, whatever the verdicts say.
 * - Leaving on purpose loses at once; a lost connection loses after the grace. With one player left, that
 *   player wins. The finishing order (winner first) is stored as the match's winner list, which also credits
 *   the prize, once.
 */
const crypto = require('node:crypto');
const rules = require('./ludoRules');
const { LudoReferee } = require('./ludoReferee');
const { textMember, intMember, optionMs, timer } = require('./common');
const { Table, serveTables } = require('./table');

// The tables subscribe to the turn events one frame after start_match; notices wait this long after it.
const LATE_NOTICE_MS = 1000;
// The Timer mode's game clock: 300 s for two players, 420 s for four; the server allows a little for the start.
const TIMER_SECONDS = { 2: 300, 4: 420 };
const TIMER_SLACK_MS = 5000;

/** One match being played: its seats (see Table), its turn and its verdicts. phase: waiting -> playing -> finished. */
class LudoMatch extends Table {
  constructor(nsp, ctx, match, registry) {
    const o = ctx.options || {};
    super(nsp, ctx, match, registry, {
      room: `ludo:${match._id}`,
      // A lost line keeps its seat as long as socket.io may recover it.
      graceMs: optionMs(o, 'ludoGraceSeconds', o.recoverySeconds > 0 ? o.recoverySeconds : 10),
      startMs: optionMs(o, 'ludoStartTimeoutSeconds', 30),
    });
    this.turnWaitMs = optionMs(o, 'ludoTurnWaitSeconds', 10);
    this.verdictWaitMs = optionMs(o, 'ludoVerdictWaitSeconds', 20);
    this.turnLimitMs = optionMs(o, 'ludoTurnLimitSeconds', 22);
    const contest = ctx.contests && ctx.contests.get(match.tableId);
    this.mode = rules.MODES.has(contest && contest.gameMode) ? contest.gameMode : 'Classic';
    // The authority: this server's own board, dice and result (ludoRelayOnly: relay as a plain game server would).
    this.referee = o.ludoRelayOnly ? null : new LudoReferee(this.mode, this.players, o.ludoRandomInt);
    this.clockTimer = null;
    this.deadline = null;
    this.announced = new Set();
    this.progress = new Map(); // userId -> pips rolled
    this.verdicts = new Map(); // userId -> [{ reason, playerId }] in the order sent
    this.owed = new Map(); // userId -> names of turns that moved on without that client's report
    this.syncedFrom = new Map(); // userId -> first turn its reports are waited for
    this.unwaited = new Set(); // tables that once let the wait for their report run out: not waited for again
    this.turn = null;
    this.announceAt = 0;
    this.lastActivity = Date.now();
    this.turnTimer = null;
    this.verdictTimer = null;
    this.noticeTimer = null;
  }

  connectedInGame() {
    return this.remaining().filter((p) => this.sockets.has(p));
  }

  events() {
    return {
      player_ready: (u) => this.onReady(u),
      Match_Cancelled: (u) => this.onCancelled(u),
      Dice_Clicked: (u, p, s) => this.onDice(u, p, s),
      MoveToken: (u, p, s) => this.onMove(u, p, s),
      Turn_Missed: (u, p, s) => this.onMissed(u, p, s),
      Turn_Finished2: (u, p) => this.onTurnFinished(u, p),
      Game_Finished: (u, p) => this.onVerdict(u, p),
      emoji_sent: (u, p) => this.onEmoji(u, p),
    };
  }

  // A reaction a second per player (ludoReactionsPerSecond); everything else at the table's default rate.
  rateFor(event) {
    if (event !== 'emoji_sent') return super.rateFor(event);
    const n = Number((this.ctx.options || {}).ludoReactionsPerSecond);
    const perSecond = Number.isFinite(n) && n > 0 ? n : 1;
    return { perSecond, burst: Math.max(1, Math.floor(perSecond)) };
  }

  seated(userId) {
    // A client that comes back mid-turn may never report this turn: wait for its reports from the next one.
    this.syncedFrom.set(userId, this.turn ? this.turn.seq + 1 : 0);
    this.owed.delete(userId);
  }

  // Nobody waits for a client that is not there.
  lineLost() {
    this.checkTurnComplete();
    this.checkVerdicts();
  }

  gameTimers() {
    return [this.turnTimer, this.verdictTimer, this.noticeTimer, this.deadline, this.clockTimer];
  }

  // --- start ---------------------------------------------------------------------------------------------

  // Sent by a table that saw no start_match within its wait: that client has left for the lobby, and a seat
  // nobody plays would hold every turn up, so it is out whether or not the game has started meanwhile.
  onCancelled(userId) {
    if (this.finished) return;
    this.eliminate(userId, 'gave up waiting for the start');
  }

  begin() {
    this.phase = 'playing';
    const rest = this.remaining();
    const connected = rest.filter((p) => this.sockets.has(p));
    const pool = connected.length ? connected : rest;
    const first = pool[crypto.randomInt(pool.length)];
    this.turn = this.newTurn(0, [first]);
    this.announceAt = Date.now() + LATE_NOTICE_MS;
    this.lastActivity = Date.now();
    if (this.referee) {
      // Each player's Turbo drawer goes to that player only, before the start, so its table shows what it rolls.
      for (const [p, values] of this.referee.drawers) this.toPlayer(p, 'Dice_Drawer', { playerId: p, values: values.join(',') });
      this.referee.turnStarted(first); // nobody has had a turn yet: never a skip
      if (this.mode === 'Timer') {
        const seconds = TIMER_SECONDS[this.players.length] || TIMER_SECONDS[2];
        this.clockTimer = timer(seconds * 1000 + TIMER_SLACK_MS, () => this.onClockOver());
      }
      this.toAll('start_match', { playerId: first, settlesTimeouts: 'true', serverDice: true });
    } else {
      this.toAll('start_match', { playerId: first, settlesTimeouts: 'true' });
    }
    this.armDeadline(this.turn);
    this.log(`started; ${first} moves first`);
    if (this.left.length) this.announce();
  }

  // --- turns ---------------------------------------------------------------------------------------------

  newTurn(seq, candidates) {
    return {
      seq, candidates, actor: null, rolled: false, moved: false, missed: false, timedOut: false, named: null,
      reporters: new Set(), value: 0, legal: [], extra: false, token: null,
    };
  }

  // The turn's clock on this server: the roll, then the move, each within turnLimitMs.
  armDeadline(t) {
    clearTimeout(this.deadline);
    this.deadline = timer(this.turnLimitMs, () => this.onDeadline(t));
  }

  onDeadline(t) {
    this.deadline = null;
    if (this.finished || this.turn !== t || t.named !== null || t.moved) return;
    const rolled = t.rolled;
    t.timedOut = true;
    t.rolled = true;
    t.moved = true;
    t.missed = true;
    this.lastActivity = Date.now();
    const who = t.actor || t.candidates.join(' or ');
    this.log(`${who} ran out of time ${rolled ? 'to move' : 'to roll'}; the turn is settled here`);
    if (!this.referee) {
      this.toAll('Turn_Timeout', { playerId: t.actor || '', rolled: String(rolled) });
      return;
    }
    const actor = t.actor || t.candidates[0];
    this.referee.missed(actor);
    if (rolled && t.legal.length > 1) {
      t.token = this.referee.forced(actor, t.legal);
      t.extra = this.referee.move(actor, t.token, t.value).extraTurn;
    }
    // Which token moved and the board after it: a table that moved another token meanwhile (its own MoveToken
    // lost with its line, or refused as late) lays its board out as this one.
    const tokenId = t.token === null ? '' : String(t.token);
    this.toAll('Turn_Timeout', { playerId: t.actor || '', rolled: String(rolled), tokenId, board: this.referee.boardText() });
    this.settled(t);
  }

  /**
   * With this server's board, the turn is over once its roll and move are applied here (or it was settled on
   * this server's clock): only then does it wait for the tables' Turn_Finished2, which say that each has shown
   * it, before NextTurn. Nobody reporting at all holds it no longer than a turn's time limit.
   */
  settled(t) {
    t.rolled = true;
    t.moved = true;
    t.named = t.actor || t.candidates[0];
    t.actor = t.named;
    clearTimeout(this.deadline);
    this.deadline = null;
    clearTimeout(this.turnTimer);
    this.turnTimer = timer(this.turnLimitMs, () => this.onTurnWaitOver(t));
    this.checkTurnComplete();
  }

  playing(userId) {
    return this.phase === 'playing' && this.inGame(userId);
  }

  relay(socket, event, payload) {
    this.lastActivity = Date.now();
    socket.to(this.room).emit(event, payload);
  }

  onDice(userId, payload, socket) {
    if (!this.playing(userId)) return this.ignore(userId, 'Dice_Clicked', payload, 'no game in play');
    if (textMember(payload, 'playerId') !== userId) return this.ignore(userId, 'Dice_Clicked', payload, 'malformed or not its own');
    // With its own dice this server ignores any value a client sends; otherwise Turbo's dice shows 1 to 5.
    const value = this.referee ? 0 : intMember(payload, 'value', 1, rules.highestRoll(this.mode));
    if (value === null) return this.ignore(userId, 'Dice_Clicked', payload, `out of range for ${this.mode}`);
    const t = this.turn;
    if (t.rolled || t.named !== null) return this.ignore(userId, 'Dice_Clicked', payload, 'this turn has had its roll');
    if (t.actor === null ? !t.candidates.includes(userId) : t.actor !== userId) {
      return this.ignore(userId, 'Dice_Clicked', payload, 'not their turn');
    }
    t.actor = userId;
    t.rolled = true;
    if (!this.referee) {
      this.progress.set(userId, (this.progress.get(userId) || 0) + value);
      this.relay(socket, 'Dice_Clicked', { playerId: userId, value: String(value) });
      this.armDeadline(t);
      return;
    }
    t.value = this.referee.roll(userId);
    t.legal = this.referee.legal(userId, t.value);
    this.lastActivity = Date.now();
    this.toAll('Dice_Clicked', { playerId: userId, value: String(t.value) });
    if (t.legal.length > 1) {
      this.armDeadline(t);
      return;
    }
    // No token, or one: every client settles that itself and nothing more is sent for the move.
    if (t.legal.length === 1) {
      t.token = t.legal[0];
      t.extra = this.referee.move(userId, t.token, t.value).extraTurn;
    }
    this.settled(t);
  }

  onMove(userId, payload, socket) {
    if (!this.playing(userId)) return this.ignore(userId, 'MoveToken', payload, 'no game in play');
    const tokenId = intMember(payload, 'tokenId', 0, 3);
    if (tokenId === null || textMember(payload, 'playerId') !== userId) {
      return this.ignore(userId, 'MoveToken', payload, 'malformed or not its own');
    }
    const t = this.turn;
    if (t.actor !== userId || !t.rolled) return this.ignore(userId, 'MoveToken', payload, 'not their turn, or no roll yet');
    if (t.timedOut) return this.ignore(userId, 'MoveToken', payload, 'too late: the turn was settled on time');
    if (t.moved) return this.ignore(userId, 'MoveToken', payload, 'this turn has had its move');
    if (this.referee) {
      if (!t.legal.includes(tokenId)) return this.ignore(userId, 'MoveToken', payload, `token ${tokenId} cannot move ${t.value}`);
      t.token = tokenId;
      t.extra = this.referee.move(userId, tokenId, t.value).extraTurn;
    }
    t.moved = true;
    clearTimeout(this.deadline);
    this.relay(socket, 'MoveToken', { playerId: userId, tokenId: String(tokenId) });
    if (this.referee) this.settled(t);
  }

  onMissed(userId, payload, socket) {
    if (!this.playing(userId)) return this.ignore(userId, 'Turn_Missed', payload, 'no game in play');
    if (textMember(payload, 'playerId') !== userId) return this.ignore(userId, 'Turn_Missed', payload, 'malformed or not its own');
    const t = this.turn;
    if (t.actor !== userId || !t.rolled) return this.ignore(userId, 'Turn_Missed', payload, 'not their turn');
    if (t.missed) return this.ignore(userId, 'Turn_Missed', payload, 'already counted this turn');
    t.missed = true;
    if (this.referee) this.referee.missed(userId);
    this.relay(socket, 'Turn_Missed', { playerId: userId });
  }

  onTurnFinished(userId, payload) {
    if (!this.playing(userId)) return this.ignore(userId, 'Turn_Finished2', payload, 'no game in play');
    const named = textMember(payload, 'playerId');
    if (!named || !this.players.includes(named)) return this.ignore(userId, 'Turn_Finished2', payload, 'malformed');
    const owed = this.owed.get(userId);
    if (owed && owed.length) {
      // The turn this client is reporting already moved on without it; a report naming another player
      // means it never reports that turn at all, so stop waiting for it.
      const late = owed.shift();
      if (late === named) return this.log(`late Turn_Finished2 from ${userId} for ${named}'s earlier turn`);
      owed.length = 0;
    }
    const t = this.turn;
    this.lastActivity = Date.now();
    if (this.referee) {
      // A report is one table's word that it has shown a turn this server has already settled; it never ends,
      // shortens or blocks a turn.
      if (!t.moved) {
        const whose = t.actor || t.candidates.join(' or ');
        return this.ignore(userId, 'Turn_Finished2', payload, `${whose}'s turn is not over here (no roll and move applied yet)`);
      }
      if (named !== t.named) return this.ignore(userId, 'Turn_Finished2', payload, `this turn is ${t.named}'s`);
      if (t.reporters.has(userId)) return this.ignore(userId, 'Turn_Finished2', payload, 'already reported');
      if (t.reporters.size === 0) {
        // The first table has shown the turn: the others get the usual wait from now.
        clearTimeout(this.turnTimer);
        this.turnTimer = timer(this.turnWaitMs, () => this.onTurnWaitOver(t));
      }
      t.reporters.add(userId);
      this.checkTurnComplete();
      return;
    }
    if (t.named === null) {
      const ok = t.actor !== null ? named === t.actor : t.candidates.includes(named);
      if (!ok) return this.ignore(userId, 'Turn_Finished2', payload, 'names a player whose turn it is not');
      t.named = named;
      if (t.actor === null) t.actor = named;
      clearTimeout(this.deadline);
      this.turnTimer = timer(this.turnWaitMs, () => this.onTurnWaitOver(t));
    } else if (named !== t.named) {
      return this.ignore(userId, 'Turn_Finished2', payload, `this turn is ${t.named}'s`);
    }
    if (t.reporters.has(userId)) return this.ignore(userId, 'Turn_Finished2', payload, 'already reported');
    t.reporters.add(userId);
    this.checkTurnComplete();
  }

  waitedFor(t) {
    return this.connectedInGame().filter((p) => (this.syncedFrom.get(p) || 0) <= t.seq && !this.unwaited.has(p));
  }

  checkTurnComplete() {
    const t = this.turn;
    if (!t || t.named === null || this.finished) return;
    if (this.waitedFor(t).every((p) => t.reporters.has(p))) this.advance();
  }

  onTurnWaitOver(t) {
    if (this.finished || this.turn !== t) return;
    const missing = this.waitedFor(t).filter((p) => !t.reporters.has(p));
    // A table that keeps quiet would otherwise hold every turn (and the Timer clock) for the whole wait; its
    // reports still count when they come, and its own table queues the next turn behind what it still shows.
    for (const p of missing) this.unwaited.add(p);
    this.log(`no Turn_Finished2 from ${missing.join(', ')} for ${t.named}'s turn; moving on, and not waiting for them again`);
    this.advance();
  }

  advance() {
    const t = this.turn;
    clearTimeout(this.turnTimer);
    // A seat whose line is down reports this turn late, once it has had the replay: remember that it owes it.
    const owing = this.remaining().filter((p) => (this.syncedFrom.get(p) || 0) <= t.seq);
    for (const p of owing) {
      if (t.reporters.has(p)) continue;
      if (!this.owed.has(p)) this.owed.set(p, []);
      this.owed.get(p).push(t.named);
    }
    if (this.referee) {
      // The result comes from this board, once every client has shown the turn that decided it.
      const outcome = this.referee.outcome(this.left);
      if (outcome) {
        this.finish(outcome.winner, outcome.reason, outcome.out ? [outcome.out] : []);
        return;
      }
    }
    this.toAll('NextTurn', { playerId: t.named });
    const inGame = (p) => this.inGame(p);
    if (!this.referee) {
      const candidates = inGame(t.named) ? [t.named] : [];
      const next = rules.nextInGame(this.players, t.named, inGame);
      if (next && !candidates.includes(next)) candidates.push(next);
      this.turn = this.newTurn(t.seq + 1, candidates);
      this.armDeadline(this.turn);
      return;
    }
    // This server knows who plays next: the same player after a 6, a capture or a token home.
    const next = t.extra && inGame(t.named) ? t.named : rules.nextInGame(this.players, t.named, inGame);
    this.turn = this.newTurn(t.seq + 1, next ? [next] : []);
    if (!next) return;
    if (this.referee.turnStarted(next)) {
      this.armDeadline(this.turn);
      return;
    }
    // A Turbo player who has had its thirty turns is skipped: every table ends that turn at once, and so does this one.
    this.log(`${next} has had its ${rules.TURBO_TURNS} turns; its turn is skipped`);
    this.settled(this.turn);
  }

  // --- verdicts and the end ------------------------------------------------------------------------------

  onVerdict(userId, payload) {
    if (!this.playing(userId)) return this.ignore(userId, 'Game_Finished', payload, 'no game in play');
    const reason = textMember(payload, 'reason');
    const named = textMember(payload, 'playerId');
    if (!rules.REASONS.has(reason) || !this.players.includes(named)) {
      return this.ignore(userId, 'Game_Finished', payload, 'malformed');
    }
    const list = this.verdicts.get(userId) || [];
    if (!list.some((v) => v.reason === reason && v.playerId === named)) list.push({ reason, playerId: named });
    this.verdicts.set(userId, list);
    if (this.referee) return this.crossCheck(userId, { reason, playerId: named }, payload.board);
    if (!this.verdictTimer) this.armVerdictTimer(this.verdictWaitMs);
    this.checkVerdicts();
  }

  // A client's verdict is only compared with this server's board; the board decides. The one thing clients may
  // settle together is the end of the Timer clock: when every connected client says its time is up, the end of
  // time is decided here (on this board) without waiting for this server's own clock.
  crossCheck(userId, verdict, clientBoard) {
    const why = this.referee.disagreement(verdict, this.left);
    const differ = this.referee.boardDifferences(clientBoard);
    if (why || (differ && differ.length)) {
      const boards = `this board ${this.referee.describe()}; ${userId}'s board ${String(clientBoard).slice(0, 300)}`;
      const what = why || `the tokens of ${differ.join(', ')} stand elsewhere`;
      this.log(`verdict of ${userId} (${verdict.reason}, ${verdict.playerId}) disagrees with this board: ${what}; ${boards}`);
    }
    if (verdict.reason === 'time_runout') this.checkTimeUp();
  }

  // The Timer game ends on this server's clock, or earlier once every player still in the game has said its time
  // is up, a player whose line is down (inside its grace) included: one table alone never ends it.
  checkTimeUp() {
    if (!this.referee || this.mode !== 'Timer' || this.phase !== 'playing') return;
    const required = this.remaining();
    const said = (p) => (this.verdicts.get(p) || []).some((v) => v.reason === 'time_runout');
    if (required.length > 0 && required.every(said)) this.onClockOver();
  }

  // The end of time: the board as it stands is final. A turn that has had its roll but not its move counts no
  // move, and whatever arrives afterwards is refused (the game is over).
  onClockOver() {
    this.clockTimer = null;
    if (this.phase !== 'playing') return;
    const outcome = this.referee.timeUp(this.left);
    this.finish(outcome.winner, outcome.reason, [], outcome.order);
  }

  armVerdictTimer(ms) {
    this.verdictTimer = timer(ms, () => {
      this.verdictTimer = null;
      if (this.finished) return;
      // Only a game that has gone quiet is decided without everyone's verdict: clients that keep playing
      // disagree with the verdicts sent so far.
      const quiet = Date.now() - this.lastActivity;
      if (quiet < this.verdictWaitMs) {
        this.armVerdictTimer(this.verdictWaitMs - quiet);
        return;
      }
      this.decide(true);
    });
  }

  checkVerdicts() {
    if (this.referee || this.phase !== 'playing' || this.verdicts.size === 0) return;
    const required = this.connectedInGame();
    if (required.length > 0 && required.every((p) => this.verdicts.has(p))) this.decide(false);
  }

  decide(timedOut) {
    const reporters = this.remaining().filter((p) => this.verdicts.has(p));
    if (reporters.length === 0) return;
    const outcome = rules.decideOutcome(
      reporters.map((p) => this.verdicts.get(p)[0]),
      { players: this.players, out: new Set(this.left), progress: this.progress },
    );
    if (!outcome) {
      this.log('the verdicts name no winner; the game goes on');
      return;
    }
    if (timedOut) this.log(`deciding on the verdicts of ${reporters.join(', ')} only`);
    this.finish(outcome.winner, outcome.reason, outcome.misstry);
  }

  onEmoji(userId, payload) {
    if (!this.playing(userId)) return this.ignore(userId, 'emoji_sent', payload, 'no game in play');
    const value = intMember(payload, 'value', 0, 999);
    if (value === null || textMember(payload, 'playerId') !== userId) {
      return this.ignore(userId, 'emoji_sent', payload, 'malformed');
    }
    this.toAll('Emoji_Reaction', { playerId: userId, value: String(value) });
  }

  // Before the start the others may all be ready now; after it, the tables hear of it (see announce).
  playerOut(userId) {
    this.verdicts.delete(userId);
    if (this.phase === 'waiting') {
      this.maybeStart();
      if (this.phase === 'waiting' && this.remaining().length === 0) this.abandon();
      return;
    }
    this.announce();
  }

  announce() {
    if (this.phase !== 'playing') return;
    const wait = this.announceAt - Date.now();
    if (wait > 0) {
      if (!this.noticeTimer) {
        this.noticeTimer = timer(wait, () => {
          this.noticeTimer = null;
          this.announce();
        });
      }
      return;
    }
    for (const p of this.left) {
      if (this.announced.has(p)) continue;
      this.announced.add(p);
      this.toAll('player_disconnected', { playerId: p });
    }
    const rest = this.remaining();
    if (rest.length === 1) this.finish(rest[0], 'player_left');
    else if (rest.length === 0) this.abandon();
    else {
      const t = this.turn;
      // The tables end the turn of a seat that is out; so does this server.
      const whose = t && (t.actor || t.candidates[0]);
      if (this.referee && whose && !t.moved && !this.inGame(whose)) this.settled(t);
      this.checkTurnComplete();
      this.checkVerdicts();
      this.checkTimeUp();
    }
  }

  // `order`: the finishing order when the caller has it (the end of time); otherwise made here, winner first.
  finish(winner, reason, misstry = [], order = null) {
    if (this.finished) return;
    this.end();
    const progress = this.referee ? this.referee.progress() : this.progress;
    const ranked = order || rules.finishingOrder({ players: this.players, winner, left: this.left, misstry, progress });
    if (!this.referee) {
      this.recordResult(ranked, reason, `order ${ranked.join(', ')}`);
      this.toAll('Game_Finished', { playerId: winner, reason });
      this.release();
      return;
    }
    // The verdict the prize follows, for every table to show as it is: the order, the points and the final board.
    const verdict = {
      playerId: ranked[0],
      reason,
      order: ranked.join(','),
      points: this.mode === 'Classic' ? '' : ranked.map((p) => String(this.referee.points(p))).join(','),
      board: this.referee.boardText(),
    };
    this.recordResult(ranked, reason, `order ${verdict.order}; points ${verdict.points || '-'}; board ${verdict.board}`);
    this.toAll('Game_Finished', verdict);
    this.release();
  }
}

/**
 * Mounts the Ludo game server on `nsp` (io.of('/gameserver')). Returns { matches } (the live matches by id,
 * for inspection) and close(), which stops every game's timers when the server stops.
 */
function attach(nsp, ctx) {
  return serveTables(nsp, ctx, 'Ludo', (match, registry) => new LudoMatch(nsp, ctx, match, registry));
}

module.exports = { attach, LudoMatch };
