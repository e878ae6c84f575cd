'use strict';
// The one data module of the server: what the REST routes, matchmaking and the game servers share (users and
// their balances, contests, matches, call-offs and back-outs, and the money that moves with them). The game
// servers use its `matches`, `contests` and `users` parts; the routes and matchmaking the rest. Every money
// movement is one SQLite transaction with its transaction-history rows; the CHECK constraints on the balance
// columns are the last line of defence against a balance going negative.
const { newId, nowIso } = require('./db');
const { toPaise, isPaise, sumRupees } = require('./money');

const USER_KEYS = [
  'mobileNumber', 'username', 'status', 'type', 'verified', 'emailVerified', 'kycVerified', 'mobileVerified',
];

function userData(row) {
  if (!row) return null;
  const out = { _id: row.id };
  for (const k of USER_KEYS) out[k] = row[k];
  out.refercode = null;
  out.cashBonus = row.cashBonus;
  out.totalBalance = sumRupees(row.depositBalance, row.winningBalance, row.cashBonus);
  out.winningBalance = row.winningBalance;
  out.depositBalance = row.depositBalance;
  out.fcmToken = null;
  out.fcmDevice = null;
  out.firsttime = row.firsttime === 1;
  out.totalCoins = out.totalBalance;
  out.profilePhotoIndex = row.profilePhotoIndex;
  out.backdropIndex = row.backdropIndex;
  out.TwoPlayer_Win = row.TwoPlayer_Win;
  out.FourPlayer_Win = row.FourPlayer_Win;
  return out;
}

function tableData(row) {
  if (!row) return null;
  return {
    _id: row.id,
    bet: row.bet,
    totalBet: row.totalBet,
    rake: row.rake,
    rakePercentage: row.rakePercentage,
    wonCoin: row.wonCoin,
    isActive: row.isActive === 1,
    gameMode: row.gameMode,
    gameType: row.gameType,
    game: row.game,
    pointValue: row.pointValue,
  };
}

function matchData(row) {
  if (!row) return null;
  return {
    _id: row.id,
    tableId: row.tableId,
    players: JSON.parse(row.players),
    gameStartedDate: row.gameStartedDate,
    winner: JSON.parse(row.winner),
    status: row.status,
    __v: 0,
  };
}

function transactionData(row) {
  return {
    _id: row.id,
    userId: row.userId,
    merchantTransactionId: row.merchantTransactionId,
    amount: row.amount,
    status: row.status,
    title: row.title,
    description: row.description,
    transactionType: row.transactionType,
    transactionInto: row.transactionInto,
    bonusDetails: { bonusPercentage: row.bonusPercentage, bonusAmount: row.bonusAmount },
    createdAt: row.createdAt,
  };
}

class MoneyError extends Error {}

