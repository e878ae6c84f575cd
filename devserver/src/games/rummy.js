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
 *   match_cancelled                  null            the client gave up waiting for the deal: the match is
 *                                    called off
 *   cards_received                   null            the deal is laid out; start_turn follows when both are
 *   request_card                     null            in the player's own turn, before its take: answered
 *                                    with card_fetched
 *   card_taken_from_discard          { cardCode }    the top of the discard pile, as the take of a turn
 *   drop_card                        { cardCode }    the discard of a turn
 *   game_ended                       { cardCode }    a declaration: that card went to the finish pile (older
 *                                    clients send null: any one card of the hand may be the one)
 *   end_turn                         null            the turn is over
 *   pass_turn                        null            not part of play; ignored
 *
 * Server to client:
 *   deal_cards                       { players: [{ playerId, cards: [CardData x13], cardCount }, x2], lastCard,
 *                                    hiddenHands: true, settlesTimeouts: true }   to each player, in the match's
 *                                    player order; lastCard opens the discard pile. Each player sees its own
 *                                    cards only: the other entry has no cards, just cardCount (rummyOpenHands
 *                                    sends both hands). settlesTimeouts says that this server settles a silent
 *                                    seat's turn and tells that seat (the decided card_dropped below)
 *   card_fetched                     { requestedBy, card: CardData }   to that player only: the card its next
 *                                    stock draw yields; sent on request_card and before each of its turns
 *   start_turn                       { playerId }    to both: the first turn (stock only)
 *   next_turn                        { playerId }    to both: every later turn, after the previous end_turn
 *   card_taken_from_deck             { playerId }    to the other: that player drew from the stock (with
 *                                    cardCode only under rummyOpenHands)
 *   card_taken_from_discard_confirm  { playerId, cardCode }   to the other: that player took the discard top
 *   card_dropped                     { playerId, cardCode }   to the other: that player's discard
 *                                    { playerId, cardCode, decidedBy: "server", hand: [code x13], discard: [code] }
 *                                    to the silent player itself, when the turn clock played its turn: the
 *                                    server's discard for it, its hand and the discard pile (bottom to top) after
 *                                    the turn, which its table takes over whatever it played itself meanwhile
 *   shuffle_pile                     { topCard: CardData }    to both: the stock ran out and the discard pile,
 *                                    all but its top card, was shuffled into a new stock
 *   on_game_ended                    { playerId, reason, cardCode, prize, hands: [{ playerId, cards }] }
 *                                    to both: the game is over and playerId won; reason "declared" |
 *                                    "invalid_declaration" | "turn_limit" | "player_left"; cardCode is the card
 *                                    on the finish pile (absent when there is none); prize what the winner was
 *                                    paid; hands every hand as the server holds it (the reveal)
 *   player_disconnected              { playerId }    to the remaining player, when the other left
 *   match_called_off                 { matchId, reason: "player_absent", players, absent, refunded: "true" }
 *                                    (all text) to every connected player, instead of the deal, when a player
 *                                    did not reach the table within rummyStartTimeoutSeconds (25) of the
 *                                    match's forming or left before the deal; right after the CONNECT of a
 *                                    player joining a called-off match
 *   error                            { message }     to the sender of a report the server ignored
 *
 * Rules of this server:
 * - The stock draw is never reported by the client: a turn whose first move is drop_card or game_ended drew
 *   from the stock, and the server puts the card it announced (the stock's top) into that hand.
 * - Reports that do not match the server's copy (a card not in that hand, the card just taken from the discard
 *   pile played away at once, anything out of turn or malformed) are ignored and logged.
 * - A declaration names the card on the finish pile; it is good when the thirteen cards left meld completely
 *   under the table's own best arrangement (rummyRules.js). The card must be in the hand and may not be the card
 *   just taken from the discard pile. A bare declaration (older clients) is good when any card of the hand but
 *   that one would do. After the declarer's end_turn (or five seconds) the game ends: a good declaration wins,
 *   a bad one loses.
 * - After rummyTurnLimit (120) turns the game ends and the lower deadwood wins (a tie goes to the player
 *   listed first in the match); so does a turn that finds the stock empty with nothing to shuffle back.
 * - Every turn has a clock: rummyTurnSeconds (20, the table's own) plus rummyTurnGraceSeconds (8) for the
 *   network. When a player's turn runs out without a move (on the line, or cut while the server recovers
 *   connections; without recovery the clock waits for a cut line), the server plays the table's automatic
 *   move for it (the stock on the first turn, else a pile at random; then a random unmelded card, never the
 *   one just taken from the discard pile) and relays it to the other as if the player had played it. The silent
 *   player is told too (the decided card_dropped): a cut line gets it in the replay of what it missed, a late
 *   client at once, and either makes its hand and piles the server's. Whatever it sends for that turn later is
 *   refused (the turn has passed). Only a move this server accepted (a take, a discard, a declaration) plays a
 *   turn: pass_turn, a refused or late report, an end_turn without a discard or a request_card count for nothing,
 *   and three turns in a row that the clock played without one end the game as a leave.
 * - A refused report changes nothing (a refused discard has not drawn the stock card either). More than
 *   rummyEventsPerSecond (50) reports a second from one player are dropped and logged.
 * - A player whose line is down keeps its seat for rummyGraceSeconds (the recovery window when the server
 *   recovers connections, else 10), and its turns do not wait for it: the clock plays them as above, and the
 *   decided card_dropped waits in the replay of its connection.
 * - Leaving on purpose loses at once, a lost connection after that grace; a player who has not
 *   sent player_ready within rummyStartTimeoutSeconds (25) of the first connection loses. The remaining player
 *   is dealt in if need be and, once its table is up, wins (on_game_ended with reason player_left; this
 *   server never sends end_game). The winner list is [winner, loser].
 */
