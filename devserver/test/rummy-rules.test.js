'use strict';
// The server's copy of the table's meld finder, and the declaration check built on it.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { analyseHand, deadwoodOf, findDeclarationCard, isCompleteWithout, cardPoints } = require('../src/games/rummyRules');
const { cardData, parseCode, newDeck } = require('../src/games/cards');

// The hands the C++ table is checked on too, so client and server never judge a hand differently.
const SHARED = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'tests', 'data', 'rummy_hands.json'), 'utf8'));

const meldSet = (melds) => melds.map(([type, cards]) => `${type}:${cards.split(' ').sort().join(' ')}`).sort();

test('best arrangement: the shared table of hands', () => {
  assert.ok(SHARED.hands.length > 10);
  for (const c of SHARED.hands) {
    const r = analyseHand(c.cards);
    assert.equal(r.deadwood, c.deadwood, `deadwood of ${c.name}`);
    assert.equal(deadwoodOf(c.cards), c.deadwood);
    if (c.melds) assert.deepEqual(meldSet(r.melds.map((m) => [m.type, m.cards.join(' ')])), meldSet(c.melds), `melds of ${c.name}`);
    if (c.greedyDeadwood !== undefined) assert.equal(r.origin, 'search', `${c.name}: the greedy orders miss it`);
    const points = r.deadwoodCards.reduce((s, code) => s + cardPoints(parseCode(code)), 0);
    assert.equal(points, r.deadwood);
  }
});

test('declaration: the shared fourteen-card hands', () => {
  for (const c of SHARED.declarations) {
    assert.equal(findDeclarationCard(c.cards, c.forbidden), c.card, c.name);
    if (c.card) assert.ok(isCompleteWithout(c.cards, c.card));
  }
});

// An independent reference: every run and set the hand holds, every disjoint choice of them.
function bruteForceDeadwood(codes) {
  const cards = codes.map(parseCode);
  const melds = [];
  for (const suit of 'CDHS') {
    const ranks = new Set(cards.filter((c) => c.suit === suit).map((c) => c.rank));
    for (let start = 1; start <= 11; start++) {
      for (let len = 3; start + len - 1 <= 13; len++) {
        const run = [];
        for (let r = start; r < start + len; r++) run.push(r);
        if (run.every((r) => ranks.has(r))) melds.push(new Set(cards.filter((c) => c.suit === suit && run.includes(c.rank)).map((c) => c.code)));
      }
    }
  }
  for (let rank = 1; rank <= 13; rank++) {
    const held = cards.filter((c) => c.rank === rank).map((c) => c.code);
    for (let mask = 0; mask < 1 << held.length; mask++) {
      const chosen = held.filter((_, i) => mask & (1 << i));
      if (chosen.length >= 3) melds.push(new Set(chosen));
    }
  }
  const total = (used) => cards.filter((c) => !used.has(c.code)).reduce((s, c) => s + cardPoints(c), 0);
  let best = total(new Set());
  const visit = (from, used) => {
    best = Math.min(best, total(used));
    for (let i = from; i < melds.length; i++) {
      if ([...melds[i]].every((code) => !used.has(code))) visit(i + 1, new Set([...used, ...melds[i]]));
    }
  };
  visit(0, new Set());
  return best;
}

test('best arrangement: agrees with a brute force on random hands', () => {
  let seed = 20261224;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const deck = newDeck();
  for (let i = 0; i < 1500; i++) {
    const size = i % 2 ? 14 : 13;
    const pack = i % 3 === 0 ? deck.filter((c) => c[1] === 'S' || c[1] === 'H') : [...deck];
    const hand = [];
    while (hand.length < size) hand.push(...pack.splice(random(pack.length), 1));
    assert.equal(deadwoodOf(hand), bruteForceDeadwood(hand), hand.join(' '));
  }
});

test('cards: every code of the pack is well formed and reads back', () => {
  const deck = newDeck();
  assert.equal(new Set(deck).size, 52);
  for (const code of deck) {
    assert.match(code, /^[A2-90JQK][SHDC]$/);
    const d = cardData(code);
    assert.equal(d.code, code);
    assert.ok(['CLUBS', 'DIAMONDS', 'HEARTS', 'SPADES'].includes(d.suit));
    assert.ok(/^(ACE|[2-9]|10|JACK|QUEEN|KING)$/.test(d.value));
  }
  assert.deepEqual(cardData('0H'), { code: '0H', image: 'cards/0H.png', images: { svg: 'cards/0H.svg', png: 'cards/0H.png' }, value: '10', suit: 'HEARTS' });
  for (const bad of ['10H', '1H', 'XH', 'AH ', 'ah', '', null, 7]) assert.equal(parseCode(bad), null, String(bad));
  assert.equal(deadwoodOf([]), 0);
});
