'use strict';
// The development server's store: one SQLite database (better-sqlite3, synchronous) holding users, tokens,
// wallets, contests, matches, transactions and the rest. Every money movement runs inside db.transaction(),
// and because better-sqlite3 is synchronous and Node runs one request handler at a time, a transaction is
// never interleaved with another request's writes.
const crypto = require('node:crypto');
const Database = require('better-sqlite3');

const SCHEMA = `
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  mobileNumber TEXT NOT NULL UNIQUE,
  username TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'active',
  type TEXT NOT NULL DEFAULT 'user',
  verified INTEGER NOT NULL DEFAULT 0,
  emailVerified INTEGER NOT NULL DEFAULT 0,
  kycVerified TEXT NOT NULL DEFAULT 'false',
  mobileVerified INTEGER NOT NULL DEFAULT 1,
  cashBonus INTEGER NOT NULL DEFAULT 0 CHECK (cashBonus >= 0),
  winningBalance INTEGER NOT NULL DEFAULT 0 CHECK (winningBalance >= 0),
  depositBalance INTEGER NOT NULL DEFAULT 0 CHECK (depositBalance >= 0),
  totalCoins INTEGER NOT NULL DEFAULT 0,
  firsttime INTEGER NOT NULL DEFAULT 1,
  profilePhotoIndex INTEGER NOT NULL DEFAULT 0,
  backdropIndex INTEGER NOT NULL DEFAULT 0,
  TwoPlayer_Win INTEGER NOT NULL DEFAULT 0,
  FourPlayer_Win INTEGER NOT NULL DEFAULT 0,
  isBot INTEGER NOT NULL DEFAULT 0,
  aadhaarVerified INTEGER NOT NULL DEFAULT 0,
  panVerified INTEGER NOT NULL DEFAULT 0,
  createdAt TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS tokens (
  tokenHash TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users(id),
  createdAt TEXT NOT NULL,
  expiresAt INTEGER
);
CREATE INDEX IF NOT EXISTS tokens_user ON tokens(userId);
CREATE TABLE IF NOT EXISTS revoked_tokens (
  tokenHash TEXT PRIMARY KEY,
  revokedAt TEXT NOT NULL,
  reason TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS otp_codes (
  mobileNumber TEXT NOT NULL,
  address TEXT NOT NULL,
  codeHash TEXT NOT NULL,
  expiresAt INTEGER NOT NULL,
  PRIMARY KEY (mobileNumber, address)
);
CREATE TABLE IF NOT EXISTS contests (
  id TEXT PRIMARY KEY,
  bet INTEGER NOT NULL,
  totalBet INTEGER NOT NULL,
  rake INTEGER NOT NULL,
  rakePercentage REAL NOT NULL,
  wonCoin INTEGER NOT NULL,
  isActive INTEGER NOT NULL,
  gameMode TEXT NOT NULL,
  gameType TEXT NOT NULL,
  game TEXT NOT NULL,
  pointValue REAL NOT NULL DEFAULT 0,
  seats INTEGER NOT NULL,
  sortOrder INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS matches (
  id TEXT PRIMARY KEY,
  tableId TEXT NOT NULL REFERENCES contests(id),
  players TEXT NOT NULL,
  gameStartedDate TEXT NOT NULL,
  winner TEXT NOT NULL DEFAULT '[]',
  status TEXT NOT NULL DEFAULT 'playing',
  finishedAt TEXT
);
CREATE TABLE IF NOT EXISTS match_calloffs (
  matchId TEXT PRIMARY KEY REFERENCES matches(id),
  players INTEGER NOT NULL,
  absent TEXT NOT NULL,
  createdAt TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS backouts (
  userId TEXT NOT NULL REFERENCES users(id),
  matchId TEXT NOT NULL REFERENCES matches(id),
  at INTEGER NOT NULL,
  PRIMARY KEY (userId, matchId)
);
CREATE INDEX IF NOT EXISTS backouts_user ON backouts(userId, at);
CREATE TABLE IF NOT EXISTS transactions (
  id TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users(id),
  merchantTransactionId TEXT NOT NULL UNIQUE,
  amount INTEGER NOT NULL,
  status TEXT NOT NULL,
  title TEXT NOT NULL,
  description TEXT NOT NULL,
  transactionType TEXT NOT NULL,
  transactionInto TEXT NOT NULL,
  bonusPercentage REAL NOT NULL DEFAULT 0,
  bonusAmount INTEGER NOT NULL DEFAULT 0,
  matchId TEXT,
  createdAt TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS transactions_user ON transactions(userId, createdAt);
CREATE TABLE IF NOT EXISTS deposit_orders (
  transactionId TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users(id),
  amount INTEGER NOT NULL,
  credit INTEGER NOT NULL,
  bonusAmount INTEGER NOT NULL DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'PENDING',
  createdAt TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS fund_accounts (
  id TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users(id),
  fundAccountId TEXT NOT NULL,
  contactId TEXT NOT NULL,
  accountType TEXT NOT NULL,
  ifsc TEXT, name TEXT, accountNumber TEXT,
  vpaAddress TEXT, vpaUsername TEXT,
  active INTEGER NOT NULL DEFAULT 1,
  createdAt TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS kyc_documents (
  id TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users(id),
  fields TEXT NOT NULL,
  files TEXT NOT NULL,
  status TEXT NOT NULL,
  createdAt TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS aadhaar_requests (
  refId TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users(id),
  aadhaarLast4 TEXT NOT NULL,
  codeHash TEXT NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0,
  createdAt INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS coin_plans (
  id TEXT PRIMARY KEY, planName TEXT NOT NULL, price INTEGER NOT NULL, coin INTEGER NOT NULL,
  isActive INTEGER NOT NULL, sortOrder INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS banners (
  id TEXT PRIMARY KEY, url TEXT NOT NULL, image TEXT NOT NULL, isActive INTEGER NOT NULL,
  bannerType TEXT NOT NULL, bannerSequence INTEGER
);
CREATE TABLE IF NOT EXISTS payment_settings (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  sgst REAL NOT NULL, cgst REAL NOT NULL, tds REAL NOT NULL, withdrawCharge REAL NOT NULL, bonus REAL NOT NULL,
  minimumWithdraw INTEGER NOT NULL, maximumWithdraw INTEGER NOT NULL
);
`;

/** A fresh 24-hex-digit identifier, the shape the client knows from the operator's backend. */
function newId() {
  return crypto.randomBytes(12).toString('hex');
}

function nowIso() {
  return new Date().toISOString();
}

/** Opens (and on first use creates and seeds) the database at `file` (":memory:" works). */
function openDb(file, seedFn) {
  const db = new Database(file);
  db.pragma('foreign_keys = ON');
  if (file !== ':memory:') db.pragma('journal_mode = WAL');
  db.pragma('busy_timeout = 5000');
  // Older databases have tokens without an expiry: the column is added (theirs count from their issue).
  const tokenColumns = db.prepare("SELECT name FROM pragma_table_info('tokens')").all().map((c) => c.name);
  if (tokenColumns.length > 0 && !tokenColumns.includes('expiresAt')) db.exec('ALTER TABLE tokens ADD COLUMN expiresAt INTEGER');
  db.exec(SCHEMA);
  const seeded = db.prepare("SELECT value FROM meta WHERE key = 'seeded'").get();
  if (!seeded && seedFn) {
    db.transaction(() => {
      seedFn(db);
      db.prepare("INSERT INTO meta (key, value) VALUES ('seeded', ?)").run(nowIso());
    })();
  }
  return db;
}

module.exports = { openDb, newId, nowIso };
