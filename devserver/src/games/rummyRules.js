'use strict';
// The Rummy table's hand analysis, run on the server so that a declaration is judged exactly as the table shows
// it. The best arrangement of a hand is the split into melds that leaves the least deadwood: an exact search over
// the hand's runs and sets. Among equal splits it keeps the one the two greedy orders choose (runs first, sets
// first, the one that melds more points, runs first on a tie), which is the table's layout. A run is three or more
// consecutive ranks of one suit, ace low, no wrap from king to ace; a set is three or four cards of one rank.
// Deadwood is the points of the unmelded cards, each card worth its rank capped at 10. The C++ table runs the
// same rule (src/rummy/rules/MeldSearch.cpp); tests/data/rummy_hands.json holds the hands both are checked on.
const { parseCode } = require('./cards');

// Suit order of the table: clubs, diamonds, hearts, spades. A hand is four rows of 13 bits (bit r = rank r + 1).
const SUITS = ['C', 'D', 'H', 'S'];
const RANK_LETTERS = ['A', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'J', 'Q', 'K'];
const FULL_ROW = (1 << 13) - 1;

function cardPoints(card) {
  return Math.max(1, Math.min(10, card.rank));
}

function rowPoints(row) {
  let points = 0;
  for (let r = 0; r < 13; r++) if (row & (1 << r)) points += Math.min(r + 1, 10);
  return points;
}

const pointsOf = (rows) => rows.reduce((sum, row) => sum + rowPoints(row), 0);

/** The ranks of a row that lie in a stretch of three or more consecutive ranks. */
function runBits(row) {
  const starts = row & (row >> 1) & (row >> 2);
  return (starts | (starts << 1) | (starts << 2)) & FULL_ROW;
}

/** The ranks held in at least three suits. */
function setRanks([a, b, c, d]) {
  return (a & b & c) | (a & b & d) | (a & c & d) | (b & c & d);
}

/** The cards that belong to some run or set of the hand; the others are deadwood in every split. */
function meldable(rows) {
  const out = rows.map(runBits);
  const ranks = setRanks(rows);
  return out.map((row, s) => row | (rows[s] & ranks));
}

// Greedy passes: every unbroken stretch of three or more of a suit is one run; every rank held three or four
// times is one set. Each returns the rows left.
function takeRuns(rows, melds) {
  return rows.map((row, s) => {
    let bits = runBits(row);
    while (bits) {
      const low = bits & -bits;
      const stretch = bits & ~(bits + low);
      melds.push({ type: 'run', rows: SUITS.map((_, i) => (i === s ? stretch : 0)) });
      row &= ~stretch;
      bits &= ~stretch;
    }
    return row;
  });
}

function takeSets(rows, melds) {
  const ranks = setRanks(rows);
  let rest = [...rows];
  for (let r = 0; r < 13; r++) {
    if (!(ranks & (1 << r))) continue;
    melds.push({ type: 'set', rows: rows.map((row) => row & (1 << r)) });
    rest = rest.map((row) => row & ~(1 << r));
  }
  return rest;
}

function greedy(rows, setsFirstOrder) {
  const melds = [];
  const rest = setsFirstOrder ? takeRuns(takeSets(rows, melds), melds) : takeSets(takeRuns(rows, melds), melds);
  return { melds, rest, deadwood: pointsOf(rest) };
}

/**
 * Branch and bound over the melds, always placing the lowest card left (suit by suit, ace to king): in a run
 * starting at it, in a set with higher suits of its rank, or in the deadwood. Stops once every card is melded.
 * Returns { melded, melds } with the best points melded.
 */
function search(rows) {
  const total = pointsOf(rows);
  let best = 0;
  let bestMelds = [];
  const path = [];
  const visit = (rest, melded) => {
    if (melded > best) {
      best = melded;
      bestMelds = [...path];
    }
    if (best === total || melded + pointsOf(rest) <= best) return;
    const suit = rest.findIndex((row) => row !== 0);
    if (suit < 0) return;
    const low = rest[suit] & -rest[suit];
    const rank = 31 - Math.clz32(low);
    const place = (type, meldRows) => {
      path.push({ type, rows: meldRows });
      visit(rest.map((row, s) => row & ~meldRows[s]), melded + pointsOf(meldRows));
      path.pop();
    };
    let length = 0;
    while (rank + length < 13 && rest[suit] & (1 << (rank + length))) length++;
    for (let k = length; k >= 3 && best !== total; k--) {
      place('run', SUITS.map((_, s) => (s === suit ? ((1 << k) - 1) << rank : 0)));
    }
    const others = [];
    for (let s = suit + 1; s < 4; s++) if (rest[s] & low) others.push(s);
    const sets = [];
    if (others.length === 3) sets.push(others);
    for (let i = 0; i < others.length; i++) for (let j = i + 1; j < others.length; j++) sets.push([others[i], others[j]]);
    for (const chosen of sets) {
      if (best === total) return;
      place('set', SUITS.map((_, s) => (s === suit || chosen.includes(s) ? low : 0)));
    }
    if (best === total) return;
    visit(rest.map((row, s) => (s === suit ? row & ~low : row)), melded);
  };
  visit(rows, 0);
  return { melded: best, melds: bestMelds };
}