const crypto = require('node:crypto');
const { cardData, isCardCode, newDeck, secureShuffle } = require('./cards');
const rummyRules = require('./rummyRules');
const { textMember, optionMs, optionInt, timer } = require('./common');
const { Table, serveTables } = require('./table');

const HAND_SIZE = 13;
const DECLARE_WAIT_MS = 5000;
const TABLE_UP_WAIT_MS = 15000;
const TIMED_OUT_TURNS_TO_LEAVE = 3;

/** One Rummy game: its seats (see Table), the pack, both hands and the turn. waiting -> dealt -> playing -> finished. */
class RummyMatch extends Table {
  constructor(nsp, ctx, match, registry, shuffle) {
    const o = ctx.options || {};
    super(nsp, ctx, match, registry, {
      room: `rummy:${match._id}`,
      graceMs: optionMs(o, 'rummyGraceSeconds', o.recoverySeconds > 0 ? o.recoverySeconds : 10),
      startMs: optionMs(o, 'rummyStartTimeoutSeconds', 25),
    });
    this.shuffle = shuffle;
    this.tableId = match.tableId;
    this.turnLimit = optionInt(o, 'rummyTurnLimit', 120);
    this.turnMs = optionMs(o, 'rummyTurnSeconds', 20) + optionMs(o, 'rummyTurnGraceSeconds', 8);
    this.openHands = Boolean(o.rummyOpenHands);
    this.eventsPerSecond = optionInt(o, 'rummyEventsPerSecond', 50);
    this.rate = new Map(); // userId -> { second, count, dropped }
    this.timedOut = new Map(); // userId -> timed-out turns in a row
    this.recovers = o.recoverySeconds > 0; // a lost line may come back with every event it missed
    this.lastSocket = new Map(); // userId -> its latest connection, live or cut
    this.turnTimer = null;
    this.finishCard = null;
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
    const handlers = {
      player_ready: (u) => this.onReady(u),
      match_cancelled: (u) => this.onCancelled(u),
      cards_received: (u) => this.onCardsReceived(u),
      request_card: (u) => this.onRequestCard(u),
      card_taken_from_discard: (u, p) => this.onTakeDiscard(u, p),
      drop_card: (u, p) => this.onDrop(u, p),
      game_ended: (u, p) => this.onDeclare(u, p),
      end_turn: (u) => this.onEndTurn(u),
      pass_turn: (u, p) => this.ignore(u, 'pass_turn', p, 'not part of play'),
    };
    const limited = {};
    for (const [event, handler] of Object.entries(handlers)) {
      limited[event] = (u, p, socket) => {
        if (this.overRate(u, event)) return;
        handler(u, p, socket);
      };
    }
    return limited;
  }

