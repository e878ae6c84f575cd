'use strict';
// How the Ludo server ranks the players at the end. With its own board it ranks them on that board (the
// finishing order, and at the end of time timeUpOrder, the tie rule every table shows). A server that only relays
// turns the clients' end-of-game verdicts into one result instead: each client sends Game_Finished with its own
// verdict, "won" (that player has all four tokens home), "misstry" (that player has missed three turns and is out)
// or "time_runout" (the winner on points when the time is up); such a server sees the dice and who left, not the
// board, so a player's progress there is the pips they rolled.

const REASONS = new Set(['won', 'misstry', 'time_runout']);
const MODES = new Set(['Classic', 'Turbo', 'Timer']);
const TURBO_TURNS = 30;

/** The highest value the dice shows in `mode`: Turbo's drawer holds 1 to 5 only. */
function highestRoll(mode) {
  return mode === 'Turbo' ? 5 : 6;
}

function orderIndex(players, id) {
  const i = players.indexOf(id);
  return i < 0 ? Number.MAX_SAFE_INTEGER : i;
}

/** `ids` sorted by progress, most first; equal progress keeps the match's player order. */
function byProgress(ids, players, progress) {
  const pips = (id) => progress.get(id) || 0;
  return [...ids].sort((a, b) => pips(b) - pips(a) || orderIndex(players, a) - orderIndex(players, b));
}

/**
 * The seat after `from` in the match's player order that is still in the game, wrapping around; null when
 * no other seat is. Every client rotates the same list to start with itself, so this is the clients' order.
 */
function nextInGame(players, from, inGame) {
  const i = players.indexOf(from);
  if (i < 0) return null;
  for (let k = 1; k < players.length; k++) {
    const p = players[(i + k) % players.length];
    if (inGame(p)) return p;
  }
  return null;
}

/**
 * The winner one verdict implies. "misstry" names the player who is out: the best of the others by progress
 * wins. `out` holds the players no longer in the game.
 */
function winnerOf(verdict, { players, out, progress }) {
  if (verdict.reason !== 'misstry') return verdict.playerId;
  const others = players.filter((p) => p !== verdict.playerId && !out.has(p));
  return others.length ? byProgress(others, players, progress)[0] : null;
}

/**
 * One result from the verdicts of the reporting clients (each reporter's first verdict). Returns
 * { winner, reason, misstry: [ids named out] } or null when no verdict yields a winner.
 * - All imply the same winner: that one.
 * - All are "time_runout" naming different winners: a tie on points, which every client breaks by its own seat
 *   order (itself first); the server breaks it by the match's player order, so the earliest named player wins.
 * - Otherwise the winner most verdicts imply; equal counts go by the match's player order.
 */
function decideOutcome(verdicts, { players, out, progress }) {
  // A seat that left never wins: a verdict naming one is read as naming the best of those still in the game.
  const staying = players.filter((p) => !out.has(p));
  const implied = verdicts
    .map((v) => ({ v, winner: winnerOf(v, { players, out, progress }) }))
    .filter((x) => x.winner !== null)
    .map((x) => (out.has(x.winner) && staying.length ? { v: x.v, winner: byProgress(staying, players, progress)[0] } : x));
  if (implied.length === 0) return null;
  const misstry = [...new Set(verdicts.filter((v) => v.reason === 'misstry').map((v) => v.playerId))];
  let winner;
  if (implied.every((x) => x.v.reason === 'time_runout')) {
    winner = implied.map((x) => x.winner).sort((a, b) => orderIndex(players, a) - orderIndex(players, b))[0];
  } else {
    const counts = new Map();
    for (const x of implied) counts.set(x.winner, (counts.get(x.winner) || 0) + 1);
    const ranked = [...counts.keys()].sort(
      (a, b) => counts.get(b) - counts.get(a) || orderIndex(players, a) - orderIndex(players, b),
    );
    winner = ranked[0];
  }
  const reason = implied.find((x) => x.winner === winner).v.reason;
  return { winner, reason, misstry: misstry.filter((p) => p !== winner) };
}

/**
 * The finishing order stored as the match's winner list: the winner, then the players still in the game by
 * progress, then those named out by "misstry", then those who left, the last to leave first.
 */
function finishingOrder({ players, winner, left, misstry = [], progress }) {
  const order = [winner];
  const leftSet = new Set(left);
  const outSet = new Set(misstry);
  const staying = players.filter((p) => p !== winner && !leftSet.has(p) && !outSet.has(p));
  order.push(...byProgress(staying, players, progress));
  order.push(...byProgress(misstry.filter((p) => p !== winner && !leftSet.has(p)), players, progress));
  order.push(...[...left].reverse().filter((p) => p !== winner));
  return order;
}

/**
 * The end-of-time winner among `seats` ([{ points, moves, online }] in seat order): seats still online before
 * seats that left, then the most points (Timer) or points + 5 per Turbo turn not taken (online seats only); a tie
 * goes to the earlier seat. -1 without seats.
 */
function timeRunoutWinner(seats, mode) {
  const score = (s) => s.points + (mode === 'Turbo' && s.online ? 5 * (TURBO_TURNS - s.moves) : 0);
  let winner = -1;
  seats.forEach((s, i) => {
    const w = seats[winner];
    if (winner < 0 || (s.online && !w.online) || (s.online === w.online && score(s) > score(w))) winner = i;
  });
  return winner;
}

/**
 * The finishing order when the time is up (winner first), the one rule this server pays by and the tables show:
 * the players still in the game by score, most first, where the score is the board's points and in Turbo 5 more
 * per turn not taken; equal scores go to the player earlier in the match's player order (the same list on every
 * table, whatever its own seat order); then those who left, the last to leave first. `players` are
 * [{ id, points, moves }] in the match's order; `left` the ids that left, in the order they went.
 */
function timeUpOrder({ mode, players, left = [] }) {
  const gone = new Set(left);
  const score = (p) => p.points + (mode === 'Turbo' ? 5 * Math.max(0, TURBO_TURNS - p.moves) : 0);
  const staying = players
    .map((p, i) => ({ id: p.id, score: score(p), i }))
    .filter((p) => !gone.has(p.id))
    .sort((a, b) => b.score - a.score || a.i - b.i)
    .map((p) => p.id);
  const known = new Set(players.map((p) => p.id));
  return [...staying, ...[...left].reverse().filter((id) => known.has(id))];
}

module.exports = {
  REASONS, MODES, TURBO_TURNS, highestRoll, timeRunoutWinner, timeUpOrder, nextInGame, winnerOf, decideOutcome, finishingOrder, byProgress,
};
