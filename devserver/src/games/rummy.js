'use strict';
/*
 * Rummy game server on the namespace "/rummyserver": two players, one pack. The server owns the game: it
 * deals, decides every stock draw, keeps its own copy of both hands, gives the turns, judges declarations and
 * ends the game. The clients show the table and report their moves.
 *
 * Handshake: query playerId and matchId, CONNECT auth { token }; as for Ludo the token must belong to
 * playerId, playerId must be a player of a Rummy match that is still playing, and a player who has lost this
 * game is refused. A second connection of the same player replaces the first.
 *
 * A card travels as CardData { code, image, images: { svg, png }, value, suit }: code = rank letter (A, 2..9,
 * 0 for the ten, J, Q, K) + suit letter (S, H, D, C); value "ACE", "2".."10", "JACK", "QUEEN", "KING"; suit
 * "CLUBS", "DIAMONDS", "HEARTS", "SPADES". In the short payloads a card is its code ("cardCode").
 *
 * Client to server:
 *   player_ready                     null            the table waits; deal_cards follows when both are ready
 *   match_cancelled                  null            the client gave up waiting for the deal: it loses
 *   cards_received                   null            the deal is laid out; start_turn follows when both are
 *   request_card                     null            any time: answered with card_fetched
 *   card_taken_from_discard          { cardCode }    the top of the discard pile, as the take of a turn
 *   drop_card                        { cardCode }    the discard of a turn
 *   game_ended                       null            a declaration: one card went to the finish pile
 *   end_turn                         null            the turn is over
 *   pass_turn                        null            not part of play; ignored
 *
 * Server to client:
 *   deal_cards                       { players: [{ playerId, cards: [CardData x13] }, x2], lastCard: CardData }
 *                                    to both, in the match's player order; lastCard opens the discard pile
 *   card_fetched                     { requestedBy, card: CardData }   to that player only: the card its next
 *                                    stock draw yields; sent on request_card and before each of its turns
 *   start_turn                       { playerId }    to both: the first turn (stock only)
 *   next_turn                        { playerId }    to both: every later turn, after the previous end_turn
 *   card_taken_from_deck             { playerId, cardCode }   to the other: that player drew from the stock
 *   card_taken_from_discard_confirm  { playerId, cardCode }   to the other: that player took the discard top
 *   card_dropped                     { playerId, cardCode }   to the other: that player's discard
 *   shuffle_pile                     { topCard: CardData }    to both: the stock ran out and the discard pile,
 *                                    all but its top card, was shuffled into a new stock
 *   on_game_ended                    { playerId, reason }     to both: the game is over and playerId won;
 *                                    reason "declared" | "invalid_declaration" | "turn_limit"
 *   end_game                         { playerId, reason }     to the remaining player: playerId left the game
 *   player_disconnected              { playerId }    to the remaining player, with end_game
 *   error                            { message }     to the sender of a report the server ignored
 *
 * Rules of this server:
 * - The stock draw is never reported by the client: a turn whose first move is drop_card or game_ended drew
 *   from the stock, and the server puts the card it announced (the stock's top) into that hand.
 * - Reports that do not match the server's copy (a card not in that hand, the card just taken from the discard
 *   pile played away at once, anything out of turn or malformed) are ignored and logged.
 * - A declaration is good when one card of the fourteen, other than a card just taken from the discard pile,
 *   can go to the finish pile leaving thirteen cards without deadwood under the table's own meld finder
 *   (rummyRules.js). After the declarer's end_turn (or five seconds) the game ends: a good declaration wins, a
 *   bad one loses. The table names the player whose turn it is as the winner, so when the winner is the other
 *   player a next_turn naming the winner goes out just before on_game_ended.
 * - After rummyTurnLimit (120) turns the game ends and the lower deadwood wins (a tie goes to the player
 *   listed first in the match).
 * - Leaving on purpose loses at once, a lost connection after rummyGraceSeconds (10); a player who has not
 *   sent player_ready within rummyStartTimeoutSeconds (25) of the first connection loses. The remaining player
 *   is dealt in if need be and gets end_game once its table is up. The winner list is [winner, loser].
 */
const crypto = require('node:crypto');
const { cardData, isCardCode, newDeck, secureShuffle } = require('./cards');
const rummyRules = require('./rummyRules');
const { textMember, optionMs, optionInt, timer } = require('./common');
const { Table, serveTables } = require('./table');

