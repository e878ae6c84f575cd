'use strict';
// The Rummy pack as the wire knows it. A card travels as its two-letter code: the rank letter (A, 2 to 9, 0 for
// the ten, J, Q, K) and the suit letter (S, H, D, C), so "0H" is the ten of hearts. CardData is the object the
// client reads: code, picture paths, value ("ACE", "2".."10", "JACK", "QUEEN", "KING") and suit ("CLUBS", ...).
// Shuffles draw from crypto.randomInt so no one can predict a deal from earlier ones.
const crypto = require('node:crypto');

const RANK_LETTERS = ['A', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'J', 'Q', 'K'];
const RANK_VALUES = ['ACE', '2', '3', '4', '5', '6', '7', '8', '9', '10', 'JACK', 'QUEEN', 'KING'];
const SUIT_LETTERS = ['C', 'D', 'H', 'S'];
const SUIT_NAMES = { C: 'CLUBS', D: 'DIAMONDS', H: 'HEARTS', S: 'SPADES' };
const CODE_PATTERN = /^[A2-90JQK][SHDC]$/;

/** { code, rank (1..13, ace low), suit (letter) } for a well-formed code, else null. */
function parseCode(code) {
  if (typeof code !== 'string' || !CODE_PATTERN.test(code)) return null;
  return { code, rank: RANK_LETTERS.indexOf(code[0]) + 1, suit: code[1] };
}

function isCardCode(code) {
  return parseCode(code) !== null;
}

/** The CardData object of a well-formed code. */
function cardData(code) {
  const card = parseCode(code);
  if (!card) throw new Error(`not a card code: ${code}`);
  return {
    code,
    image: `cards/${code}.png`,
    images: { svg: `cards/${code}.svg`, png: `cards/${code}.png` },
    value: RANK_VALUES[card.rank - 1],
    suit: SUIT_NAMES[card.suit],
  };
}

/** The 52 codes of one pack, suit by suit, ace to king. */
function newDeck() {
  const deck = [];
  for (const suit of SUIT_LETTERS) for (const rank of RANK_LETTERS) deck.push(rank + suit);
  return deck;
}

/** Fisher-Yates in place with a cryptographic source; returns the array. */
function secureShuffle(array) {
  for (let i = array.length - 1; i > 0; i--) {
    const j = crypto.randomInt(i + 1);
    [array[i], array[j]] = [array[j], array[i]];
  }
  return array;
}

module.exports = { parseCode, isCardCode, cardData, newDeck, secureShuffle, RANK_LETTERS, SUIT_LETTERS };
