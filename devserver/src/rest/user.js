'use strict';
// Login and account paths: OTP send/resend, sign-up, token check, profile, profile editing, other players'
// public profiles, game history and player statistics.
const crypto = require('node:crypto');
const { ok, fail, str, int } = require('./envelope');
const { issueToken, hashToken, revokeToken, revokeTokensOf } = require('../auth');
const { newId, nowIso } = require('../db');
const { userData, matchData } = require('../store');
const { HOUR, QUARTER } = require('../limits');

const OTP_TTL_MS = 5 * 60 * 1000;
const NEW_USER_DEPOSIT = 100;

function otpText(n) {
  return String(n).padStart(6, '0');
}

// Login codes are kept per number and per client address that asked for one: a request replaces only the code
// that address asked for before, so a stranger asking for codes for somebody's number never spoils the owner's
// code, and any live code of the number signs in (the owner's network may change in between). What an address
// may ask for and try is limited per address and per number (limits.js); a stranger's wrong tries lock out only
// the stranger's address.
function userRoutes(router, { db, store, opts, log, requireAuth, botFiller, limits }) {
  const liveCodes = db.prepare('SELECT codeHash FROM otp_codes WHERE mobileNumber = ? AND expiresAt >= ?');

  // Accounts asked to be deleted: kept (marked) for DELETION_DAYS, signed out everywhere, and refused at login.
  db.exec(`CREATE TABLE IF NOT EXISTS account_deletions (
    userId TEXT PRIMARY KEY, requestedAt TEXT NOT NULL, deleteAfter TEXT NOT NULL)`);
  const DELETION_DAYS = 15;
  const DELETING_MESSAGE = 'This account is being deleted and can no longer be used. Write to support to keep it.';
  const isDeleting = (mobileNumber) => {
    const user = db.prepare('SELECT status FROM users WHERE mobileNumber = ?').get(mobileNumber);
    return !!user && user.status === 'deleting';
  };

  router.post('/user/sendOtp', (req, res) => {
    const mobileNumber = str(req.body, 'mobileNumber', { max: 20 });
    if (!mobileNumber || !/^\d{10}$/.test(mobileNumber)) return fail(res, 400, 'Enter a valid 10 digit mobile number');
    if (isDeleting(mobileNumber)) return fail(res, 403, DELETING_MESSAGE);
    const now = Date.now();
    const address = req.ip || 'unknown';
    // The server's own bots are not counted against the address they share.
    const ownBot = !!(botFiller && botFiller.isBotPhone(mobileNumber));
    const addressKey = `otp-address:${address}`;
    const numberKey = `otp-number:${address}:${mobileNumber}`;
    const addressWait = ownBot ? null : limits.wait(addressKey, 'otpPerAddressPerHour', HOUR, now);
    if (addressWait !== null) {
      return fail(res, 429, `Too many OTP requests from this network. Try again in ${limits.waitText(addressWait)}.`);
    }
    const numberWait = limits.wait(numberKey, 'otpPerNumberPer15Minutes', QUARTER, now);
    if (numberWait !== null) {
      return fail(res, 429, `Too many OTP requests for this number. Try again in ${limits.waitText(numberWait)}.`);
    }
    if (!ownBot) limits.record(addressKey, now);
    limits.record(numberKey, now);
    const code = opts.fixedOtp || (botFiller && botFiller.otpFor(mobileNumber)) || otpText(crypto.randomInt(0, 1000000));
    db.prepare(`INSERT INTO otp_codes (mobileNumber, address, codeHash, expiresAt) VALUES (?, ?, ?, ?)
      ON CONFLICT(mobileNumber, address) DO UPDATE SET codeHash = excluded.codeHash, expiresAt = excluded.expiresAt`)
      .run(mobileNumber, address, hashToken(code), now + OTP_TTL_MS);
    log(`OTP for ${mobileNumber}: ${code}`);
    const resend = req.body && req.body.resend === true;
    ok(res, resend ? 'OTP resent successfully' : 'OTP sent successfully');
  });

  router.post('/user/deleteAccount', requireAuth, (req, res) => {
    const userId = req.user.id;
    const deleteAfter = new Date(Date.now() + DELETION_DAYS * 24 * 3600 * 1000).toISOString();
    db.transaction(() => {
      db.prepare("UPDATE users SET status = 'deleting' WHERE id = ?").run(userId);
      db.prepare('INSERT OR REPLACE INTO account_deletions (userId, requestedAt, deleteAfter) VALUES (?, ?, ?)')
        .run(userId, nowIso(), deleteAfter);
      revokeTokensOf(db, userId);
    })();
    log(`account ${userId} marked for deletion after ${deleteAfter}; its sessions are ended`);
    ok(res, `Your account will be deleted on ${deleteAfter.slice(0, 10)}`, { deleteAfter });
  });

  router.post('/user/signup', (req, res) => {
    const mobileNumber = str(req.body, 'mobileNumber', { max: 20 });
    if (!mobileNumber || !/^\d{10}$/.test(mobileNumber)) return fail(res, 400, 'Enter a valid 10 digit mobile number');
    // The client sends the OTP as a JSON number, so a leading zero is lost on the way: compare as six digits.
    const raw = req.body.otp;
    let otp = null;
    if (typeof raw === 'number' && Number.isInteger(raw) && raw >= 0 && raw < 1000000) otp = otpText(raw);
    else if (typeof raw === 'string' && /^\d{1,6}$/.test(raw)) otp = otpText(Number(raw));
    if (otp === null) return fail(res, 400, 'Invalid OTP');
    if (isDeleting(mobileNumber)) return fail(res, 403, DELETING_MESSAGE);
    const wrongKey = `otp-wrong:${req.ip || 'unknown'}:${mobileNumber}`;
    const locked = limits.wait(wrongKey, 'otpWrongPer15Minutes', QUARTER);
    if (locked !== null) {
      return fail(res, 429, `Too many wrong attempts for this number. Try again in ${limits.waitText(locked)}.`);
    }
    const result = db.transaction(() => {
      const codes = liveCodes.all(mobileNumber, Date.now());
      if (codes.length === 0) return { error: 'OTP expired or not requested. Request a new OTP' };
      const given = Buffer.from(hashToken(otp), 'hex');
      if (!codes.some((c) => crypto.timingSafeEqual(Buffer.from(c.codeHash, 'hex'), given))) {
        limits.record(wrongKey);
        return { error: 'Invalid OTP' };
      }
      db.prepare('DELETE FROM otp_codes WHERE mobileNumber = ?').run(mobileNumber);
      limits.clear(wrongKey);
      let user = db.prepare('SELECT * FROM users WHERE mobileNumber = ?').get(mobileNumber);
      let created = false;
      if (!user) {
        const id = newId();
        const isBot = botFiller && botFiller.isBotPhone(mobileNumber) ? 1 : 0;
        db.prepare('INSERT INTO users (id, mobileNumber, username, isBot, createdAt) VALUES (?, ?, ?, ?, ?)')
          .run(id, mobileNumber, '', isBot, nowIso());
        const welcome = opts.welcomeDeposit ?? NEW_USER_DEPOSIT;
        if (welcome > 0) {
          store.moveBalance(id, 'depositBalance', welcome);
          store.recordTransaction({
            userId: id, amount: welcome, title: 'Welcome deposit', description: 'Starting balance of a new account',
            transactionType: 'deposit', transactionInto: 'deposit',
          });
        }
        user = store.getUserRow(id);
        created = true;
      }
      return { user, created, token: issueToken(db, user.id, opts) };
    })();
    if (result.error) return fail(res, 400, result.error);
    ok(res, result.created ? 'Signup successful' : 'Login successful', {
      username: result.user.username,
      mobileNumber: result.user.mobileNumber,
      userId: result.user.id,
      accessToken: result.token,
    });
  });

  router.get('/user/verifytoken', requireAuth, (req, res) => ok(res, 'Token is valid'));

  // Ends the presented session: the token is revoked, whatever the body says.
  router.post('/user/logout', requireAuth, (req, res) => {
    revokeToken(db, req.token);
    ok(res, 'Logged out');
  });

  router.get('/user/profile', requireAuth, (req, res) => ok(res, 'User profile', userData(store.getUserRow(req.user.id))));

  router.put('/user/editProfile', requireAuth, (req, res) => {
    const body = req.body;
    if (!body || typeof body !== 'object' || Array.isArray(body)) return fail(res, 400, 'Invalid request body');
    const username = str(body, 'username', { max: 40 });
    if (username === null || username.length === 0) return fail(res, 400, 'Enter your Name');
    if (/[\u0000-\u001f\u007f]/.test(username)) return fail(res, 400, 'The name has characters that are not allowed');
    const updates = { username };
    for (const key of ['profilePhotoIndex', 'backdropIndex']) {
      if (body[key] === undefined) continue;
      const n = int(body, key, { allowString: true });
      if (n === null || n < 0 || n > 999) return fail(res, 400, `${key} must be a whole number from 0`);
      updates[key] = n;
    }
    const sets = Object.keys(updates).map((k) => `${k} = @${k}`).join(', ');
    db.prepare(`UPDATE users SET ${sets}, firsttime = 0 WHERE id = @id`).run({ ...updates, id: req.user.id });
    ok(res, 'Profile updated successfully');
  });

  router.get('/user/userProfiles/:id', requireAuth, (req, res) => {
    const user = store.getUserPublic(req.params.id);
    if (!user) return fail(res, 404, 'User not found');
    // Another player's public card: no balances, no phone number.
    if (req.params.id !== req.user.id) {
      for (const k of ['cashBonus', 'totalBalance', 'winningBalance', 'depositBalance', 'totalCoins']) user[k] = 0;
      user.mobileNumber = maskMobile(user.mobileNumber);
    }
    ok(res, 'User profile', user);
  });

  const finishedOf = db.prepare(`SELECT matches.*, contests.bet, contests.wonCoin, contests.game, contests.gameType
    FROM matches JOIN contests ON contests.id = matches.tableId
    WHERE matches.status = 'finished' AND EXISTS (SELECT 1 FROM json_each(matches.players) WHERE value = ?)
    ORDER BY matches.finishedAt DESC`);

  router.get('/user/games', requireAuth, (req, res) => {
    const rows = finishedOf.all(req.user.id);
    const cache = new Map();
    const person = (id) => {
      if (!cache.has(id)) {
        const u = store.getUserPublic(id);
        if (u && id !== req.user.id) {
          for (const k of ['cashBonus', 'totalBalance', 'winningBalance', 'depositBalance', 'totalCoins']) u[k] = 0;
          u.mobileNumber = maskMobile(u.mobileNumber);
        }
        cache.set(id, u || { _id: id, username: '' });
      }
      return cache.get(id);
    };
    const games = rows.map((r) => {
      const m = matchData(r);
      return {
        _id: m._id,
        players: m.players.map(person),
        tableId: m.tableId,
        winner: m.winner.map(person),
        gameStartedDate: m.gameStartedDate,
        createdAt: m.gameStartedDate,
        updatedAt: r.finishedAt,
        gameWonDate: r.finishedAt,
      };
    });
    ok(res, 'Games history', games);
  });

  router.get('/user/playerProfile', requireAuth, (req, res) => {
    const rows = finishedOf.all(req.user.id);
    const lists = { player2Wins: [], player4Wins: [], player2Rummy: [], player6Rummy: [] };
    let gamesWon = 0;
    for (const r of rows) {
      const winners = JSON.parse(r.winner);
      if (winners[0] !== req.user.id) continue;
      gamesWon++;
      const four = Number.parseInt(r.gameType, 10) >= 4;
      const key = r.game === 'Rummy' ? (four ? 'player6Rummy' : 'player2Rummy') : four ? 'player4Wins' : 'player2Wins';
      lists[key].push({ bet: r.bet, wonCoin: r.wonCoin, gameWonDate: r.finishedAt });
    }
    const earnings = db.prepare("SELECT COALESCE(SUM(amount), 0) AS s FROM transactions WHERE userId = ? AND transactionType = 'prize' AND status = 'Success'").get(req.user.id).s;
    const total = rows.length;
    ok(res, 'Player profile', {
      user: { success: true, message: 'User profile', data: userData(store.getUserRow(req.user.id)) },
      totalEarnings: earnings,
      totalGamesPlayed: total,
      gamesWon,
      winRate: total > 0 ? Math.round((gamesWon / total) * 10000) / 100 : 0,
      ...lists,
    });
  });
}

function maskMobile(m) {
  if (typeof m !== 'string' || m.length < 4) return '';
  return 'X'.repeat(m.length - 4) + m.slice(-4);
}

module.exports = { userRoutes, NEW_USER_DEPOSIT };
