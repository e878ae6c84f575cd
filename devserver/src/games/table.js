'use strict';
// The table both game servers keep for a match: the players' seats and live connections, a second connection
// replacing the first, the grace a lost line gets to come back, the wait for every player_ready, players going
// out of the game, and the match's end in the store. Each game extends Table with its turns and its rules;
// serveTables() mounts such a game on its namespace.
//
// Whether a match is played at all is decided by its start wait (startWait.js): the table begins only once every
// player has sent player_ready; a player who leaves before that, or the end of the wait, calls the match off,
// and the table sends match_called_off instead of starting with whoever came.
const { timer, matchGuard, onEvent, isDeliberate, rateLimit } = require('./common');
const { calledOffPayload, startWaitsOf } = require('./startWait');

// How long a connection to a called-off match is kept after it has been told, so that its client can read it.
const CALLED_OFF_LINGER_MS = 30 * 1000;

// What one player may send, per event name, before the rest is dropped (and logged): a turn-based game needs a
// handful of events a second; a game can set its own limits (reactions) with rateFor().
const DEFAULT_RATE = { perSecond: 20, burst: 40 };

// A finished table is dropped once its last client has gone, or this long after the end at the latest.
const DISPOSE_AFTER_MS = 10 * 60 * 1000;

/**
 * One match being played. Owned by serveTables()'s registry; everything runs on the event loop.
 *
 * `phase` is "waiting" until every player in the game has sent player_ready, then the game's own phases, and
 * "finished" once the game has a result or is called off. A game's class provides:
 *   events()            its client events: { name: (userId, payload, socket) => ... }, payload null when absent
 *   begin()             everyone in the game is ready (the start timer is already stopped)
 *   playerOut(userId)   after eliminate() took userId out of an unfinished game
 *   gameTimers()        its own timers, stopped at the end and when the server stops
 * and may provide seated(userId) (after each new connection of a player), lineLost(userId) (after a lost line,
 * while its grace runs) and lineBack(userId) (the lost line's socket recovered: the same seat, nothing missed).
 */
class Table {
  constructor(nsp, ctx, match, registry, { room, graceMs, startMs }) {
    this.nsp = nsp;
    this.ctx = ctx;
    this.registry = registry;
    this.shutDown = false; // the whole server is stopping
    this.id = match._id;
    this.players = [...match.players];
    this.room = room;
    this.graceMs = graceMs;
    this.phase = 'waiting';
    this.sockets = new Map(); // userId -> the player's live socket
    this.ready = new Set();
    this.left = []; // players out of the game, in the order they went
    this.graceTimers = new Map();
    this.buckets = new Map(); // `${userId} ${event}` -> rate limit, kept across reconnections
    this.dropped = new Map(); // same key -> events dropped since the last log line about them
    // The start wait runs from the match's forming; a match made without matchmaking starts it here.
    this.starts = ctx.starts || null;
    if (this.starts) {
      this.starts.watch(match, startMs);
      this.starts.tableOpened(this.id, this);
    }
  }

  get finished() {
    return this.phase === 'finished';
  }

  log(...args) {
    this.ctx.log(`match ${this.id}:`, ...args);
  }

  inGame(id) {
    return this.players.includes(id) && !this.left.includes(id);
  }

  remaining() {
    return this.players.filter((p) => this.inGame(p));
  }

  accepts(userId) {
    return !this.finished && this.inGame(userId);
  }

  toAll(event, payload) {
    this.nsp.to(this.room).emit(event, payload);
  }

  toPlayer(userId, event, payload) {
    const socket = this.sockets.get(userId);
    if (socket) socket.emit(event, payload);
  }

  // --- seats ---------------------------------------------------------------------------------------------

  join(socket) {
    const userId = socket.data.userId;
    if (socket.recovered && !this.sockets.has(userId)) {
      // The same socket back after a lost line (connection state recovery): it has had every event it missed,
      // so it is the same seat, not a new join; the wait for its line ends.
      this.sockets.set(userId, socket);
      this.endGrace(userId, 'recovered its connection');
      this.listen(socket, userId);
      this.lineBack(userId);
      return;
    }
    const previous = this.sockets.get(userId);
    this.sockets.set(userId, socket);
    if (previous && previous !== socket) {
      this.log(`${userId} connected again; closing the older connection`);
      previous.disconnect(true);
    }
    this.endGrace(userId, 'is back');
    socket.join(this.room);
    this.seated(userId);
    this.listen(socket, userId);
  }

