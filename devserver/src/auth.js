'use strict';
// Bearer tokens: 32 random bytes, handed to the client once; only their SHA-256 digest is stored, so a copy of
// the database does not let anyone log in. A token lasts tokenDays (30) from its issue, and can be revoked (a
// logout, an account being deleted); an expired, revoked or unknown token answers "session_expired", which sends
// the client back to its login screen. An account that is not active (suspended) may still read, but every route
// that changes anything, and every socket namespace, refuses it with "account_suspended".
// Used by the REST routes (requireAuth) and by every Socket.IO namespace (socketAuth).
const crypto = require('node:crypto');
const { nowIso } = require('./db');

const DEFAULT_TOKEN_DAYS = 30;
const DAY_MS = 24 * 3600 * 1000;

const SESSION_ENDED = {
  success: false, message: 'Your session has ended. Please log in again.', code: 'session_expired',
};
const SUSPENDED = { success: false, message: 'Your account is suspended.', code: 'account_suspended' };

// Routes a suspended account may still call although they change something: ending its own session.
const ALLOWED_WHEN_SUSPENDED = new Set(['/user/logout']);

function hashToken(token) {
  return crypto.createHash('sha256').update(token, 'utf8').digest('hex');
}

function tokenDays(opts) {
  const n = Number(opts && opts.tokenDays);
  return Number.isFinite(n) && n > 0 ? n : DEFAULT_TOKEN_DAYS;
}

function issueToken(db, userId, opts) {
  const token = crypto.randomBytes(32).toString('hex');
  const now = Date.now();
  db.prepare('INSERT INTO tokens (tokenHash, userId, createdAt, expiresAt) VALUES (?, ?, ?, ?)')
    .run(hashToken(token), userId, new Date(now).toISOString(), now + tokenDays(opts) * DAY_MS);
  return token;
}

/**
 * What a presented token stands for: { user } for a live session, { ended: true } for an expired, revoked or
 * unknown token, { missing: true } when no token was presented.
 */
function sessionOf(db, token, opts) {
  if (typeof token !== 'string' || token.length === 0) return { missing: true };
  if (token.length > 256) return { ended: true };
  const row = db.prepare(`SELECT tokens.createdAt AS issuedAt, tokens.expiresAt, users.* FROM tokens
      JOIN users ON users.id = tokens.userId
      WHERE tokens.tokenHash = ? AND NOT EXISTS (SELECT 1 FROM revoked_tokens WHERE revoked_tokens.tokenHash = tokens.tokenHash)`)
    .get(hashToken(token));
  if (!row) return { ended: true };
  const expiresAt = row.expiresAt ?? Date.parse(row.issuedAt) + tokenDays(opts) * DAY_MS;
  if (!(expiresAt > Date.now())) return { ended: true };
  const { issuedAt, expiresAt: _, ...user } = row;
  return { user };
}

/** The user row a live token belongs to, or null. */
function userForToken(db, token, opts) {
  return sessionOf(db, token, opts).user || null;
}

/** Revokes one token (a logout). */
function revokeToken(db, token, reason = 'logout') {
  db.prepare('INSERT OR IGNORE INTO revoked_tokens (tokenHash, revokedAt, reason) VALUES (?, ?, ?)')
    .run(hashToken(token), nowIso(), reason);
}

/** Revokes every token of a user (its account is being deleted). */
function revokeTokensOf(db, userId, reason = 'account') {
  db.prepare(`INSERT OR IGNORE INTO revoked_tokens (tokenHash, revokedAt, reason)
    SELECT tokenHash, ?, ? FROM tokens WHERE userId = ?`).run(nowIso(), reason, userId);
}

function bearerOf(req) {
  const header = req.get('authorization');
  if (typeof header !== 'string') return null;
  const m = /^Bearer\s+(\S+)\s*$/i.exec(header);
  return m ? m[1] : null;
}

function isReading(req) {
  return req.method === 'GET' || req.method === 'HEAD';
}

/**
 * Express middleware: 401 with an envelope unless the request carries a live bearer token (code
 * "session_expired" for an expired, revoked or unknown one); 403 "account_suspended" for a suspended account on a
 * route that changes anything. Sets req.user and req.token.
 */
function requireAuth(db, opts) {
  return (req, res, next) => {
    const token = bearerOf(req);
    const session = sessionOf(db, token, opts);
    if (session.missing) {
      res.status(401).json({ success: false, message: 'Unauthorized: missing or invalid token' });
      return;
    }
    if (!session.user) {
      res.status(401).json(SESSION_ENDED);
      return;
    }
    if (session.user.status !== 'active' && !isReading(req) && !ALLOWED_WHEN_SUSPENDED.has(req.path)) {
      res.status(403).json(SUSPENDED);
      return;
    }
    req.user = session.user;
    req.token = token;
    next();
  };
}

/**
 * Socket.IO middleware for every namespace: the CONNECT auth payload's token must be live ("session_expired"
 * otherwise) and belong to the user named by the handshake query's playerId ("unauthorized"), whose account
 * must be active ("account_suspended"). Accepted sockets carry socket.data.userId.
 */
function socketAuth(db, opts) {
  return (socket, next) => {
    try {
      const auth = socket.handshake.auth || {};
      const playerId = socket.handshake.query ? socket.handshake.query.playerId : undefined;
      const session = sessionOf(db, auth.token, opts);
      if (session.ended) {
        next(new Error('session_expired'));
        return;
      }
      const user = session.user;
      if (!user || typeof playerId !== 'string' || user.id !== playerId) {
        next(new Error('unauthorized'));
        return;
      }
      if (user.status !== 'active') {
        next(new Error('account_suspended'));
        return;
      }
      socket.data.userId = user.id;
      next();
    } catch (err) {
      next(new Error('unauthorized'));
    }
  };
}

module.exports = {
  issueToken, userForToken, revokeToken, revokeTokensOf, requireAuth, socketAuth, hashToken,
  SESSION_ENDED, SUSPENDED,
};
