'use strict';
// Plumbing both game servers share: who may join a match's namespace, reading payload members safely, timers
// that never hold the process open, and event handlers that log a fault instead of throwing into socket.io.

const MAX_TEXT = 128;

function isPlainObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** The text member `name` of a payload object, or null when the payload or the member is not usable. */
function textMember(payload, name) {
  if (!isPlainObject(payload)) return null;
  const v = payload[name];
  return typeof v === 'string' && v.length > 0 && v.length <= MAX_TEXT ? v : null;
}

/** An integer member written as decimal text (or, leniently, as a JSON integer) within [min, max], else null. */
function intMember(payload, name, min, max) {
  if (!isPlainObject(payload)) return null;
  const v = payload[name];
  let n;
  if (typeof v === 'number') n = v;
  else if (typeof v === 'string' && /^-?\d{1,9}$/.test(v.trim())) n = Number(v.trim());
  else return null;
  return Number.isInteger(n) && n >= min && n <= max ? n : null;
}

/** A duration option in seconds, as milliseconds; `def` seconds when unset or unusable. */
function optionMs(options, key, def) {
  const v = Number(options ? options[key] : undefined);
  return (Number.isFinite(v) && v >= 0 ? v : def) * 1000;
}

function optionInt(options, key, def) {
  const v = Number(options ? options[key] : undefined);
  return Number.isInteger(v) && v > 0 ? v : def;
}

/** setTimeout that does not keep the process alive on its own (the HTTP server does that). */
function timer(ms, fn) {
  const t = setTimeout(fn, ms);
  if (typeof t.unref === 'function') t.unref();
  return t;
}

/**
 * Namespace middleware: the handshake must name a match that is still being played and a player of it, and
 * that player must be the socket's authenticated user (set by the server's auth middleware, which runs on
 * every namespace). `game` is "Ludo" or "Rummy": a match of the other game's contest is refused too.
 */
function matchGuard(ctx, game) {
  return (socket, next) => {
    try {
      const query = socket.handshake.query || {};
      const { matchId, playerId } = query;
      if (typeof matchId !== 'string' || typeof playerId !== 'string' || !matchId || !playerId) {
        next(new Error('playerId and matchId are required'));
        return;
      }
      if (socket.data.userId !== playerId) {
        next(new Error('unauthorized'));
        return;
      }
      const match = ctx.matches.get(matchId);
      if (!match || !Array.isArray(match.players)) {
        next(new Error('unknown match'));
        return;
      }
      if (!match.players.includes(playerId)) {
        ctx.log(`refused ${playerId}: not a player of match ${matchId}`);
        next(new Error('not a player of this match'));
        return;
      }
      if (match.status !== 'playing') {
        // A called-off match is not refused: its player is told so right after the CONNECT.
        const record = match.status === 'cancelled' && ctx.starts ? ctx.starts.calledOffRecord(matchId) : null;
        if (!record) {
          next(new Error('the match is over'));
          return;
        }
        socket.data.calledOff = record;
      }
      const contest = ctx.contests && ctx.contests.get(match.tableId);
      if (contest && contest.game && contest.game !== game) {
        next(new Error(`not a ${game} match`));
        return;
      }
      socket.data.matchId = matchId;
      next();
    } catch (err) {
      ctx.log(`handshake check failed: ${err && err.stack ? err.stack : err}`);
      next(new Error('unavailable'));
    }
  };
}

/** socket.on with a guard: a handler that throws is logged, the connection and the server go on. */
function onEvent(socket, log, event, handler) {
  socket.on(event, (payload) => {
    try {
      handler(payload === undefined ? null : payload);
    } catch (err) {
      log(`${event} from ${socket.data.userId} failed: ${err && err.stack ? err.stack : err}`);
    }
  });
}

/**
 * A token bucket: up to `burst` events at once, refilled at `perSecond`. take() says whether one more may pass
 * now. `now` (ms) is for tests.
 */
function rateLimit(perSecond, burst, now = () => Date.now()) {
  let tokens = burst;
  let last = now();
  return {
    take() {
      const t = now();
      tokens = Math.min(burst, tokens + ((t - last) / 1000) * perSecond);
      last = t;
      if (tokens < 1) return false;
      tokens -= 1;
      return true;
    },
  };
}

// Reasons socket.io gives when the other side closed on purpose rather than losing the line.
const DELIBERATE_DISCONNECTS = new Set(['client namespace disconnect']);

function isDeliberate(reason) {
  return DELIBERATE_DISCONNECTS.has(reason);
}

module.exports = {
  isPlainObject, textMember, intMember, optionMs, optionInt, timer, matchGuard, onEvent, isDeliberate, rateLimit,
};