function rowsOf(cards) {
  const rows = [0, 0, 0, 0];
  for (const c of cards) rows[SUITS.indexOf(c.suit)] |= 1 << (c.rank - 1);
  return rows;
}

function codesOf(rows) {
  const codes = [];
  rows.forEach((row, s) => {
    for (let r = 0; r < 13; r++) if (row & (1 << r)) codes.push(RANK_LETTERS[r] + SUITS[s]);
  });
  return codes;
}

/** The best split of four rows: { melds, rest, deadwood, origin: 'runsFirst' | 'setsFirst' | 'search' }. */
function bestArrangement(rows) {
  const a = greedy(rows, false);
  const b = greedy(rows, true);
  const chosen = a.deadwood <= b.deadwood ? { ...a, origin: 'runsFirst' } : { ...b, origin: 'setsFirst' };
  const free = meldable(rows);
  const loose = rows.map((row, s) => row & ~free[s]);
  if (chosen.deadwood === pointsOf(loose)) return chosen;
  const found = search(free);
  const deadwood = pointsOf(rows) - found.melded;
  if (deadwood >= chosen.deadwood) return chosen;
  // Runs first (suit by suit, low to high), then sets (low rank first): the order the table colours them in.
  const key = (m) => {
    const s = m.rows.findIndex((row) => row !== 0);
    const r = 31 - Math.clz32(m.rows[s] & -m.rows[s]);
    return m.type === 'run' ? s * 13 + r : 100 + r;
  };
  const melds = [...found.melds].sort((x, y) => key(x) - key(y));
  const rest = rows.map((row, s) => melds.reduce((left, m) => left & ~m.rows[s], row));
  return { melds, rest, deadwood, origin: 'search' };
}

function parseAll(codes) {
  const seen = new Set();
  return codes.map((code) => {
    const card = parseCode(code);
    if (!card) throw new Error(`not a card code: ${code}`);
    if (seen.has(code)) throw new Error(`card repeated: ${code}`);
    seen.add(code);
    return card;
  });
}

/**
 * The split the table shows for a hand of card codes (in row order), with the deadwood left over.
 * Returns { melds: [{ type: 'run'|'set', cards: [code...] }], deadwood, deadwoodCards: [code...], origin }.
 * Throws on a malformed or repeated code: callers hold only codes they checked.
 */
function analyseHand(codes) {
  const cards = parseAll(codes);
  const best = bestArrangement(rowsOf(cards));
  const inRows = (rows, c) => (rows[SUITS.indexOf(c.suit)] & (1 << (c.rank - 1))) !== 0;
  return {
    melds: best.melds.map((m) => ({ type: m.type, cards: codesOf(m.rows) })),
    deadwood: best.deadwood,
    deadwoodCards: cards.filter((c) => inRows(best.rest, c)).map((c) => c.code),
    origin: best.origin,
  };
}

function deadwoodOf(codes) {
  return analyseHand(codes).deadwood;
}

/** Whether `hand` without `cardCode` melds completely (the card must be in the hand). */
function isCompleteWithout(hand, cardCode) {
  if (!hand.includes(cardCode)) return false;
  return deadwoodOf(hand.filter((c) => c !== cardCode)) === 0;
}

/**
 * The card of `hand` that can go to the finish pile leaving a hand with no deadwood, never `forbiddenCode` (a
 * card just taken from the discard pile may not be played away in the same turn). When several can, the one with
 * the most points (the first in suit-then-rank order among equals), as the table hints it. Null when none can.
 */
function findDeclarationCard(hand, forbiddenCode = null) {
  const rows = rowsOf(parseAll(hand));
  const free = meldable(rows);
  const loose = codesOf(rows.map((row, s) => row & ~free[s]));
  if (loose.length > 1) return null;
  const candidates = (loose.length ? loose : codesOf(rows)).filter((c) => c !== forbiddenCode);
  let found = null;
  let foundPoints = -1;
  for (const code of candidates) {
    const points = cardPoints(parseCode(code));
    if (points > foundPoints && isCompleteWithout(hand, code)) {
      found = code;
      foundPoints = points;
    }
  }
  return found;
}

