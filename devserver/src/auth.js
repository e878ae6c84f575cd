'use strict';
// Bearer tokens: 32 random bytes, handed to the client once; only their SHA-256 digest is stored, so a copy of
// the database does not let anyone log in. Used by the REST routes (requireAuth) and by every Socket.IO
// namespace (socketAuth).
const crypto = require('node:crypto');
const { nowIso } = require('./db');

function hashToken(token) {
  return crypto.createHash('sha256').update(token, 'utf8').digest('hex');
}

function issueToken(db, userId) {
  const token = crypto.randomBytes(32).toString('hex');
  db.prepare('INSERT INTO tokens (tokenHash, userId, createdAt) VALUES (?, ?, ?)').run(hashToken(token), userId, nowIso());
  return token;
}

/** The user row a live token belongs to, or null. */
function userForToken(db, token) {
  if (typeof token !== 'string' || token.length === 0 || token.length > 256) return null;
  return (
    db
      .prepare('SELECT users.* FROM tokens JOIN users ON users.id = tokens.userId WHERE tokens.tokenHash = ?')
      .get(hashToken(token)) || null
  );
}

function revokeTokensOf(db, userId) {
  db.prepare('DELETE FROM tokens WHERE userId = ?').run(userId);
}

function bearerOf(req) {
  const header = req.get('authorization');
  if (typeof header !== 'string') return null;
  const m = /^Bearer\s+(\S+)\s*$/i.exec(header);
  return m ? m[1] : null;
}

/** Express middleware: answers 401 with an envelope unless the request carries a live bearer token. */
function requireAuth(db) {
  return (req, res, next) => {
    const user = userForToken(db, bearerOf(req));
    if (!user) {
      res.status(401).json({ success: false, message: 'Unauthorized: missing or invalid token' });
      return;
    }
    req.user = user;
    next();
  };
}

/**
 * Socket.IO middleware for every namespace: the CONNECT auth payload's token must be live and belong to the
 * user named by the handshake query's playerId. Accepted sockets carry socket.data.userId.
 */
function socketAuth(db) {
  return (socket, next) => {
    try {
      const auth = socket.handshake.auth || {};
      const playerId = socket.handshake.query ? socket.handshake.query.playerId : undefined;
      const user = userForToken(db, auth.token);
      if (!user || typeof playerId !== 'string' || user.id !== playerId) {
        next(new Error('unauthorized'));
        return;
      }
      socket.data.userId = user.id;
      next();
    } catch (err) {
      next(new Error('unauthorized'));
    }
  };
}

module.exports = { issueToken, userForToken, revokeTokensOf, requireAuth, socketAuth, hashToken };
