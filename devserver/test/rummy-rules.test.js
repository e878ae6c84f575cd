'use strict';
// The server's copy of the table's meld finder, and the declaration check built on it.
const test = require('node:test');
const assert = require('node:assert/strict');
const { analyseHand, deadwoodOf, findDeclarationCard } = require('../src/games/rummyRules');
const { cardData, parseCode, newDeck } = require('../src/games/cards');

test('meld finder: the table of hands', () => {
  const cases = [
    // runs first melds 5-6-7H (18), sets first the three sevens (21): the sevens win, 5H 6H are deadwood.
    { hand: ['5H', '6H', '7H', '7S', '7D'], deadwood: 11, melds: [['set', '7H 7S 7D']] },
    // sets first gives the sevens and the run 4-6H (36) against the run 4-7H alone (22).
    { hand: ['4H', '5H', '6H', '7H', '7S', '7D'], deadwood: 0, melds: [['set', '7H 7S 7D'], ['run', '4H 5H 6H']] },
    // both orders meld 42: runs first stands.
    { hand: ['3C', '4C', '5C', 'KD', 'KH', 'KS'], deadwood: 0, melds: [['run', '3C 4C 5C'], ['set', 'KD KH KS']] },
    { hand: ['3C', '4C', '5C', '7C', '8C', '9C'], deadwood: 0, melds: [['run', '3C 4C 5C'], ['run', '7C 8C 9C']] },
    { hand: ['8C', '3C', '5C', '4C', '7C', '6C'], deadwood: 0, melds: [['run', '3C 4C 5C 6C 7C 8C']] },
    // the ace is low only: no wrap from king.
    { hand: ['QS', 'KS', 'AS'], deadwood: 21, melds: [] },
    { hand: ['AS', '2S', '3S'], deadwood: 0, melds: [['run', 'AS 2S 3S']] },
    { hand: ['9S', '9H', '9D', '9C'], deadwood: 0, melds: [['set', '9C 9D 9H 9S']] },
    // the ten travels as 0; picture cards count 10, the ace 1.
    { hand: ['0H', 'JH', 'QH', 'KC', '2D', 'AC'], deadwood: 13, melds: [['run', '0H JH QH']] },
    { hand: ['KC', '2D', '9H', '5S', '6S', '7S'], deadwood: 21, melds: [['run', '5S 6S 7S']] },
    // the run 2-4D (9) beats the set of twos (6): 2C 2H are left over.
    { hand: ['2D', '2C', '3D', '2H', '4D'], deadwood: 4, melds: [['run', '2D 3D 4D']] },
  ];
  for (const c of cases) {
    const r = analyseHand(c.hand);
    assert.equal(r.deadwood, c.deadwood, `deadwood of ${c.hand.join(' ')}`);
    const melds = r.melds.map((m) => [m.type, [...m.cards].sort().join(' ')]);
    const expected = c.melds.map(([t, cards]) => [t, cards.split(' ').sort().join(' ')]);
    assert.deepEqual(melds, expected, `melds of ${c.hand.join(' ')}`);
  }
});

test('declaration: one card of fourteen to the finish pile must leave no deadwood', () => {
  const melded = ['AS', '2S', '3S', '4H', '5H', '6H', '7C', '7D', '7H', '9D', '0D', 'JD', 'QD'];
  const cases = [
    { name: 'a spare king', hand: [...melded, 'KC'], forbidden: null, card: 'KC' },
    { name: 'the spare is the card just taken from the discard pile', hand: [...melded, 'KC'], forbidden: 'KC', card: null },
    // the fourth card of the diamond run can go instead of the end of the run.
    { name: 'a longer run gives a card up', hand: [...melded.slice(0, 9), '9D', '0D', 'JD', 'QD', 'KD'], forbidden: null, card: '9D' },
    { name: 'two loose cards', hand: [...melded.slice(0, 12), 'KC', '2H'], forbidden: null, card: null },
    // 3-6H, 7H 7S 7D, 0C JC QC, QH QS QD would meld all thirteen, but neither greedy order finds it: runs
    // first takes 3-7H and strands 7S 7D; sets first takes all four queens and strands 0C JC.
    { name: 'the table is greedy', hand: ['3H', '4H', '5H', '6H', '7H', '7S', '7D', '0C', 'JC', 'QC', 'QH', 'QS', 'QD', 'KS'], forbidden: null, card: null },
  ];
  for (const c of cases) {
    assert.equal(findDeclarationCard(c.hand, c.forbidden), c.card, c.name);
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