const HAND_SIZE = 13;
const DECLARE_WAIT_MS = 5000;
const TABLE_UP_WAIT_MS = 15000;

/** One Rummy game: its seats (see Table), the pack, both hands and the turn. waiting -> dealt -> playing -> finished. */
class RummyMatch extends Table {
  constructor(nsp, ctx, match, registry, shuffle) {
    const o = ctx.options || {};
    super(nsp, ctx, match, registry, {
      room: `rummy:${match._id}`,
      graceMs: optionMs(o, 'rummyGraceSeconds', 10),
      startMs: optionMs(o, 'rummyStartTimeoutSeconds', 25),
    });
    this.shuffle = shuffle;
    this.turnLimit = optionInt(o, 'rummyTurnLimit', 120);
    this.received = new Set();
    this.hands = new Map();
    this.stock = []; // top = last
    this.discard = []; // top = last
    this.turn = null;
    this.turnsPlayed = 0;
    this.declareTimer = null;
    this.tableUpTimer = null;
  }

  other(userId) {
    return this.players.find((p) => p !== userId);
  }

  events() {
    return {
      player_ready: (u) => this.onReady(u),
      match_cancelled: (u) => this.onCancelled(u),
      cards_received: (u) => this.onCardsReceived(u),
      request_card: (u) => this.onRequestCard(u),
      card_taken_from_discard: (u, p) => this.onTakeDiscard(u, p),
      drop_card: (u, p) => this.onDrop(u, p),
      game_ended: (u) => this.onDeclare(u),
      end_turn: (u) => this.onEndTurn(u),
      pass_turn: (u, p) => this.ignore(u, 'pass_turn', p, 'not part of play'),
    };
  }

  gameTimers() {
    return [this.declareTimer, this.tableUpTimer];
  }

  /** Logged, and the sender is told why. */
  ignore(userId, event, payload, why) {
    super.ignore(userId, event, payload, why);
    this.toPlayer(userId, 'error', { message: `${event} ignored: ${why}` });
  }

  // --- deal and start ------------------------------------------------------------------------------------

  // Sent by a table that saw no deal within its wait: that client has gone back to the lobby.
  onCancelled(userId) {
    this.eliminate(userId, 'gave up waiting for the deal');
  }

  /** Everyone still in the game is ready: the deal. */
  begin() {
    const deck = this.shuffle(newDeck());
    const valid = Array.isArray(deck) && deck.length === 52 && new Set(deck).size === 52 && deck.every(isCardCode);
    const cards = valid ? deck : secureShuffle(newDeck());
    this.players.forEach((p, i) => this.hands.set(p, cards.slice(i * HAND_SIZE, (i + 1) * HAND_SIZE)));
    this.discard = [cards[2 * HAND_SIZE]];
    this.stock = cards.slice(2 * HAND_SIZE + 1);
    this.phase = 'dealt';
    this.toAll('deal_cards', {
      players: this.players.map((p) => ({ playerId: p, cards: this.hands.get(p).map(cardData) })),
      lastCard: cardData(this.discard[0]),
    });
    this.log('dealt');
    this.tableUpTimer = timer(TABLE_UP_WAIT_MS, () => this.onTablesUp(true));
  }

  onCardsReceived(userId) {
    if (this.phase !== 'dealt' || !this.inGame(userId)) return;
    this.received.add(userId);
    if (this.remaining().every((p) => this.received.has(p))) this.onTablesUp(false);
  }

  onTablesUp(timedOut) {
    if (this.phase !== 'dealt') return;
    clearTimeout(this.tableUpTimer);
    if (timedOut) this.log('not every table reported the deal; going on');
    if (this.left.length) {
      const winner = this.players.find((p) => this.inGame(p));
      this.finish(winner, 'player_left', 'end_game');
      return;
    }
    this.phase = 'playing';
    const first = this.players[crypto.randomInt(this.players.length)];
    this.startTurn(first, 'start_turn');
  }

  // --- turns ---------------------------------------------------------------------------------------------

  startTurn(userId, event) {
    this.refillStock();
    this.turn = { player: userId, first: event === 'start_turn', took: null, taken: null, dropped: false, declared: null };
    this.sendFetched(userId);
    this.toAll(event, { playerId: userId });
  }

