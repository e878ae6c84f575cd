'use strict';
// The Rummy client's hand analysis, run on the server so that a declaration is judged exactly as the table
// shows it. The finder is greedy, not optimal: it tries runs first, then sets first, and keeps whichever melds
// more points (runs first on a tie). A run is three or more consecutive ranks of one suit, ace low, no wrap
// from king to ace; a set is three or four cards of one rank. Deadwood is the points of the unmelded cards,
// each card worth its rank capped at 10.
const { parseCode } = require('./cards');

const MIN_CARDS_IN_MELD = 3;
// Suit order of the client's sort by colour: clubs, diamonds, hearts, spades.
const SUIT_ORDER = { C: 0, D: 1, H: 2, S: 3 };

function cardPoints(card) {
  return Math.max(1, Math.min(10, card.rank));
}

// Array.prototype.sort is stable, which both orders rely on (equal ranks keep their row order).
function byRank(cards) {
  return [...cards].sort((a, b) => a.rank - b.rank);
}

function bySuitThenRank(cards) {
  return [...cards].sort((a, b) => SUIT_ORDER[a.suit] - SUIT_ORDER[b.suit] || a.rank - b.rank);
}

const LINKS = {
  run: (a, b) => a.suit === b.suit && b.rank === a.rank + 1,
  set: (a, b) => a.rank === b.rank,
};

// One pass over a sorted list for one kind of meld: neighbours that link grow a chain, a break closes it, and a
// closed chain of three or more cards not yet melded becomes a meld. Returns the list without the melded cards.
function searchMelds(list, type, melds) {
  const link = LINKS[type];
  let chain = [];
  const taken = new Set();
  const close = () => {
    const free = chain.filter((c) => !melds.some((m) => m.cards.includes(c)));
    if (free.length >= MIN_CARDS_IN_MELD) {
      melds.push({ type, cards: free });
      for (const c of free) taken.add(c);
    }
    chain = [];
  };
  for (let k = 0; k + 1 < list.length; k++) {
    if (link(list[k], list[k + 1])) {
      if (!chain.includes(list[k])) chain.push(list[k]);
      if (!chain.includes(list[k + 1])) chain.push(list[k + 1]);
    } else {
      close();
    }
  }
  close();
  return list.filter((c) => !taken.has(c));
}

function meldedPoints(melds) {
  return melds.reduce((sum, m) => sum + m.cards.reduce((s, c) => s + cardPoints(c), 0), 0);
}

function runsFirst(cards) {
  const melds = [];
  const rest = searchMelds(bySuitThenRank(cards), 'run', melds);
  searchMelds(byRank(rest), 'set', melds);
  return melds;
}

function setsFirst(cards) {
  const melds = [];
  const rest = searchMelds(byRank(cards), 'set', melds);
  searchMelds(bySuitThenRank(rest), 'run', melds);
  return melds;
}

/**
 * The melds the client finds in a hand given as card codes (in row order), with the deadwood left over.
 * Returns { melds: [{ type: 'run'|'set', cards: [code...] }], deadwood, deadwoodCards: [code...] }.
 * Throws on a malformed code: callers hold only codes they checked.
 */
function analyseHand(codes) {
  const cards = codes.map((code) => {
    const card = parseCode(code);
    if (!card) throw new Error(`not a card code: ${code}`);
    return card;
  });
  const a = runsFirst(cards);
  const b = setsFirst(cards);
  const melds = meldedPoints(a) >= meldedPoints(b) ? a : b;
  const melded = new Set(melds.flatMap((m) => m.cards));
  const loose = cards.filter((c) => !melded.has(c));
  return {
    melds: melds.map((m) => ({ type: m.type, cards: m.cards.map((c) => c.code) })),
    deadwood: loose.reduce((s, c) => s + cardPoints(c), 0),
    deadwoodCards: loose.map((c) => c.code),
  };
}

function deadwoodOf(codes) {
  return analyseHand(codes).deadwood;
}

/**
 * A declaration names no card: it is good when some card of the hand, other than `forbiddenCode` (a card just
 * taken from the discard pile may not be played away in the same turn), can go to the finish pile leaving a
 * hand with no deadwood. Returns that card's code, or null when there is none.
 */
function findDeclarationCard(hand, forbiddenCode = null) {
  for (let i = 0; i < hand.length; i++) {
    if (hand[i] === forbiddenCode) continue;
    const rest = hand.filter((_, j) => j !== i);
    if (deadwoodOf(rest) === 0) return hand[i];
  }
  return null;
}

module.exports = { analyseHand, deadwoodOf, findDeclarationCard, cardPoints };