  endGrace(userId, what) {
    const grace = this.graceTimers.get(userId);
    if (!grace) return;
    clearTimeout(grace);
    this.graceTimers.delete(userId);
    this.log(`${userId} ${what}`);
  }

  listen(socket, userId) {
    // Only the player's live connection is heard: a replaced one may still deliver a last event.
    for (const [event, handler] of Object.entries(this.events())) {
      onEvent(socket, this.ctx.log, event, (payload) => {
        if (this.sockets.get(userId) !== socket) return;
        if (!this.withinRate(userId, event)) return;
        handler(userId, payload, socket);
      });
    }
    socket.on('disconnect', (reason) => {
      try {
        this.onDisconnect(socket, reason);
      } catch (err) {
        this.log(`disconnect of ${userId} failed: ${err.stack}`);
      }
    });
  }

  /** The rate limit of `event` for one player: { perSecond, burst }. */
  rateFor() {
    return DEFAULT_RATE;
  }

  withinRate(userId, event) {
    const key = `${userId} ${event}`;
    let bucket = this.buckets.get(key);
    if (!bucket) {
      const { perSecond, burst } = this.rateFor(event);
      bucket = rateLimit(perSecond, burst);
      this.buckets.set(key, bucket);
    }
    if (bucket.take()) {
      const dropped = this.dropped.get(key);
      if (dropped) {
        this.log(`dropped ${dropped} ${event} from ${userId}: over its rate`);
        this.dropped.delete(key);
      }
      return true;
    }
    const dropped = (this.dropped.get(key) || 0) + 1;
    this.dropped.set(key, dropped);
    if (dropped === 1) this.log(`${event} from ${userId} over its rate; dropping until it slows down`);
    return false;
  }

  seated() {}

  lineLost() {}

  lineBack() {}

  ignore(userId, event, payload, why) {
    let text;
    try {
      text = JSON.stringify(payload);
    } catch {
      text = String(payload);
    }
    this.log(`ignored ${event} from ${userId}: ${why}; payload ${String(text).slice(0, 200)}`);
  }

  // --- the start -----------------------------------------------------------------------------------------

  onReady(userId) {
    if (this.phase !== 'waiting' || !this.inGame(userId)) return;
    this.ready.add(userId);
    this.maybeStart();
  }

  maybeStart() {
    if (this.phase !== 'waiting') return;
    if (this.notReady().length === 0) {
      if (this.starts) this.starts.begun(this.id);
      this.begin();
    }
  }

  /** The players who have not reached the table (sent player_ready), or who left it before the start. */
  notReady() {
    return this.players.filter((p) => !this.inGame(p) || !this.ready.has(p));
  }

  /**
   * The match was called off by its start wait: nothing is played, and every connected player is told (those
   * still in the table's room through it, so that a line that recovers gets it in its replay).
   */
  calledOff(record) {
    if (this.finished) return;
    this.end();
    const payload = calledOffPayload(record);
    this.toAll('match_called_off', payload);
    for (const [userId, socket] of this.sockets) if (!this.inGame(userId)) socket.emit('match_called_off', payload);
    this.release();
  }

  // --- leaving -------------------------------------------------------------------------------------------

  onDisconnect(socket, reason) {
    if (this.shutDown) return;
    const userId = socket.data.userId;
    if (this.sockets.get(userId) !== socket) return;
    this.sockets.delete(userId);
    if (this.finished) {
      this.maybeDispose();
      return;
    }
    if (!this.inGame(userId)) return;
    if (isDeliberate(reason)) {
      this.eliminate(userId, 'left the game');
      return;
    }
    this.log(`${userId} lost the connection (${reason}); waiting ${this.graceMs / 1000}s for it to come back`);
    this.graceTimers.set(
      userId,
      timer(this.graceMs, () => {
        this.graceTimers.delete(userId);
        if (!this.sockets.has(userId)) this.eliminate(userId, 'stayed away');
      }),
    );
    this.lineLost(userId);
  }

