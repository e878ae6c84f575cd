'use strict';
// Matchmaking on the default Socket.IO namespace. The handshake query (playerId, contestId) is the request to
// join a contest's queue; leaving is disconnecting. When a contest's seats are filled (2 or 4 for Ludo by its
// gameType, 2 for Rummy) the match is formed, with every entry fee taken in one transaction, and each matched
// player gets "match_found" {matchId}. The match's start wait (games/startWait.js) begins then: a match whose
// players do not all reach the table within it is called off and every fee refunded.
//
// A player who backed out of matched games repeatedly (whose absence called the match off, see startWait.js:
// backoutLimit times within backoutWindowMinutes) is refused new matches until the oldest of those back-outs is
// older than the window. Also keeps the online counts. Owned by main.js; event loop only.
const { newId } = require('./db');
const { optionMs } = require('./games/common');

const PLAYING_LIST_HOURS = 3;

/** "42 minutes", "1 minute". */
function minutesText(ms) {
  const n = Math.max(1, Math.ceil(ms / 60000));
  return `${n} minute${n === 1 ? '' : 's'}`;
}

/** "the last hour", "the last 90 minutes". */
function windowText(minutes) {
  if (minutes === 60) return 'the last hour';
  if (minutes % 60 === 0) return `the last ${minutes / 60} hours`;
  return `the last ${minutes} minutes`;
}