  /** True (and logged once a second) when `userId` has sent more reports this second than any table would. */
  overRate(userId, event) {
    const second = Math.floor(Date.now() / 1000);
    let r = this.rate.get(userId);
    if (!r || r.second !== second) {
      if (r && r.dropped) this.log(`dropped ${r.dropped} reports from ${userId} over the rate of ${this.eventsPerSecond}/s`);
      r = { second, count: 0, dropped: 0 };
      this.rate.set(userId, r);
    }
    r.count++;
    if (r.count <= this.eventsPerSecond) return false;
    if (r.dropped++ === 0) this.log(`${userId} is over ${this.eventsPerSecond} reports a second; dropping ${event} and what follows`);
    return true;
  }

  gameTimers() {
    return [this.declareTimer, this.tableUpTimer, this.turnTimer];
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
    // Each player is dealt its own hand and sees only how many cards the other holds.
    for (const viewer of this.players) {
      this.toPlayer(viewer, 'deal_cards', {
        players: this.players.map((p) => ({
          playerId: p,
          cards: this.openHands || p === viewer ? this.hands.get(p).map(cardData) : [],
          cardCount: this.hands.get(p).length,
        })),
        lastCard: cardData(this.discard[0]),
        hiddenHands: !this.openHands,
        settlesTimeouts: true,
      });
    }
    this.log(`dealt${this.openHands ? ' (open hands)' : ''}`);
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
      this.finish(winner, 'player_left');
      return;
    }
    this.phase = 'playing';
    const first = this.players[crypto.randomInt(this.players.length)];
    this.startTurn(first, 'start_turn');
  }

  // --- turns ---------------------------------------------------------------------------------------------

  startTurn(userId, event) {
    this.refillStock();
    if (this.stock.length === 0) {
      // Nothing to draw and nothing to shuffle back: no turn can be played any more.
      this.log(`the stock is empty with ${this.discard.length} card(s) on the discard pile; ending as at the turn limit`);
      this.endOnTurnLimit();
      return;
    }
    this.turn = {
      player: userId, first: event === 'start_turn', took: null, taken: null, dropped: false, declared: null, ownMove: false,
    };
    this.sendFetched(userId);
    this.toAll(event, { playerId: userId });
    this.armTurnClock();
  }

  // --- the turn clock ------------------------------------------------------------------------------------

  armTurnClock() {
    clearTimeout(this.turnTimer);
    const t = this.turn;
    this.turnTimer = timer(this.turnMs, () => this.onTurnTimeout(t));
  }

  /** The turn ran out: a player on the line who made no move gets the table's automatic move. */
  onTurnTimeout(t) {
    if (this.phase !== 'playing' || this.turn !== t || t.declared) return;
    const userId = t.player;
    if (!this.sockets.has(userId) && !this.recovers) {
      // The line is down and its grace is running; the clock waits with it (without recovery the seat could
      // never learn what was played for it).
      this.armTurnClock();
      return;
    }
    const count = t.ownMove ? 0 : (this.timedOut.get(userId) || 0) + 1;
    this.timedOut.set(userId, count);
    this.log(`${userId} let the turn run out (${count} in a row); playing it automatically`);
    this.playAutomatically(userId, t);
    if (this.finished) return;
    this.tellDecision(userId, t);
    if (count >= TIMED_OUT_TURNS_TO_LEAVE) {
      this.eliminate(userId, `let ${count} turns in a row run out`);
      return;
    }
    this.endTurn(userId);
  }

  /** The table's automatic move: take (stock on the first turn, else a pile at random), then a random discard. */
  playAutomatically(userId, t) {
    if (t.took === null) {
      const fromDiscard = !t.first && this.discard.length > 0 && crypto.randomInt(2) === 1;
      if (fromDiscard) this.applyTakeDiscard(userId, t, this.discard[this.discard.length - 1]);
      else if (!this.takeFromStock(userId, t, 'turn clock')) return;
    }
    if (t.dropped) return;
    const hand = this.hands.get(userId);
    const valid = (c) => !(t.took === 'discard' && c === t.taken);
    const loose = rummyRules.analyseHand(hand).deadwoodCards.filter(valid);
    const candidates = loose.length ? loose : hand.filter(valid);
    this.applyDrop(userId, t, candidates[crypto.randomInt(candidates.length)]);
  }

  listen(socket, userId) {
    this.lastSocket.set(userId, socket);
    super.listen(socket, userId);
  }

  /**
   * What one player is told reaches a cut line too when it comes back: sent to its connection's own room, it is
   * kept for the recovery with everything else it missed.
   */
  toPlayer(userId, event, payload) {
    const live = this.sockets.get(userId);
    if (live) {
      live.emit(event, payload);
      return;
    }
    const cut = this.recovers && this.inGame(userId) ? this.lastSocket.get(userId) : null;
    if (cut) this.nsp.to(cut.id).emit(event, payload);
  }

  /** The silent player's own client hears what the server played for it, with the hand and pile it left. */
  tellDecision(userId, t) {
    if (!t.dropped) return;
    this.toPlayer(userId, 'card_dropped', {
      playerId: userId,
      cardCode: this.discard[this.discard.length - 1],
      decidedBy: 'server',
      hand: [...this.hands.get(userId)],
      discard: [...this.discard],
    });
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
    // Only the player whose turn it is may see the stock's top: for anyone else it is a hidden card (the next
    // draw of the player in turn).
    const t = this.currentTurn(userId, 'request_card', null);
    if (!t) return;
    if (t.took !== null) return this.ignore(userId, 'request_card', null, 'this turn has had its take');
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
    this.applyTakeDiscard(userId, t, code);
    this.playedOwnMove(userId, t);
  }

  /**
   * Only a move the server accepted (a take, a discard, a declaration) plays a turn: such a turn is not a
   * timed-out one even if the clock has to finish it. Anything else the player sends (pass_turn, a refused or
   * late report, an end_turn without a discard) counts for nothing.
   */
  playedOwnMove(userId, t) {
    t.ownMove = true;
    this.timedOut.set(userId, 0);
  }

  applyTakeDiscard(userId, t, code) {
    this.discard.pop();
    this.hands.get(userId).push(code);
    t.took = 'discard';
    t.taken = code;
    // The player was shown the stock's top card and did not take it: it goes somewhere else in the stock, so
    // that it is not the other player's known next draw.
    if (this.stock.length > 1) {
      const top = this.stock.pop();
      this.stock.splice(crypto.randomInt(this.stock.length + 1), 0, top);
    }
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
    // The other player learns that a card was drawn, not which.
    this.toPlayer(this.other(userId), 'card_taken_from_deck', this.openHands ? { playerId: userId, cardCode: code } : { playerId: userId });
    return true;
  }

  /** The hand as it is once this turn's take is in: a turn that has not taken yet draws the stock's top. */
  handAfterTake(userId, t) {
    const hand = this.hands.get(userId);
    if (t.took !== null || this.stock.length === 0) return hand;
    return [...hand, this.stock[this.stock.length - 1]];
  }

  onDrop(userId, payload) {
    const t = this.currentTurn(userId, 'drop_card', payload);
    if (!t) return;
    const code = textMember(payload, 'cardCode');
    if (!isCardCode(code)) return this.ignore(userId, 'drop_card', payload, 'malformed');
    if (t.dropped || t.declared) return this.ignore(userId, 'drop_card', payload, 'this turn has had its discard');
    // Everything is checked before anything moves: a refused discard has not drawn the stock card either.
    if (t.took === null && this.stock.length === 0) {
      return this.ignore(userId, 'drop_card', payload, 'nothing was taken and the stock is empty');
    }
    if (!this.handAfterTake(userId, t).includes(code)) return this.ignore(userId, 'drop_card', payload, 'not in their hand');
    if (t.took === 'discard' && code === t.taken) {
      return this.ignore(userId, 'drop_card', payload, 'the card just taken from the discard pile');
    }
    if (!this.takeFromStock(userId, t, 'drop_card')) return;
    this.applyDrop(userId, t, code);
    this.playedOwnMove(userId, t);
  }

  applyDrop(userId, t, code) {
    const hand = this.hands.get(userId);
    hand.splice(hand.indexOf(code), 1);
    this.discard.push(code);
    t.dropped = true;
    this.toPlayer(this.other(userId), 'card_dropped', { playerId: userId, cardCode: code });
  }

  onDeclare(userId, payload) {
    const t = this.currentTurn(userId, 'game_ended', payload);
    if (!t) return;
    if (t.dropped || t.declared) return this.ignore(userId, 'game_ended', payload, 'this turn has had its discard');
    const named = payload === null ? null : textMember(payload, 'cardCode');
    if (payload !== null && !isCardCode(named)) return this.ignore(userId, 'game_ended', payload, 'malformed');
    const forbidden = t.took === 'discard' ? t.taken : null;
    if (named !== null) {
      if (t.took === null && this.stock.length === 0) {
        return this.ignore(userId, 'game_ended', payload, 'nothing was taken and the stock is empty');
      }
      if (!this.handAfterTake(userId, t).includes(named)) return this.ignore(userId, 'game_ended', payload, 'not in their hand');
      if (named === forbidden) return this.ignore(userId, 'game_ended', payload, 'the card just taken from the discard pile');
    }
    if (!this.takeFromStock(userId, t, 'game_ended')) return;
    clearTimeout(this.turnTimer);
    const hand = this.hands.get(userId);
    let card;
    let valid;
    if (named !== null) {
      // The player's own card goes to the finish pile, whatever the rest holds.
      card = named;
      valid = rummyRules.isCompleteWithout(hand, named);
    } else {
      card = rummyRules.findDeclarationCard(hand, forbidden);
      valid = card !== null;
    }
    t.declared = { valid, card };
    this.playedOwnMove(userId, t);
    if (card !== null) {
      hand.splice(hand.indexOf(card), 1);
      this.finishCard = card;
    }
    this.log(`${userId} declared${named ? ` with ${named}` : ''}: ${valid ? `good, ${card} to the finish pile` : `no good (${hand.join(' ')})`}`);
    this.declareTimer = timer(DECLARE_WAIT_MS, () => this.concludeDeclaration());
  }

  concludeDeclaration() {
    const t = this.turn;
    if (this.phase !== 'playing' || !t || !t.declared) return;
    clearTimeout(this.declareTimer);
    if (t.declared.valid) this.finish(t.player, 'declared');
    else this.finish(this.other(t.player), 'invalid_declaration');
  }

  onEndTurn(userId) {
    const t = this.currentTurn(userId, 'end_turn', null);
    if (!t) return;
    if (t.declared) {
      this.concludeDeclaration();
      return;
    }
    if (!t.dropped) return this.ignore(userId, 'end_turn', null, 'the turn has no discard');
    this.endTurn(userId);
  }

  endTurn(userId) {
    clearTimeout(this.turnTimer);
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
    this.finish(scores[0].p, 'turn_limit');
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
    } else this.finish(rest[0], 'player_left');
  }

  finish(winner, reason) {
    if (this.finished) return;
    const loser = this.other(winner);
    this.end();
    const stored = this.recordResult([winner, loser], reason, `${winner} won`);
    const contest = this.ctx.contests && this.tableId ? this.ctx.contests.get(this.tableId) : null;
    const prize = stored && contest && Number(contest.wonCoin) > 0 ? Number(contest.wonCoin) : 0;
    if (reason === 'player_left') this.toPlayer(winner, 'player_disconnected', { playerId: loser });
    // The reveal: every hand as the server holds it, and the card on the finish pile.
    const ended = {
      playerId: winner,
      reason,
      prize: String(prize),
      hands: this.players.map((p) => ({ playerId: p, cards: (this.hands.get(p) || []).map(cardData) })),
    };
    if (this.finishCard) ended.cardCode = this.finishCard;
    this.toAll('on_game_ended', ended);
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