  /**
   * Takes `userId` out of the game for good. Its connection stays: before the start out of the table's room
   * (the call-off reaches it on its own); during the game in it, so that a player put out while its line is up
   * (its turns ran out) hears the rest of the game, its end included.
   */
  eliminate(userId, why) {
    if (this.finished || !this.inGame(userId)) return;
    this.left.push(userId);
    clearTimeout(this.graceTimers.get(userId));
    this.graceTimers.delete(userId);
    const socket = this.sockets.get(userId);
    if (socket && this.phase === 'waiting') socket.leave(this.room);
    this.log(`${userId} is out of the game: ${why}`);
    // Before the start a seat that goes means the match cannot be played as formed: it is called off, and the
    // one who went has backed out of it.
    if (this.phase === 'waiting' && this.starts) {
      this.starts.callOff(this.id, this.notReady(), [userId]);
      return;
    }
    this.playerOut(userId);
  }

  // --- the end -------------------------------------------------------------------------------------------

  /** The server is stopping: no timer fires and the disconnects that follow change nothing. */
  shutdown() {
    this.shutDown = true;
    this.stopTimers();
  }

  stopTimers() {
    for (const t of this.gameTimers()) clearTimeout(t);
    for (const t of this.graceTimers.values()) clearTimeout(t);
    this.graceTimers.clear();
  }

  /** The game is over: nothing more is played and no timer of it fires. */
  end() {
    this.phase = 'finished';
    this.stopTimers();
  }

  /**
   * Stores the finishing order (winner first), which also credits the prize, once, and logs the result.
   * Returns whether this call stored it (and so paid the prize).
   */
  recordResult(order, reason, summary) {
    let stored = false;
    try {
      stored = this.ctx.matches.finish(this.id, order);
    } catch (err) {
      this.log(`storing the result failed: ${err.stack}`);
    }
    this.log(`finished (${reason}); ${summary}${stored ? '' : '; the match was not open any more'}`);
    return stored;
  }

  /** Nobody is left to win: the match is called off (entry fees back) where the store offers that. */
  abandon() {
    if (this.finished) return;
    this.end();
    let cancelled = false;
    try {
      if (typeof this.ctx.matches.cancel === 'function') cancelled = this.ctx.matches.cancel(this.id);
    } catch (err) {
      this.log(`calling the match off failed: ${err.stack}`);
    }
    this.log(`abandoned: nobody is left${cancelled ? '; called off' : ''}`);
    this.release();
  }

  /** After the end: the table goes once its clients have. */
  release() {
    timer(DISPOSE_AFTER_MS, () => this.registry.delete(this.id));
    this.maybeDispose();
  }

  maybeDispose() {
    if (this.finished && this.sockets.size === 0) this.registry.delete(this.id);
  }
}

/**
 * Mounts a game on `nsp`: the handshake check for `game` ("Ludo" or "Rummy"), the refusal of a player who is
 * out of the table, and one table per match, made by `open(match, registry, matchId)` at the match's first
 * connection (null refuses that connection). Returns { matches } (the live tables by match id, for inspection)
 * and close(), which stops every table's timers when the server stops.
 */
function serveTables(nsp, ctx, game, open) {
  const registry = new Map();
  const starts = startWaitsOf(ctx);
  nsp.use(matchGuard(ctx, game));
  nsp.use((socket, next) => {
    const m = registry.get(socket.data.matchId);
    if (!socket.data.calledOff && m && !m.accepts(socket.data.userId)) next(new Error('no longer in this game'));
    else next();
  });
  nsp.on('connection', (socket) => {
    try {
      const matchId = socket.data.matchId;
      if (socket.data.calledOff) {
        socket.emit('match_called_off', calledOffPayload(socket.data.calledOff));
        timer(CALLED_OFF_LINGER_MS, () => socket.disconnect(true));
        return;
      }
      let m = registry.get(matchId);
      if (!m) {
        const match = ctx.matches.get(matchId);
        m = match && match.status === 'playing' ? open(match, registry, matchId) : null;
        if (!m) {
          socket.disconnect(true);
          return;
        }
        registry.set(matchId, m);
      }
      m.join(socket);
    } catch (err) {
      ctx.log(`connection failed: ${err.stack}`);
      socket.disconnect(true);
    }
  });
  return {
    matches: registry,
    close() {
      for (const m of registry.values()) m.shutdown();
      registry.clear();
    },
  };
}

module.exports = { Table, serveTables };