function attachMatchmaking(nsp, { store, log, botFiller, opts, starts }) {
  const queues = new Map(); // contestId -> [{ id, userId, socket, since }]
  const fillTimers = new Map(); // contestId -> timeout
  const pendingBots = new Map(); // contestId -> number of bots started but not yet queued
  const backoutLimit = Number.isInteger(opts.backoutLimit) ? opts.backoutLimit : 3;
  const backoutWindowMinutes = Number.isFinite(opts.backoutWindowMinutes) ? opts.backoutWindowMinutes : 60;

  function watchStart(match, contest) {
    const waitMs = contest.game === 'Rummy'
      ? optionMs(opts, 'rummyStartTimeoutSeconds', 25)
      : optionMs(opts, 'ludoStartTimeoutSeconds', 30);
    starts.watch(match, waitMs);
  }

  /** Why `userId` may not be matched now because of its back-outs, or null. */
  function backoutRefusal(userId) {
    if (backoutLimit <= 0) return null;
    const windowMs = backoutWindowMinutes * 60000;
    const now = Date.now();
    const times = store.backoutsSince(userId, now - windowMs);
    if (times.length < backoutLimit) return null;
    // Playing is allowed again once fewer than the limit are left inside the window.
    const freeAt = times[times.length - backoutLimit] + windowMs;
    return `You left ${times.length} matched games in ${windowText(backoutWindowMinutes)}. ` +
      `You can play again in ${minutesText(freeAt - now)}.`;
  }

  function seatsOf(contest) {
    if (contest.game === 'Rummy') return 2;
    const n = Number.parseInt(contest.gameType, 10);
    return n === 4 ? 4 : 2;
  }

  function leave(entry) {
    const q = queues.get(entry.contestId);
    if (!q) return;
    const i = q.indexOf(entry);
    if (i >= 0) q.splice(i, 1);
    if (q.length === 0) {
      queues.delete(entry.contestId);
      clearTimeout(fillTimers.get(entry.contestId));
      fillTimers.delete(entry.contestId);
    }
  }

  function refuse(socket, message) {
    socket.emit('match_refused', { message });
    socket.disconnect(true);
  }

  function tryForm(contestId) {
    const contest = store.getContestRow(contestId);
    const q = queues.get(contestId);
    if (!contest || !q) return;
    const seats = seatsOf(contest);
    while (q.length >= seats) {
      const group = q.slice(0, seats);
      // Anyone whose balance changed while waiting is dropped from the queue before the match is formed.
      const broke = group.filter((e) => !store.canPay(e.userId, contest.bet));
      if (broke.length > 0) {
        for (const e of broke) {
          leave(e);
          refuse(e.socket, 'Insufficient Balance');
        }
        continue;
      }
      let match;
      try {
        match = store.createMatch(contestId, group.map((e) => e.userId));
      } catch (err) {
        if (!(err instanceof store.MoneyError)) throw err;
        log(`match on ${contestId} not formed: ${err.message}`);
        for (const e of group) {
          if (!store.canPay(e.userId, contest.bet)) {
            leave(e);
            refuse(e.socket, 'Insufficient Balance');
          }
        }
        continue;
      }
      for (const e of group) leave(e);
      log(`match ${match._id} formed on ${contest.game} ${contest.gameMode} ${contest.gameType}: ${match.players.join(', ')}`);
      watchStart(match, contest);
      for (const e of group) e.socket.emit('match_found', { matchId: match._id, contestId });
    }
    scheduleFill(contestId, contest);
  }

  function rearm(contestId, contest) {
    scheduleFill(contestId, contest, Math.max(1, opts.botFillAfter));
  }

  function scheduleFill(contestId, contest, delaySeconds = Math.max(0, opts.botFillAfter)) {
    if (!botFiller.enabled || !queues.has(contestId) || fillTimers.has(contestId)) return;
    const timer = setTimeout(() => {
      fillTimers.delete(contestId);
      const q = queues.get(contestId);
      // Seats are filled for people only: bots left waiting alone never call more bots.
      if (!q || !q.some((e) => !e.isBot)) return;
      const missing = seatsOf(contest) - q.length - (pendingBots.get(contestId) || 0);
      if (missing > 0) {
        const started = botFiller.spawnBots(contestId, missing);
        pendingBots.set(contestId, (pendingBots.get(contestId) || 0) + started);
        // A bot that never arrives stops counting after a while, so a later fill can try again.
        setTimeout(() => {
          const n = (pendingBots.get(contestId) || 0) - started;
          if (n > 0) pendingBots.set(contestId, n);
          else pendingBots.delete(contestId);
        }, 60000).unref();
      }
      // Look again later in case a bot never arrives.
      rearm(contestId, contest);
    }, delaySeconds * 1000);
    timer.unref();
    fillTimers.set(contestId, timer);
  }

  nsp.on('connection', (socket) => {
    const userId = socket.data.userId;
    const contestId = socket.handshake.query.contestId;
    const contest = typeof contestId === 'string' ? store.getContestRow(contestId) : null;
    if (!contest) return refuse(socket, 'Contest not found');
    if (contest.isActive !== 1) return refuse(socket, 'Contest is not active');
    const user = store.getUserRow(userId);
    if (!user || user.status !== 'active') return refuse(socket, 'Your account is not active');
    if (!store.canPay(userId, contest.bet)) return refuse(socket, 'Insufficient Balance');
    const backedOut = backoutRefusal(userId);
    if (backedOut) {
      log(`refused ${userId} on ${contestId}: ${backedOut}`);
      return refuse(socket, backedOut);
    }

    // One place in one queue per player: a new request replaces an older one.
    for (const q of [...queues.values()]) {
      for (const e of [...q]) {
        if (e.userId === userId) {
          leave(e);
          e.socket.disconnect(true);
        }
      }
    }
    const isBot = user.isBot === 1 || botFiller.isBotPhone(user.mobileNumber);
    const entry = { id: newId(), userId, contestId, socket, since: Date.now(), isBot };
    if (isBot) {
      const n = (pendingBots.get(contestId) || 0) - 1;
      if (n > 0) pendingBots.set(contestId, n);
      else pendingBots.delete(contestId);
    }
    if (!queues.has(contestId)) queues.set(contestId, []);
    queues.get(contestId).push(entry);
    socket.on('disconnect', () => leave(entry));
    tryForm(contestId);
  });

  /**
   * How many wait on or play each contest: one OnlinePlayerData entry per player holding only its contestId
   * (what the client counts), never who it is or which match it plays.
   */
  function onlinePlayers() {
    const out = [];
    for (const q of queues.values()) for (const e of q) out.push({ contestId: e.contestId });
    const since = new Date(Date.now() - PLAYING_LIST_HOURS * 3600 * 1000).toISOString();
    const rows = store.db.prepare(`SELECT tableId, SUM(json_array_length(players)) AS n FROM matches
      WHERE status = 'playing' AND gameStartedDate >= ? GROUP BY tableId`).all(since);
    for (const r of rows) for (let i = 0; i < r.n; i++) out.push({ contestId: r.tableId });
    return out;
  }

  function close() {
    for (const t of fillTimers.values()) clearTimeout(t);
    fillTimers.clear();
    queues.clear();
  }

  return { onlinePlayers, close, queueLength: (id) => (queues.get(id) || []).length };
}

module.exports = { attachMatchmaking };