// --- rounds, matches and money ----------------------------------------------------------------------------
// A round scores for its winner the loser's deadwood less the winner's, plus GIN_SCORE after a good declaration
// (never below nothing): the points the round end shows. A match is one or more rounds by the contest's mode:
//   points    one round; the loser pays the round's score times the point value, at most the entry's
//             POINTS_CAP points, and the winner receives that less the house's share;
//   pool101   rounds until a player's pool score reaches 101: each round's score goes to its loser's pool score,
//   pool201   and the player still under the limit wins;
//   deals     two rounds, the higher match score (the round scores won) wins; a tie plays one more deal.
// Every mode also ends after MAX_ROUNDS rounds (the better match score wins, a tie goes to the first player),
// so rounds that score nothing cannot go on for ever.

const GIN_SCORE = 25;
const POINTS_CAP = 80;
const MAX_ROUNDS = 30;
const MODES = { Points: 'points', '101 Pool': 'pool101', '201 Pool': 'pool201', Deals: 'deals' };
const POOL_LIMITS = { pool101: 101, pool201: 201 };

/** The match mode of a contest's gameMode text ("Points", "101 Pool", "201 Pool", "Deals"); Points otherwise. */
function matchMode(gameMode) {
  return MODES[typeof gameMode === 'string' ? gameMode.trim() : ''] || 'points';
}

function poolLimit(mode) {
  return POOL_LIMITS[mode] || 0;
}

/** The rounds a match is to have as the deal of `round` announces it: 1, 2 (3 after a tie...), 0 for "until the limit". */
function roundsTotal(mode, round) {
  if (mode === 'points') return 1;
  if (mode === 'deals') return Math.max(2, round);
  return 0;
}

/** The round's score: the points the round end shows for its winner. */
function roundScore(winnerDeadwood, loserDeadwood, declared) {
  return Math.max(0, loserDeadwood - winnerDeadwood + (declared ? GIN_SCORE : 0));
}

/**
 * The match after round `round` of `mode` between `players`, won by `winner` with `score` points. `scores` is a
 * Map playerId -> match score before the round (changed in place). Returns { gains: Map playerId -> points added,
 * over: bool, winner (of the match, when over), reason ("pool_limit" | "deals_done"; for points the round's own
 * reason is kept, so null) }.
 */
function afterRound(mode, players, scores, round, winner, score) {
  const loser = players.find((p) => p !== winner);
  const gains = new Map(players.map((p) => [p, 0]));
  gains.set(mode === 'pool101' || mode === 'pool201' ? loser : winner, score);
  for (const p of players) scores.set(p, (scores.get(p) || 0) + gains.get(p));
  const best = (lowWins) => [...players].sort((a, b) => (lowWins ? scores.get(a) - scores.get(b) : scores.get(b) - scores.get(a)))[0];
  if (mode === 'points') return { gains, over: true, winner, reason: null };
  if (mode === 'deals') {
    const [a, b] = players.map((p) => scores.get(p));
    if ((round >= 2 && a !== b) || round >= MAX_ROUNDS) return { gains, over: true, winner: best(false), reason: 'deals_done' };
    return { gains, over: false };
  }
  const limit = poolLimit(mode);
  const out = players.filter((p) => scores.get(p) >= limit);
  if (out.length || round >= MAX_ROUNDS) return { gains, over: true, winner: best(true), reason: 'pool_limit' };
  return { gains, over: false };
}

const toPaise = (rupees) => Math.round(Number(rupees) * 100);
const rupees = (paise) => (paise / 100).toFixed(2);

/**
 * What a Points match moves, in rupees as text with two decimals: each player's entry `held` (the contest's
 * fee, POINTS_CAP points' worth), what the loser `paid` (min(score, POINTS_CAP) points), what goes back to it
 * (`returned`), and the winner's `prize`: the payment less the contest's rakePercentage, to the paisa (the
 * winner's own entry goes back whole). Null when the contest holds nothing.
 */
function pointsSettlement(contest, score) {
  const held = toPaise(contest && contest.bet);
  const value = toPaise(contest && contest.pointValue);
  if (!(held > 0) || !(value > 0)) return null;
  const paid = Math.min(held, Math.min(Math.max(0, Math.floor(score)), POINTS_CAP) * value);
  const rake = Math.round((paid * (Number(contest.rakePercentage) || 0)) / 100);
  return { held: rupees(held), returned: rupees(held - paid), paid: rupees(paid), prize: rupees(paid - rake) };
}

module.exports = {
  analyseHand,
  deadwoodOf,
  findDeclarationCard,
  isCompleteWithout,
  cardPoints,
  GIN_SCORE,
  POINTS_CAP,
  MAX_ROUNDS,
  matchMode,
  poolLimit,
  roundsTotal,
  roundScore,
  afterRound,
  pointsSettlement,
};