function createStore(db, { log = () => {} } = {}) {
  const q = {
    userById: db.prepare('SELECT * FROM users WHERE id = ?'),
    contestById: db.prepare('SELECT * FROM contests WHERE id = ?'),
    matchById: db.prepare('SELECT * FROM matches WHERE id = ?'),
    insertTx: db.prepare(`INSERT INTO transactions (id, userId, merchantTransactionId, amount, status, title, description,
      transactionType, transactionInto, bonusPercentage, bonusAmount, matchId, createdAt)
      VALUES (@id, @userId, @merchantTransactionId, @amount, @status, @title, @description, @transactionType,
      @transactionInto, @bonusPercentage, @bonusAmount, @matchId, @createdAt)`),
    setBalance: {
      depositBalance: db.prepare('UPDATE users SET depositBalance = ? WHERE id = ?'),
      winningBalance: db.prepare('UPDATE users SET winningBalance = ? WHERE id = ?'),
      cashBonus: db.prepare('UPDATE users SET cashBonus = ? WHERE id = ?'),
    },
    settings: db.prepare('SELECT * FROM payment_settings WHERE id = 1'),
  };

  /** Appends one row to a user's transaction history (call inside the transaction that moves the money). */
  function recordTransaction(t) {
    const row = {
      id: newId(),
      merchantTransactionId: t.merchantTransactionId || `ZT${Date.now()}${newId().slice(0, 8)}`,
      status: 'Success',
      description: '',
      transactionInto: 'wallet',
      bonusPercentage: 0,
      bonusAmount: 0,
      matchId: null,
      createdAt: nowIso(),
      ...t,
    };
    q.insertTx.run(row);
    return row;
  }

  /**
   * Adds (or, negative, takes) rupees on one balance column, to the paisa (a bonus can have paise); throws
   * MoneyError if the amount has a fraction of a paisa or the balance would go negative.
   */
  function moveBalance(userId, column, amount) {
    if (!isPaise(amount)) throw new MoneyError('amount must be whole paise');
    if (!q.setBalance[column]) throw new MoneyError('unknown balance');
    const user = q.userById.get(userId);
    if (!user) throw new MoneyError('unknown user');
    const next = toPaise(user[column]) + toPaise(amount);
    if (next < 0) throw new MoneyError('insufficient balance');
    q.setBalance[column].run(next / 100, userId);
  }

  /**
   * The entry fee of one player, by the client's own rule: either balance on its own must cover it (never their
   * sum), and it is taken from that balance, the deposits first. canPay is false (changing nothing) otherwise.
   */
  function feeColumn(user, fee) {
    if (!user || user.status !== 'active') return null;
    if (user.depositBalance >= fee) return 'depositBalance';
    if (user.winningBalance >= fee) return 'winningBalance';
    return null;
  }

  function canPay(userId, fee) {
    return feeColumn(q.userById.get(userId), fee) !== null;
  }

  function chargeFee(userId, fee, contest, matchId) {
    const user = q.userById.get(userId);
    if (!user || user.status !== 'active') throw new MoneyError('player cannot play');
    const column = feeColumn(user, fee);
    if (!column) throw new MoneyError('insufficient balance');
    moveBalance(userId, column, -fee);
    // A Points Rummy entry is a hold: 80 points' worth, settled by the points of the deal when it ends.
    const held = contest.game === 'Rummy' && contest.gameMode === 'Points' && contest.pointValue > 0;
    recordTransaction({
      userId,
      amount: fee,
      title: held ? 'Rummy Points entry held' : `${contest.game} entry fee`,
      description: held ? `80 points × ₹${Number(contest.pointValue).toFixed(2)} held until the deal is settled`
        : `${contest.gameMode} ${contest.gameType} contest`,
      transactionType: 'fee',
      transactionInto: column === 'winningBalance' ? 'winning' : 'deposit',
      matchId,
    });
  }

  /**
   * Forms a match of `players` (seat order) on `contestId`, taking every entry fee in the same transaction.
   * Returns the match, or throws MoneyError (nothing changed) if a player cannot pay.
   */
  const createMatch = db.transaction((contestId, players) => {
    const contest = q.contestById.get(contestId);
    if (!contest) throw new MoneyError('unknown contest');
    const id = newId();
    db.prepare('INSERT INTO matches (id, tableId, players, gameStartedDate) VALUES (?, ?, ?, ?)').run(
      id, contestId, JSON.stringify(players), nowIso());
    for (const p of players) if (contest.bet > 0) chargeFee(p, contest.bet, contest, id);
    return matchData(q.matchById.get(id));
  });

  /**
   * A Points match settles the entries it held, in one row per player beside its hold: the loser pays `paid` out
   * of its entry and gets the rest back (a row of what came back, ₹0.00 when nothing did, saying what was paid);
   * the winner gets its own entry back whole and the `prize` (the payment less the house's share) in one row.
   * Each part goes back to the balance it came from; the prize goes to the winnings. A suspended winner gets its
   * entry back, and its prize is held back in a row of its own. Call inside finishMatchTx.
   */
  function settlePoints(matchId, winner, contest, settlement) {
    const paid = Number(settlement.paid);
    const prize = Number(settlement.prize);
    const fees = db.prepare("SELECT * FROM transactions WHERE matchId = ? AND transactionType = 'fee'").all(matchId);
    if (!isPaise(paid) || !isPaise(prize) || prize < 0 || prize > paid || fees.some((f) => paid > f.amount)) {
      throw new MoneyError('settlement out of range');
    }
    const rupee = (v) => `₹${Number(v).toFixed(2)}`;
    const points = contest.pointValue > 0 ? Math.round(paid / contest.pointValue) : 0;
    const payment = `${points} points × ${rupee(contest.pointValue)} = ${rupee(paid)}`;
    for (const fee of fees) {
      const column = fee.transactionInto === 'winning' ? 'winningBalance' : 'depositBalance';
      if (fee.userId !== winner) {
        const back = toPaise(fee.amount - paid) / 100;
        if (back > 0) moveBalance(fee.userId, column, back);
        recordTransaction({
          userId: fee.userId,
          amount: back,
          title: 'Rummy Points settled',
          description: `Lost: ${payment} paid of the ${rupee(fee.amount)} held; ${rupee(back)} returned`,
          transactionType: 'refund',
          transactionInto: fee.transactionInto,
          matchId,
        });
        continue;
      }
      const credited = q.userById.get(winner).status === 'active';
      moveBalance(winner, column, fee.amount);
      if (credited && prize > 0) moveBalance(winner, 'winningBalance', prize);
      if (!credited) log(`prize of match ${matchId} withheld: the winner ${winner} is suspended`);
      const share = `${payment} paid by the loser, less the house's ${contest.rakePercentage || 0}%`;
      recordTransaction({
        userId: winner,
        amount: credited ? toPaise(fee.amount + prize) / 100 : fee.amount,
        title: credited ? 'Rummy Points won' : 'Rummy Points settled',
        description: credited ? `Won: the ${rupee(fee.amount)} held returned and ${rupee(prize)} won (${share})`
          : `Won: the ${rupee(fee.amount)} held returned`,
        transactionType: credited ? 'prize' : 'refund',
        transactionInto: fee.transactionInto,
        matchId,
      });
      if (!credited && prize > 0) {
        recordTransaction({
          userId: winner,
          amount: prize,
          status: 'Withheld',
          title: `${contest.game} prize`,
          description: `Won the ${contest.gameMode} ${contest.gameType} contest (${share}); withheld while the account is suspended`,
          transactionType: 'prize',
          transactionInto: 'winning',
          matchId,
        });
      }
    }
  }

  const finishMatchTx = db.transaction((matchId, winnerIds, settlement) => {
    const row = q.matchById.get(matchId);
    if (!row || row.status !== 'playing') return false;
    const players = JSON.parse(row.players);
    const contest = q.contestById.get(row.tableId);
    db.prepare("UPDATE matches SET status = 'finished', winner = ?, finishedAt = ? WHERE id = ?").run(
      JSON.stringify(winnerIds), nowIso(), matchId);
    const first = winnerIds[0];
    if (settlement) {
      settlePoints(matchId, first, contest, settlement);
    } else if (contest && contest.wonCoin > 0) {
      // A suspended account is never paid: the result stands, and the prize is held back (its history shows it
      // as withheld) for the operator to decide on; nothing is credited to anyone.
      const paid = q.userById.get(first).status === 'active';
      if (paid) moveBalance(first, 'winningBalance', contest.wonCoin);
      else log(`prize of match ${matchId} withheld: the winner ${first} is suspended`);
      recordTransaction({
        userId: first,
        amount: contest.wonCoin,
        status: paid ? 'Success' : 'Withheld',
        title: `${contest.game} prize`,
        description: paid ? `Won the ${contest.gameMode} ${contest.gameType} contest`
          : `Won the ${contest.gameMode} ${contest.gameType} contest; withheld while the account is suspended`,
        transactionType: 'prize',
        transactionInto: 'winning',
        matchId,
      });
    }
    if (contest && contest.game === 'Ludo') {
      const col = players.length >= 4 ? 'FourPlayer_Win' : 'TwoPlayer_Win';
      db.prepare(`UPDATE users SET ${col} = ${col} + 1 WHERE id = ?`).run(first);
    }
    return true;
  });

  /**
   * Stores the finishing order and credits the prize to its first entry, or, for a Points match, settles the
   * held entries by `settlement` ({ paid, prize } in rupees: see finishMatchTx). Idempotent: false when the match is
   * unknown, already over, or the winner list is not a non-empty list of distinct players of the match.
   */
  function finishMatch(matchId, winnerIds, { settlement = null } = {}) {
    if (typeof matchId !== 'string' || !Array.isArray(winnerIds) || winnerIds.length === 0) return false;
    const row = q.matchById.get(matchId);
    if (!row) return false;
    const players = JSON.parse(row.players);
    if (new Set(winnerIds).size !== winnerIds.length || !winnerIds.every((w) => players.includes(w))) {
      log(`finish of match ${matchId} refused: winners ${JSON.stringify(winnerIds)} are not its players`);
      return false;
    }
    return finishMatchTx(matchId, winnerIds, settlement);
  }

  /** Calls off a match that is still playing and gives every player the entry fee back. */
  const cancelMatch = db.transaction((matchId) => {
    const row = typeof matchId === 'string' ? q.matchById.get(matchId) : null;
    if (!row || row.status !== 'playing') return false;
    db.prepare("UPDATE matches SET status = 'cancelled', finishedAt = ? WHERE id = ?").run(nowIso(), matchId);
    const fees = db.prepare("SELECT * FROM transactions WHERE matchId = ? AND transactionType = 'fee'").all(matchId);
    for (const fee of fees) {
      const fromWinning = fee.transactionInto === 'winning' ? fee.amount : 0;
      // A fee split over both balances goes back to the deposit balance whole: nobody loses money by it.
      moveBalance(fee.userId, fromWinning ? 'winningBalance' : 'depositBalance', fee.amount);
      recordTransaction({
        userId: fee.userId,
        amount: fee.amount,
        title: 'Entry fee refund',
        description: 'The match was called off',
        transactionType: 'refund',
        transactionInto: fromWinning ? 'winning' : 'deposit',
        matchId,
      });
    }
    return true;
  });

  /**
   * Calls off a match that never started: every fee back (cancelMatch), the call-off kept for players who
   * connect later, and a back-out recorded for each of `backedOut`. Returns the record
   * { matchId, players, absent } (counts), or null when the match was not open any more.
   */
  const callOffMatch = db.transaction((matchId, absent, backedOut = []) => {
    if (!cancelMatch(matchId)) return null;
    const row = q.matchById.get(matchId);
    const players = JSON.parse(row.players);
    db.prepare('INSERT INTO match_calloffs (matchId, players, absent, createdAt) VALUES (?, ?, ?, ?)')
      .run(matchId, players.length, JSON.stringify(absent), nowIso());
    const at = Date.now();
    for (const p of backedOut) {
      if (players.includes(p)) db.prepare('INSERT OR IGNORE INTO backouts (userId, matchId, at) VALUES (?, ?, ?)').run(p, matchId, at);
    }
    return { matchId, players: players.length, absent: absent.length };
  });

  function getCallOff(matchId) {
    const row = typeof matchId === 'string' ? db.prepare('SELECT * FROM match_calloffs WHERE matchId = ?').get(matchId) : null;
    return row ? { matchId, players: row.players, absent: JSON.parse(row.absent).length } : null;
  }

  /** When `userId` backed out of matches since `sinceMs` (epoch ms), oldest first. */
  function backoutsSince(userId, sinceMs) {
    return db.prepare('SELECT at FROM backouts WHERE userId = ? AND at > ? ORDER BY at').all(userId, sinceMs).map((r) => r.at);
  }

  const getUserPublic = (id) => (typeof id === 'string' ? userData(q.userById.get(id)) : null);
  const getContest = (id) => (typeof id === 'string' ? tableData(q.contestById.get(id)) : null);
  const getMatch = (id) => (typeof id === 'string' ? matchData(q.matchById.get(id)) : null);

  return {
    db,
    MoneyError,
    callOffMatch,
    getCallOff,
    backoutsSince,
    recordTransaction,
    moveBalance,
    canPay,
    createMatch,
    finishMatch,
    cancelMatch,
    // What the game servers use: the match record and its end, the contest, a player's public card.
    matches: { get: getMatch, finish: finishMatch, cancel: cancelMatch },
    contests: { get: getContest },
    users: { get: getUserPublic },
    getUserRow: (id) => (typeof id === 'string' ? q.userById.get(id) || null : null),
    getUserPublic,
    getContestRow: (id) => (typeof id === 'string' ? q.contestById.get(id) || null : null),
    getContest,
    getMatch,
    paymentSettings: () => q.settings.get(),
    setUserStatus(id, status) {
      return db.prepare('UPDATE users SET status = ? WHERE id = ?').run(status, id).changes === 1;
    },
    setKyc(id, state) {
      return db.prepare('UPDATE users SET kycVerified = ? WHERE id = ?').run(state, id).changes === 1;
    },
  };
}

module.exports = { createStore, userData, tableData, matchData, transactionData, MoneyError };