  /** When the stock is empty, the discard pile but its top card becomes the new stock, shuffled. */
  refillStock() {
    if (this.stock.length > 0 || this.discard.length < 2) return;
    const top = this.discard.pop();
    this.stock = secureShuffle(this.discard);
    this.discard = [top];
    this.log(`stock ran out; ${this.stock.length} cards shuffled back`);
    this.toAll('shuffle_pile', { topCard: cardData(top) });
  }

  sendFetched(userId) {
    if (this.stock.length === 0) return false;
    this.toPlayer(userId, 'card_fetched', { requestedBy: userId, card: cardData(this.stock[this.stock.length - 1]) });
    return true;
  }

  onRequestCard(userId) {
    if ((this.phase !== 'dealt' && this.phase !== 'playing') || !this.inGame(userId)) {
      return this.ignore(userId, 'request_card', null, 'no game in play');
    }
    if (!this.sendFetched(userId)) this.ignore(userId, 'request_card', null, 'the stock is empty until the next turn');
  }

  /** The turn of `userId` in play, or null (the report is logged as ignored). */
  currentTurn(userId, event, payload) {
    if (this.phase !== 'playing' || !this.turn) {
      this.ignore(userId, event, payload, 'no game in play');
      return null;
    }
    if (this.turn.player !== userId) {
      this.ignore(userId, event, payload, 'not their turn');
      return null;
    }
    return this.turn;
  }

  onTakeDiscard(userId, payload) {
    const t = this.currentTurn(userId, 'card_taken_from_discard', payload);
    if (!t) return;
    const code = textMember(payload, 'cardCode');
    if (!isCardCode(code)) return this.ignore(userId, 'card_taken_from_discard', payload, 'malformed');
    if (t.took !== null || t.declared) {
      return this.ignore(userId, 'card_taken_from_discard', payload, 'this turn has had its take');
    }
    if (t.first) return this.ignore(userId, 'card_taken_from_discard', payload, 'the first turn draws from the stock');
    if (this.discard[this.discard.length - 1] !== code) {
      return this.ignore(userId, 'card_taken_from_discard', payload, 'not the top of the discard pile');
    }
    this.discard.pop();
    this.hands.get(userId).push(code);
    t.took = 'discard';
    t.taken = code;
    this.toPlayer(this.other(userId), 'card_taken_from_discard_confirm', { playerId: userId, cardCode: code });
  }

  /** A turn that discards or declares without a take drew from the stock: the card the server announced. */
  takeFromStock(userId, t, event) {
    if (t.took !== null) return true;
    if (this.stock.length === 0) {
      this.ignore(userId, event, null, 'nothing was taken and the stock is empty');
      return false;
    }
    const code = this.stock.pop();
    this.hands.get(userId).push(code);
    t.took = 'stock';
    t.taken = code;
    this.toPlayer(this.other(userId), 'card_taken_from_deck', { playerId: userId, cardCode: code });
    return true;
  }

  onDrop(userId, payload) {
    const t = this.currentTurn(userId, 'drop_card', payload);
    if (!t) return;
    const code = textMember(payload, 'cardCode');
    if (!isCardCode(code)) return this.ignore(userId, 'drop_card', payload, 'malformed');
    if (t.dropped || t.declared) return this.ignore(userId, 'drop_card', payload, 'this turn has had its discard');
    if (!this.takeFromStock(userId, t, 'drop_card')) return;
    const hand = this.hands.get(userId);
    const at = hand.indexOf(code);
    if (at < 0) return this.ignore(userId, 'drop_card', payload, 'not in their hand');
    if (t.took === 'discard' && code === t.taken) {
      return this.ignore(userId, 'drop_card', payload, 'the card just taken from the discard pile');
    }
    hand.splice(at, 1);
    this.discard.push(code);
    t.dropped = true;
    this.toPlayer(this.other(userId), 'card_dropped', { playerId: userId, cardCode: code });
  }

  onDeclare(userId) {
    const t = this.currentTurn(userId, 'game_ended', null);
    if (!t) return;
    if (t.dropped || t.declared) return this.ignore(userId, 'game_ended', null, 'this turn has had its discard');
    if (!this.takeFromStock(userId, t, 'game_ended')) return;
    const hand = this.hands.get(userId);
    const card = rummyRules.findDeclarationCard(hand, t.took === 'discard' ? t.taken : null);
    t.declared = { valid: card !== null, card };
    if (card !== null) hand.splice(hand.indexOf(card), 1);
    this.log(`${userId} declared: ${card !== null ? `good, ${card} to the finish pile` : `no good (${hand.join(' ')})`}`);
    this.declareTimer = timer(DECLARE_WAIT_MS, () => this.concludeDeclaration());
  }

