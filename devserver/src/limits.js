'use strict';
// Limits on what one user or one client address may ask for within a window (OTP requests, wrong codes,
// Aadhaar OTPs, document uploads): counted events in SQLite, so a restart does not reset them. Each refusal
// carries a sentence saying when the next try is allowed. The limits are settings (see main.js) with defaults
// here; 0 turns a limit off.

const DEFAULTS = {
  otpPerAddressPerHour: 20, // login codes one client address may have sent, to any numbers
  otpPerNumberPer15Minutes: 5, // login codes one address may have sent to one number
  otpWrongPer15Minutes: 5, // wrong login codes one address may try for one number
  aadhaarOtpPerHour: 5, // Aadhaar OTPs one user may ask for
  aadhaarWrongPerHour: 10, // wrong Aadhaar OTPs one user may try
  kycUploadsPerHour: 10, // documents one user may upload
  kycStoredMbPerUser: 16, // MB of documents kept for one user (three pictures of at most 5 MB each)
};

/** "42 minutes", "1 minute", "30 seconds". */
function waitText(ms) {
  if (ms < 60000) {
    const s = Math.max(1, Math.ceil(ms / 1000));
    return `${s} second${s === 1 ? '' : 's'}`;
  }
  const n = Math.ceil(ms / 60000);
  return `${n} minute${n === 1 ? '' : 's'}`;
}

function createLimits(db, opts = {}) {
  db.exec(`CREATE TABLE IF NOT EXISTS limit_events (key TEXT NOT NULL, at INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS limit_events_key ON limit_events(key, at)`);
  const q = {
    since: db.prepare('SELECT at FROM limit_events WHERE key = ? AND at > ? ORDER BY at'),
    add: db.prepare('INSERT INTO limit_events (key, at) VALUES (?, ?)'),
    prune: db.prepare('DELETE FROM limit_events WHERE at < ?'),
    clear: db.prepare('DELETE FROM limit_events WHERE key = ?'),
  };
  let lastPrune = 0;

  function setting(name) {
    const v = Number(opts[name]);
    return Number.isFinite(v) && v >= 0 ? v : DEFAULTS[name];
  }

  /**
   * Whether one more event under `key` fits `name`'s limit in `windowMs`: null when it does, otherwise the
   * milliseconds until it will.
   */
  function wait(key, name, windowMs, now = Date.now()) {
    const limit = setting(name);
    if (limit <= 0) return null;
    const times = q.since.all(key, now - windowMs).map((r) => r.at);
    if (times.length < limit) return null;
    return times[times.length - limit] + windowMs - now;
  }

  function record(key, now = Date.now()) {
    q.add.run(key, now);
    if (now - lastPrune > 60000) {
      lastPrune = now;
      q.prune.run(now - 24 * 3600 * 1000);
    }
  }

  return { setting, wait, record, clear: (key) => q.clear.run(key), waitText };
}

const HOUR = 3600 * 1000;
const QUARTER = 15 * 60 * 1000;

module.exports = { createLimits, waitText, LIMIT_DEFAULTS: DEFAULTS, HOUR, QUARTER };
