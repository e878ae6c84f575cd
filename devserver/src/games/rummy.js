'use strict';
/*
 * Rummy game server on the namespace "/rummyserver": two players, one pack. The server owns the game: it
 * deals, decides every stock draw, keeps its own copy of both hands, gives the turns, judges declarations and
 * ends the game. The clients show the table and report their moves. A match is one or more rounds (games) on
 * the same table by the contest's mode: each round is dealt anew and scored, and the match ends by the mode.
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
 *                                    seat's turn and tells that seat (the decided card_dropped below). The match:
 *                                    round (1 for the first deal), mode ("points" | "pool101" | "pool201" |
 *                                    "deals"), roundsTotal (points 1; deals 2, 3 once a tie after the second deal
 *                                    calls a decider, and so on; pools 0: until the limit), poolLimit (101 or 201
 *                                    for pools, else 0), matchScores: [{ playerId, score }] before this deal.
 *                                    A later round's deal follows on_round_ended after its nextDealSeconds, with
 *                                    no player_ready; cards_received and start_turn follow as for the first
 *   card_fetched                     { requestedBy, card: CardData }   to that player only: the card its next
 *                                    stock draw yields; sent on request_card and before each of its turns
 *   start_turn                       { playerId }    to both: the first turn (stock only)
 *   next_turn                        { playerId }    to both: every later turn, after the previous end_turn
 *   card_taken_from_deck             { playerId }    to the other: that player drew from the stock (with
 *                                    cardCode under rummyOpenHands, and when the draw was the stock's last card
 *                                    and the other was shown it in its own turn: it knows the card already)
 *   card_taken_from_discard_confirm  { playerId, cardCode }   to the other: that player took the discard top
 *   card_dropped                     { playerId, cardCode }   to the other: that player's discard
 *                                    { playerId, cardCode, decidedBy: "server", hand: [code x13], discard: [code] }
 *                                    to the silent player itself, when the turn clock played its turn: the
 *                                    server's discard for it, its hand and the discard pile (bottom to top) after
 *                                    the turn, which its table takes over whatever it played itself meanwhile
 *   shuffle_pile                     { topCard: CardData }    to both: the stock ran out and the discard pile,
 *                                    all but its top card, was shuffled into a new stock
 *   on_round_ended                   { round, roundsTotal, playerId, reason, cardCode, roundScore,
 *                                    scores: [{ playerId, roundScore, matchScore }], hands: [{ playerId, cards }],
 *                                    nextRound, nextDealSeconds }   to both, at the end of every round that was
 *                                    played: playerId won the round, for reason "declared" |
 *                                    "invalid_declaration" | "turn_limit" | "player_left"; roundScore the round's
 *                                    points (the loser's deadwood less the winner's, plus 25 after a good
 *                                    declaration, never below 0; 80 in Points when the loser left); scores what
 *                                    each seat's match score gained this round and now holds (the winner gains in
 *                                    points and deals, the loser's pool score in pools); hands as in
 *                                    on_game_ended; nextRound whether the next deal_cards (round + 1) follows after
 *                                    nextDealSeconds (rummyNextDealSeconds, 5). Replayed to a recovered line like
 *                                    every other event
 *   on_game_ended                    { playerId, reason, cardCode, prize, hands: [{ playerId, cards }],
 *                                    settlement }   to both: the match is over and playerId won it; reason
 *                                    "declared" | "invalid_declaration" | "turn_limit" (the last round's, in
 *                                    Points) | "player_left" | "pool_limit" | "deals_done"; cardCode is the card
 *                                    on the last round's finish pile (absent when there is none); prize what the
 *                                    winner was paid; hands every hand of the last round as the server holds it
 *                                    (the reveal). settlement, for a paid Points match: { held, returned, paid,
 *                                    prize } in rupees as text with two decimals: the entry held from each
 *                                    player, the part of the loser's entry returned to it, what it paid and what
 *                                    the winner received on top of its own entry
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
 *   server never sends end_game). The winner list is [winner, loser]. A leave loses the whole match, in any
 *   round or between rounds; a lost line between rounds keeps its seat for the same grace, and its next deal
 *   waits in its replay. The turn clock plays a silent seat in every round alike.
 * - The match, by the contest's gameMode (rummyRules.js): "Points" one round; the loser pays the round's score
 *   times the contest's pointValue, at most the 80 points' worth its entry held, the rest goes back, and the
 *   winner gets its own entry back and what the loser paid less the contest's rakePercentage (a leaver pays the
 *   whole entry). "101 Pool" and "201 Pool": rounds until a player's pool score (the round scores it lost)
 *   reaches 101 (201); the other wins the prize. "Deals": two rounds, the higher match score (the round scores
 *   it won) wins the prize; a tie plays one more deal. A match also ends after 30 rounds (the better match
 *   score wins; a tie goes to the player listed first).
 */