  concludeDeclaration() {
    const t = this.turn;
    if (this.phase !== 'playing' || !t || !t.declared) return;
    clearTimeout(this.declareTimer);
    if (t.declared.valid) this.finish(t.player, 'declared', 'on_game_ended');
    else this.finish(this.other(t.player), 'invalid_declaration', 'on_game_ended');
  }

  onEndTurn(userId) {
    const t = this.currentTurn(userId, 'end_turn', null);
    if (!t) return;
    if (t.declared) {
      this.concludeDeclaration();
      return;
    }
    if (!t.dropped) return this.ignore(userId, 'end_turn', null, 'the turn has no discard');
    this.turnsPlayed++;
    if (this.turnsPlayed >= this.turnLimit) {
      this.endOnTurnLimit();
      return;
    }
    this.startTurn(this.other(userId), 'next_turn');
  }

  endOnTurnLimit() {
    const scores = this.players.map((p) => ({ p, deadwood: rummyRules.deadwoodOf(this.hands.get(p)) }));
    // A stable sort keeps the match's player order on a tie.
    scores.sort((a, b) => a.deadwood - b.deadwood);
    this.log(`turn limit of ${this.turnLimit} reached; deadwood ${scores.map((s) => `${s.p} ${s.deadwood}`).join(', ')}`);
    this.finish(scores[0].p, 'turn_limit', 'on_game_ended');
  }

  // --- leaving and the end -------------------------------------------------------------------------------

  eliminate(userId, why) {
    const t = this.turn;
    if (this.phase === 'playing' && this.inGame(userId) && t && t.player === userId && t.declared) {
      // The declaration was made before leaving; it decides the game.
      this.concludeDeclaration();
      return;
    }
    super.eliminate(userId, why);
  }

  playerOut() {
    const rest = this.remaining();
    if (rest.length === 0) {
      this.abandon();
      return;
    }
    // The remaining player hears of it on a table that is up: deal first if need be, then wait for its
    // cards_received (onTablesUp ends the game).
    if (this.phase === 'waiting') this.maybeStart();
    else if (this.phase === 'dealt') {
      if (rest.every((p) => this.received.has(p))) this.onTablesUp(false);
    } else this.finish(rest[0], 'player_left', 'end_game');
  }

  finish(winner, reason, how) {
    if (this.finished) return;
    const loser = this.other(winner);
    const turnHolder = this.turn ? this.turn.player : null;
    this.end();
    this.recordResult([winner, loser], reason, `${winner} won`);
    if (how === 'end_game') {
      this.toPlayer(winner, 'player_disconnected', { playerId: loser });
      this.toPlayer(winner, 'end_game', { playerId: loser, reason });
    } else {
      if (turnHolder !== winner) this.toAll('next_turn', { playerId: winner });
      this.toAll('on_game_ended', { playerId: winner, reason });
    }
    this.release();
  }
}

/**
 * Mounts the Rummy game server on `nsp` (io.of('/rummyserver')). `deps.shuffle(deck) -> deck` may replace
 * the cryptographic shuffle of the deal (tests fix a deal with it): hands are cards 0-12 and 13-25 in the
 * match's player order, card 26 opens the discard pile and the last card is the top of the stock. A deal
 * that is not the 52 distinct cards is replaced by a secure shuffle. Returns { matches } for inspection and
 * close(), which stops every game's timers when the server stops.
 */
function attach(nsp, ctx, deps = {}) {
  const shuffle = typeof deps.shuffle === 'function' ? deps.shuffle : secureShuffle;
  return serveTables(nsp, ctx, 'Rummy', (match, registry, matchId) => {
    if (match.players.length !== 2 || new Set(match.players).size !== 2) {
      ctx.log(`match ${matchId}: a Rummy table seats two, the match has ${match.players.length} players`);
      return null;
    }
    return new RummyMatch(nsp, ctx, match, registry, shuffle);
  });
}

module.exports = { attach, RummyMatch };
