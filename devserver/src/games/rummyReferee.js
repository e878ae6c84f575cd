'use strict';
// The Rummy server's judge of one round: every report of the player in turn (a take from the discard pile, a
// discard, a declaration) is checked against the server's own cards (rummyBoard.js) and either refused with the
// reason, changing nothing, or applied. It also plays the table's automatic move for a silent turn and gives the
// verdict of a round that ends without a declaration. The stock draw is never reported: a turn whose first move
// is a discard or a declaration drew the stock's top card, the one the server announced to that player.
const crypto = require('node:crypto');
const rules = require('./rummyRules');
const { isCardCode } = require('./cards');

class RummyReferee {
  /** `board` a RummyBoard; `randomInt(n)` an integer in [0, n), crypto.randomInt by default. */
  constructor(board, randomInt = crypto.randomInt) {
    this.board = board;
    this.randomInt = randomInt;
    this.turn = null;
  }

  /**
   * A new turn of `player` (`first`: the round's first turn, which draws from the stock). The turn records its
   * take ('stock' | 'discard', and the card), whether it has discarded, its declaration, and whether any move of
   * the player's own was accepted in it.
   */
  startTurn(player, first) {
    this.turn = { player, first, took: null, taken: null, dropped: false, declared: null, ownMove: false };
    return this.turn;
  }

  /** The hand as it is once this turn's take is in: a turn that has not taken yet draws the stock's top. */
  handAfterTake(t) {
    const hand = this.board.hand(t.player);
    if (t.took !== null || this.board.stockTop() === null) return hand;
    return [...hand, this.board.stockTop()];
  }

  /** A take of the discard pile's top `code`: { refused } or { taken }. */
  takeDiscard(t, code) {
    if (!isCardCode(code)) return { refused: 'malformed' };
    if (t.took !== null || t.declared) return { refused: 'this turn has had its take' };
    if (t.first) return { refused: 'the first turn draws from the stock' };
    if (this.board.discardTop() !== code) return { refused: 'not the top of the discard pile' };
    this.applyTakeDiscard(t);
    t.ownMove = true;
    return { taken: code };
  }

  applyTakeDiscard(t) {
    t.took = 'discard';
    t.taken = this.board.takeDiscard(t.player);
    // The player was shown the stock's top card and did not take it.
    this.board.buryStockTop();
    return t.taken;
  }

  /** Why a discard or declaration of `code` (null: a bare declaration) cannot be played now, or ''. */
  cannotPlay(t, code) {
    if (t.dropped || t.declared) return 'this turn has had its discard';
    if (code === null) return '';
    if (t.took === null && this.board.stockTop() === null) return 'nothing was taken and the stock is empty';
    if (!this.handAfterTake(t).includes(code)) return 'not in their hand';
    if (t.took === 'discard' && code === t.taken) return 'the card just taken from the discard pile';
    return '';
  }

  /** A turn that discards or declares without a take draws from the stock: the card drawn, or null. */
  drawIfNeeded(t) {
    if (t.took !== null) return null;
    t.took = 'stock';
    t.taken = this.board.drawStock(t.player);
    return t.taken;
  }

  /** A discard of `code`: { refused } or { drew (the stock card this discard drew, or null), dropped }. */
  drop(t, code) {
    if (!isCardCode(code)) return { refused: 'malformed' };
    // Everything is checked before anything moves: a refused discard has not drawn the stock card either.
    const why = this.cannotPlay(t, code);
    if (why) return { refused: why };
    const drew = this.drawIfNeeded(t);
    this.applyDrop(t, code);
    t.ownMove = true;
    return { drew, dropped: code };
  }

  applyDrop(t, code) {
    this.board.discardFrom(t.player, code);
    t.dropped = true;
  }

  /**
   * A declaration naming the card on the finish pile (`named`, or null for the bare declaration of older
   * clients, where any card that completes the hand will do): { refused } or { drew, card, valid }. The named
   * card goes to the finish pile whatever the rest holds; the declaration is good when the thirteen left meld
   * completely.
   */
  declare(t, named) {
    if (named !== null && !isCardCode(named)) return { refused: 'malformed' };
    const why = this.cannotPlay(t, named);
    if (why) return { refused: why };
    if (named === null && t.took === null && this.board.stockTop() === null) {
      return { refused: 'nothing was taken and the stock is empty' };
    }
    const forbidden = t.took === 'discard' ? t.taken : null;
    const drew = this.drawIfNeeded(t);
    const hand = this.board.hand(t.player);
    let card;
    let valid;
    if (named !== null) {
      card = named;
      valid = rules.isCompleteWithout(hand, named);
    } else {
      card = rules.findDeclarationCard(hand, forbidden);
      valid = card !== null;
    }
    if (card !== null) this.board.removeFrom(t.player, card);
    t.declared = { valid, card };
    t.ownMove = true;
    return { drew, card, valid };
  }

  /**
   * The table's automatic move for a silent turn: take (the stock on the first turn, else a pile at random),
   * then a random unmelded card, never the one just taken from the discard pile. Returns what it did:
   * { took: null | 'stock' | 'discard', card (taken), dropped (null when nothing could be taken) }.
   */
  automaticMove(t) {
    let took = null;
    let card = null;
    if (t.took === null) {
      const fromDiscard = !t.first && this.board.discardTop() !== null && this.randomInt(2) === 1;
      if (fromDiscard) {
        card = this.applyTakeDiscard(t);
        took = 'discard';
      } else {
        card = this.drawIfNeeded(t);
        if (card === null) return { took: null, card: null, dropped: null };
        took = 'stock';
      }
    }
    if (t.dropped) return { took, card, dropped: null };
    const hand = this.board.hand(t.player);
    const valid = (c) => !(t.took === 'discard' && c === t.taken);
    const loose = rules.analyseHand(hand).deadwoodCards.filter(valid);
    const candidates = loose.length ? loose : hand.filter(valid);
    const dropped = candidates[this.randomInt(candidates.length)];
    this.applyDrop(t, dropped);
    return { took, card, dropped };
  }

  /** At the turn limit (or an empty stock): the lower deadwood wins, a tie goes to the first of `players`. */
  limitVerdict(players) {
    const scores = players.map((p) => ({ p, deadwood: rules.deadwoodOf(this.board.hand(p)) }));
    // A stable sort keeps the match's player order on a tie.
    scores.sort((a, b) => a.deadwood - b.deadwood);
    return { winner: scores[0].p, scores };
  }
}

module.exports = { RummyReferee };