const crypto = require('node:crypto');
const { cardData, secureShuffle, newDeck } = require('./cards');
const { RummyBoard } = require('./rummyBoard');
const { RummyReferee } = require('./rummyReferee');
const rummyRules = require('./rummyRules');
const { textMember, optionMs, optionInt, timer } = require('./common');
const { Table, serveTables } = require('./table');

const DECLARE_WAIT_MS = 5000;
const NEXT_DEAL_SECONDS = 5;
const TABLE_UP_WAIT_MS = 15000;
const TIMED_OUT_TURNS_TO_LEAVE = 3;

/**
 * One Rummy match: its seats (see Table), the turn clock and the wire. The round's cards are its board
 * (rummyBoard.js), judged by its referee (rummyReferee.js). waiting -> dealt -> playing -> finished.
 */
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
    this.shown = new Map(); // userId -> the stock card last fetched for it
    this.turnTimer = null;
    this.finishCard = null;
    this.received = new Set();
    this.board = null;
    this.referee = null;
    this.turnsPlayed = 0;
    this.declareTimer = null;
    this.tableUpTimer = null;
    // The match: its mode from the contest, the round being played and each player's match score.
    this.contest = (ctx.contests && this.tableId ? ctx.contests.get(this.tableId) : null) || null;
    this.mode = rummyRules.matchMode(this.contest && this.contest.gameMode);
    this.round = 0;
    this.roundsTotal = rummyRules.roundsTotal(this.mode, 1);
    this.matchScores = new Map(this.players.map((p) => [p, 0]));
    this.nextDealMs = optionMs(o, 'rummyNextDealSeconds', NEXT_DEAL_SECONDS);
    this.nextDealTimer = null;
  }

  /** The turn in play, null before the first. */
  get turn() {
    return this.referee ? this.referee.turn : null;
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
    return [this.declareTimer, this.tableUpTimer, this.turnTimer, this.nextDealTimer];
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

  /** Everyone still in the game is ready: the first deal. */
  begin() {
    this.deal();
  }

  /** A new round: a new shuffle dealt by the same rules, both tables told the match so far. */
  deal() {
    this.round++;
    this.board = new RummyBoard(this.players, this.shuffle(newDeck()));
    this.referee = new RummyReferee(this.board);
    this.received.clear();
    this.shown.clear();
    this.finishCard = null;
    this.turnsPlayed = 0;
    this.phase = 'dealt';
    const matchScores = this.players.map((p) => ({ playerId: p, score: this.matchScores.get(p) }));
    // Each player is dealt its own hand and sees only how many cards the other holds.
    for (const viewer of this.players) {
      this.toPlayer(viewer, 'deal_cards', {
        players: this.players.map((p) => ({
          playerId: p,
          cards: this.openHands || p === viewer ? this.board.hand(p).map(cardData) : [],
          cardCount: this.board.hand(p).length,
        })),
        lastCard: cardData(this.board.discardTop()),
        hiddenHands: !this.openHands,
        settlesTimeouts: true,
        round: this.round,
        mode: this.mode,
        roundsTotal: this.roundsTotal,
        poolLimit: rummyRules.poolLimit(this.mode),
        matchScores,
      });
    }
    this.log(`dealt round ${this.round} (${this.mode})${this.openHands ? ' (open hands)' : ''}`);
    this.tableUpTimer = timer(TABLE_UP_WAIT_MS, () => this.onTablesUp(true));
  }

  onCardsReceived(userId) {
    if (this.phase !== 'dealt' || !this.inGame(userId)) return;
    this.received.add(userId);
    if (this.allTablesUp()) this.onTablesUp(false);
  }

  /**
   * Every table that can report the deal has. A cut line is not waited for when lines recover: its deal waits in
   * its replay and the turn clock plays its turns meanwhile.
   */
  allTablesUp() {
    const waitFor = this.remaining().filter((p) => !this.recovers || this.sockets.has(p));
    return waitFor.length > 0 && waitFor.every((p) => this.received.has(p));
  }

  lineLost() {
    if (this.phase === 'dealt' && this.allTablesUp()) this.onTablesUp(false);
  }

  onTablesUp(timedOut) {
    if (this.phase !== 'dealt') return;
    clearTimeout(this.tableUpTimer);
    if (timedOut) this.log('not every table reported the deal; going on');
    if (this.left.length) {
      const winner = this.players.find((p) => this.inGame(p));
      this.finish(winner, 'player_left', this.mode === 'points' ? rummyRules.POINTS_CAP : 0);
      return;
    }
    this.phase = 'playing';
    const first = this.players[crypto.randomInt(this.players.length)];
    this.startTurn(first, 'start_turn');
  }

  // --- turns ---------------------------------------------------------------------------------------------

  startTurn(userId, event) {
    this.refillStock();
    if (this.board.stockTop() === null) {
      // Nothing to draw and nothing to shuffle back: no turn can be played any more.
      this.log(`the stock is empty with ${this.board.discard.length} card(s) on the discard pile; ending as at the turn limit`);
      this.endOnTurnLimit();
      return;
    }
    this.referee.startTurn(userId, event === 'start_turn');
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
    // A turn with an accepted move of the player's own is played, even if the clock has to finish it.
    const count = t.ownMove ? 0 : (this.timedOut.get(userId) || 0) + 1;
    this.timedOut.set(userId, count);
    this.log(`${userId} let the turn run out (${count} in a row); playing it automatically`);
    const move = this.referee.automaticMove(t);
    if (move.took === 'discard') this.relayTakeDiscard(userId, move.card);
    else if (move.took === 'stock') this.relayStockDraw(userId, move.card);
    else if (move.took === null && t.took === null) this.log(`${userId}'s turn found nothing to take`);
    if (move.dropped !== null) this.relayDrop(userId, move.dropped);
    this.tellDecision(userId, t);
    if (count >= TIMED_OUT_TURNS_TO_LEAVE) {
      this.eliminate(userId, `let ${count} turns in a row run out`);
      return;
    }
    this.endTurn(userId);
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
      cardCode: this.board.discardTop(),
      decidedBy: 'server',
      hand: [...this.board.hand(userId)],
      discard: [...this.board.discard],
    });
  }

  /** When the stock is empty, the discard pile but its top card becomes the new stock, shuffled. */
  refillStock() {
    const top = this.board.refillStock();
    if (top === null) return;
    this.log(`stock ran out; ${this.board.stock.length} cards shuffled back`);
    this.toAll('shuffle_pile', { topCard: cardData(top) });
  }

  sendFetched(userId) {
    const top = this.board.stockTop();
    if (top === null) return false;
    this.shown.set(userId, top);
    this.toPlayer(userId, 'card_fetched', { requestedBy: userId, card: cardData(top) });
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

  /**
   * Only a move the referee accepted (a take, a discard, a declaration) plays a turn: such a turn is not a
   * timed-out one even if the clock has to finish it. Anything else the player sends (pass_turn, a refused or
   * late report, an end_turn without a discard) counts for nothing.
   */
  playedOwnMove(userId) {
    this.timedOut.set(userId, 0);
  }

  onTakeDiscard(userId, payload) {
    const t = this.currentTurn(userId, 'card_taken_from_discard', payload);
    if (!t) return;
    const verdict = this.referee.takeDiscard(t, textMember(payload, 'cardCode'));
    if (verdict.refused) return this.ignore(userId, 'card_taken_from_discard', payload, verdict.refused);
    this.playedOwnMove(userId);
    this.relayTakeDiscard(userId, verdict.taken);
  }

  relayTakeDiscard(userId, code) {
    this.toPlayer(this.other(userId), 'card_taken_from_discard_confirm', { playerId: userId, cardCode: code });
  }

  /**
   * The other player learns that a card was drawn, not which (unless hands are open), but for the stock's last
   * card when that player was shown it (fetched for its own turn, which took the discard pile instead): it knows
   * that card is the draw, and its table, which keeps the card it was shown off the other's draws, must be told.
   */
  relayStockDraw(userId, code) {
    const observer = this.other(userId);
    const known = this.board.stock.length === 0 && this.shown.get(observer) === code;
    this.toPlayer(observer, 'card_taken_from_deck', this.openHands || known ? { playerId: userId, cardCode: code } : { playerId: userId });
  }

  relayDrop(userId, code) {
    this.toPlayer(this.other(userId), 'card_dropped', { playerId: userId, cardCode: code });
  }

  onDrop(userId, payload) {
    const t = this.currentTurn(userId, 'drop_card', payload);
    if (!t) return;
    const verdict = this.referee.drop(t, textMember(payload, 'cardCode'));
    if (verdict.refused) return this.ignore(userId, 'drop_card', payload, verdict.refused);
    this.playedOwnMove(userId);
    if (verdict.drew !== null) this.relayStockDraw(userId, verdict.drew);
    this.relayDrop(userId, verdict.dropped);
  }

  onDeclare(userId, payload) {
    const t = this.currentTurn(userId, 'game_ended', payload);
    if (!t) return;
    const named = payload === null ? null : textMember(payload, 'cardCode');
    const verdict = this.referee.declare(t, payload === null ? null : named || '');
    if (verdict.refused) return this.ignore(userId, 'game_ended', payload, verdict.refused);
    this.playedOwnMove(userId);
    if (verdict.drew !== null) this.relayStockDraw(userId, verdict.drew);
    clearTimeout(this.turnTimer);
    if (verdict.card !== null) this.finishCard = verdict.card;
    const hand = this.board.hand(userId);
    this.log(`${userId} declared${named ? ` with ${named}` : ''}: ${verdict.valid ? `good, ${verdict.card} to the finish pile` : `no good (${hand.join(' ')})`}`);
    this.declareTimer = timer(DECLARE_WAIT_MS, () => this.concludeDeclaration());
  }

  concludeDeclaration() {
    const t = this.turn;
    if (this.phase !== 'playing' || !t || !t.declared) return;
    clearTimeout(this.declareTimer);
    if (t.declared.valid) this.endRound(t.player, 'declared');
    else this.endRound(this.other(t.player), 'invalid_declaration');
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
    const { winner, scores } = this.referee.limitVerdict(this.players);
    this.log(`turn limit of ${this.turnLimit} reached; deadwood ${scores.map((s) => `${s.p} ${s.deadwood}`).join(', ')}`);
    this.endRound(winner, 'turn_limit');
  }

  // --- leaving and the end -------------------------------------------------------------------------------

  eliminate(userId, why) {
    const t = this.turn;
    if (this.phase === 'playing' && this.inGame(userId) && t && t.player === userId && t.declared) {
      // The declaration was made before leaving; it decides the round (and, after the last, the match).
      this.concludeDeclaration();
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
      if (this.allTablesUp()) this.onTablesUp(false);
    } else if (this.phase === 'playing') {
      // A leave ends the round it is in, and the match: the leaver loses (in Points, the whole entry).
      const score = this.mode === 'points' ? rummyRules.POINTS_CAP : 0;
      const gains = new Map(this.players.map((p) => [p, p === rest[0] && this.mode === 'points' ? score : 0]));
      for (const [p, g] of gains) this.matchScores.set(p, this.matchScores.get(p) + g);
      this.tellRoundEnd(rest[0], 'player_left', score, gains, false);
      this.finish(rest[0], 'player_left', score);
    } else this.finish(rest[0], 'player_left', this.mode === 'points' ? rummyRules.POINTS_CAP : 0);
  }

  /** The round is over: it is scored, both tables are told, and the next deal follows unless the match is over. */
  endRound(winner, reason) {
    if (this.phase !== 'playing') return;
    clearTimeout(this.turnTimer);
    clearTimeout(this.declareTimer);
    const loser = this.other(winner);
    const score = rummyRules.roundScore(
      rummyRules.deadwoodOf(this.board.hand(winner)),
      rummyRules.deadwoodOf(this.board.hand(loser)),
      reason === 'declared',
    );
    const after = rummyRules.afterRound(this.mode, this.players, this.matchScores, this.round, winner, score);
    if (this.mode === 'deals' && !after.over) this.roundsTotal = Math.max(this.roundsTotal, this.round + 1);
    this.log(`round ${this.round} to ${winner} (${reason}), ${score} points; match ${this.players.map((p) => `${p} ${this.matchScores.get(p)}`).join(', ')}`);
    this.tellRoundEnd(winner, reason, score, after.gains, !after.over);
    if (after.over) {
      this.finish(after.winner, after.reason || reason, score);
      return;
    }
    this.phase = 'between';
    this.nextDealTimer = timer(this.nextDealMs, () => {
      if (this.phase === 'between') this.deal();
    });
  }

  tellRoundEnd(winner, reason, score, gains, nextRound) {
    const ended = {
      round: this.round,
      roundsTotal: this.roundsTotal,
      playerId: winner,
      reason,
      roundScore: score,
      scores: this.players.map((p) => ({ playerId: p, roundScore: gains.get(p), matchScore: this.matchScores.get(p) })),
      hands: this.revealedHands(),
      nextRound,
      nextDealSeconds: Math.round(this.nextDealMs / 1000),
    };
    if (this.finishCard) ended.cardCode = this.finishCard;
    this.toAll('on_round_ended', ended);
  }

  revealedHands() {
    return this.players.map((p) => ({ playerId: p, cards: (this.board ? this.board.hand(p) : []).map(cardData) }));
  }

  /**
   * The match is over: the result is stored (which pays: in Points, the settlement of the entries by the last
   * round's `score`; otherwise the contest's prize) and both tables are told, with every hand of the last round.
   */
  finish(winner, reason, score = 0) {
    if (this.finished) return;
    const loser = this.other(winner);
    this.end();
    const settlement = this.mode === 'points' ? rummyRules.pointsSettlement(this.contest, score) : null;
    const stored = this.recordResult([winner, loser], reason, `${winner} won`, settlement);
    let prize = 0;
    if (stored && settlement) prize = Number(settlement.prize);
    else if (stored && this.contest && Number(this.contest.wonCoin) > 0) prize = Number(this.contest.wonCoin);
    if (reason === 'player_left') this.toPlayer(winner, 'player_disconnected', { playerId: loser });
    // The reveal: every hand as the server holds it, and the card on the finish pile.
    const ended = { playerId: winner, reason, prize: String(prize), hands: this.revealedHands() };
    if (this.finishCard) ended.cardCode = this.finishCard;
    if (stored && settlement) ended.settlement = settlement;
    this.toAll('on_game_ended', ended);
    this.release();
  }

  /** Stores the finishing order (winner first) with the Points settlement, once; whether this call stored it. */
  recordResult(order, reason, summary, settlement = null) {
    let stored = false;
    try {
      stored = settlement ? this.ctx.matches.finish(this.id, order, { settlement }) : this.ctx.matches.finish(this.id, order);
    } catch (err) {
      this.log(`storing the result failed: ${err.stack}`);
    }
    const money = settlement ? `; held ${settlement.held} each, paid ${settlement.paid}, returned ${settlement.returned}, prize ${settlement.prize}` : '';
    this.log(`finished (${reason}); ${summary}${money}${stored ? '' : '; the match was not open any more'}`);
    return stored;
  }
}

/**
 * Mounts the Rummy game server on `nsp` (io.of('/rummyserver')). `deps.shuffle(deck) -> deck` may replace
 * the cryptographic shuffle of each deal (tests fix a deal with it): hands are cards 0-12 and 13-25 in the
 * match's player order, card 26 opens the discard pile and the last card is the top of the stock. A deal
 * that is not the 52 distinct cards is replaced by a secure shuffle. Returns { matches } for inspection and
 * close(), which stops every game's timers when the server stops.
 */
function attach(nsp, ctx, deps = {}) {
  // An in-process server's tests may fix the deals through the option rummyShuffle as well.
  const fixed = deps.shuffle || (ctx.options && ctx.options.rummyShuffle);
  const shuffle = typeof fixed === 'function' ? fixed : secureShuffle;
  return serveTables(nsp, ctx, 'Rummy', (match, registry, matchId) => {
    if (match.players.length !== 2 || new Set(match.players).size !== 2) {
      ctx.log(`match ${matchId}: a Rummy table seats two, the match has ${match.players.length} players`);
      return null;
    }
    return new RummyMatch(nsp, ctx, match, registry, shuffle);
  });
}

module.exports = { attach, RummyMatch };
