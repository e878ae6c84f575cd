'use strict';
// The Rummy server's copy of one round's cards: the pack dealt into both hands, the first discard and the stock,
// and every card's moves between them. It knows where each card is, not whose turn it is or whether a move is
// allowed (rummyReferee.js judges that); the stock's and the discard pile's top are their last cards.
const crypto = require('node:crypto');
const { isCardCode, newDeck, secureShuffle } = require('./cards');

const HAND_SIZE = 13;

/** Whether `deck` is one whole pack: 52 distinct card codes. */
function isWholePack(deck) {
  return Array.isArray(deck) && deck.length === 52 && new Set(deck).size === 52 && deck.every(isCardCode);
}

class RummyBoard {
  /**
   * Deals `deck` (52 codes; anything else is replaced by a secure shuffle) to `players` in order: cards 0-12 to
   * the first, 13-25 to the second, card 26 opens the discard pile, the rest is the stock (its last card on top).
   */
  constructor(players, deck) {
    const cards = isWholePack(deck) ? [...deck] : secureShuffle(newDeck());
    this.players = [...players];
    this.hands = new Map(this.players.map((p, i) => [p, cards.slice(i * HAND_SIZE, (i + 1) * HAND_SIZE)]));
    this.discard = [cards[this.players.length * HAND_SIZE]];
    this.stock = cards.slice(this.players.length * HAND_SIZE + 1);
  }

  hand(player) {
    return this.hands.get(player) || [];
  }

  stockTop() {
    return this.stock.length ? this.stock[this.stock.length - 1] : null;
  }

  discardTop() {
    return this.discard.length ? this.discard[this.discard.length - 1] : null;
  }

  /** The stock's top card into `player`'s hand; returns it (null when the stock is empty). */
  drawStock(player) {
    if (!this.stock.length) return null;
    const code = this.stock.pop();
    this.hands.get(player).push(code);
    return code;
  }

  /** The discard pile's top card into `player`'s hand; returns it. */
  takeDiscard(player) {
    const code = this.discard.pop();
    this.hands.get(player).push(code);
    return code;
  }

  /** `code` from `player`'s hand onto the discard pile. */
  discardFrom(player, code) {
    this.removeFrom(player, code);
    this.discard.push(code);
  }

  removeFrom(player, code) {
    const hand = this.hands.get(player);
    hand.splice(hand.indexOf(code), 1);
  }

  /**
   * The stock's top card goes somewhere below the new top (at random), so that a card shown to one player and
   * not taken is never the other's next draw while the stock holds another card.
   */
  buryStockTop() {
    if (this.stock.length < 2) return;
    const top = this.stock.pop();
    this.stock.splice(crypto.randomInt(this.stock.length), 0, top);
  }

  /** When the stock is empty, the discard pile but its top card becomes the new stock, shuffled: the top, or null. */
  refillStock() {
    if (this.stock.length > 0 || this.discard.length < 2) return null;
    const top = this.discard.pop();
    this.stock = secureShuffle(this.discard);
    this.discard = [top];
    return top;
  }
}

module.exports = { RummyBoard, HAND_SIZE, isWholePack };
