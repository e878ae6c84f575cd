'use strict';
// The Rummy server's cards: the deal and the stock card a player was shown and did not take.
const test = require('node:test');
const assert = require('node:assert/strict');
const { RummyBoard } = require('../src/games/rummyBoard');
const { newDeck } = require('../src/games/cards');

test('rummy board: a whole pack is dealt in order; anything else is replaced by a shuffled whole pack', () => {
  const deck = newDeck();
  const board = new RummyBoard(['a', 'b'], deck);
  assert.deepEqual(board.hand('a'), deck.slice(0, 13));
  assert.deepEqual(board.hand('b'), deck.slice(13, 26));
  assert.deepEqual(board.discard, [deck[26]]);
  assert.equal(board.stockTop(), deck[51]);
  for (const bad of [null, deck.slice(1), [...deck.slice(1), deck[1]], [...deck.slice(1), 'XX']]) {
    const other = new RummyBoard(['a', 'b'], bad);
    const all = [...other.hand('a'), ...other.hand('b'), ...other.discard, ...other.stock];
    assert.deepEqual([...all].sort(), [...deck].sort());
  }
});

test('rummy board: the stock card shown and not taken is never the next draw while another card is left', () => {
  for (let size = 1; size <= 5; size++) {
    for (let round = 0; round < 50; round++) {
      const board = new RummyBoard(['a', 'b'], newDeck());
      board.stock = board.stock.slice(-size);
      const shown = board.stockTop();
      board.buryStockTop();
      assert.equal(board.stock.length, size);
      if (size === 1) assert.equal(board.stockTop(), shown, 'the only card stays');
      else assert.notEqual(board.stockTop(), shown, `a stock of ${size}`);
    }
  }
});
