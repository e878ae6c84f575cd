'use strict';
// The start wait of every match: the one place that decides whether a formed match is played. It runs from the
// moment matchmaking forms the match (or, for a match made some other way, from its table's first connection)
// for the game's start timeout. A match is played only when every one of its players has reached the table
// (sent player_ready) within it; otherwise the match is called off: no table starts, every fee is refunded, no
// result is stored, and every player connected to the game namespace gets "match_called_off". A player that
// connects to a called-off match later gets the same event right after its CONNECT.
//
// A matched player whose absence calls the match off has backed out of it: at the end of the wait, every player
// not at the table by then (never connected, connected but never ready, or its line down); before that, the one
// who left the table (whoever else is still on its way is not to blame). Those back-outs are recorded for
// matchmaking, which refuses players who do it repeatedly; a single one costs nothing. How the player stayed away
// does not matter: a client can drop its own line as easily as it can say goodbye.
const { timer } = require('./common');

/**
 * `store` offers callOffMatch(matchId, absent, backedOut) -> record | null and getCallOff(matchId) -> record | null
 * (record: { matchId, players, absent }). Owned by main.js; event loop only.
 */
function createStartWaits({ store, log }) {
  const waits = new Map(); // matchId -> { players, timer, table }

  function entry(matchId, players) {
    let w = waits.get(matchId);
    if (!w) {
      w = { players: [...players], timer: null, table: null };
      waits.set(matchId, w);
    }
    return w;
  }

  /** Starts the wait of a match (once: a later call for the same match changes nothing). */
  function watch(match, ms) {
    const w = entry(match._id, match.players);
    if (w.timer) return;
    w.timer = timer(ms, () => onDeadline(match._id));
  }

  /** The match's table, once its first connection opened it: it is told when the match is called off. */
  function tableOpened(matchId, table) {
    const w = waits.get(matchId);
    if (w) w.table = table;
  }

  /** Every player reached the table: the match is played, and the wait is over. */
  function begun(matchId) {
    const w = waits.get(matchId);
    if (!w) return;
    clearTimeout(w.timer);
    waits.delete(matchId);
  }

  function onDeadline(matchId) {
    const w = waits.get(matchId);
    if (!w) return;
    const absent = w.table ? w.table.notReady() : w.players;
    callOff(matchId, absent, absent);
  }

  /**
   * Calls the match off with `absent` (the players who did not reach the table), `backedOut` of them to blame;
   * returns the stored record, or null when the match was not open any more (nothing changes then).
   */
  function callOff(matchId, absent, backedOut) {
    const w = waits.get(matchId);
    if (w) {
      clearTimeout(w.timer);
      waits.delete(matchId);
    }
    let record = null;
    try {
      record = store.callOffMatch(matchId, absent, backedOut);
    } catch (err) {
      log(`calling off match ${matchId} failed: ${err.stack}`);
    }
    if (!record) return null;
    log(`match ${matchId} called off and every fee refunded: ${absent.join(', ')} did not reach the table` +
      (backedOut.length ? `; ${backedOut.join(', ')} backed out` : ''));
    if (w && w.table) w.table.calledOff(record);
    return record;
  }

  function close() {
    for (const w of waits.values()) clearTimeout(w.timer);
    waits.clear();
  }

  return { watch, tableOpened, begun, callOff, close, calledOffRecord: (id) => store.getCallOff(id) };
}

/** The match_called_off payload of a record (every member text, as the game namespaces send them). */
function calledOffPayload(record) {
  return {
    matchId: record.matchId,
    reason: 'player_absent',
    players: String(record.players),
    absent: String(record.absent),
    refunded: 'true',
  };
}

/**
 * The start waits a game namespace uses: the server's own (ctx.starts), or, for a namespace mounted on its own
 * (tests), ones that keep their records in memory and call a match off through ctx.matches.
 */
function startWaitsOf(ctx) {
  if (ctx.starts) return ctx.starts;
  const records = new Map();
  const store = {
    callOffMatch(matchId, absent) {
      const match = ctx.matches.get(matchId);
      if (!match || match.status !== 'playing') return null;
      if (typeof ctx.matches.cancel === 'function') {
        if (!ctx.matches.cancel(matchId)) return null;
      } else {
        match.status = 'cancelled';
      }
      const record = { matchId, players: match.players.length, absent: absent.length };
      records.set(matchId, record);
      return record;
    },
    getCallOff: (matchId) => records.get(matchId) || null,
  };
  ctx.starts = createStartWaits({ store, log: ctx.log });
  return ctx.starts;
}

module.exports = { createStartWaits, calledOffPayload, startWaitsOf };
