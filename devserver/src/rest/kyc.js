'use strict';
// Identity checks: the document upload (multipart form, stored on disk under a server-chosen name) and the
// sandbox Aadhaar OTP and PAN checks. KYC states in users.kycVerified: "false" (nothing sent), "pending"
// (documents waiting for review), "approved" (an automatic check passed, or a reviewer approved). Neither an
// Aadhaar nor a PAN number is ever written to the log.
//
// The PAN check asks a sandbox register (the table pan_register, filled through POST /sandbox/panRegister, as an
// operator's test register would be) for the holder's name and approves only when it is the user's own name.
//
// What one user may send is limited (limits.js): uploads per hour, and the bytes of documents kept for it; a new
// upload of a document type replaces the earlier pending one of that type. Both are checked before the body is
// read (from the size the request announces and what that user has stored or is sending), and the picture is
// streamed to disk with a cap, never held in memory. Aadhaar OTPs asked for and wrong Aadhaar OTPs tried are
// limited per user and per hour.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const Busboy = require('busboy');
const { ok, fail, str } = require('./envelope');
const { newId, nowIso } = require('../db');
const { hashToken } = require('../auth');
const { HOUR } = require('../limits');

const MAX_FILE_BYTES = 5 * 1024 * 1024;
// What a form around one picture adds at most: the fields and the part headers.
const FORM_OVERHEAD_BYTES = 64 * 1024;
const MB = 1024 * 1024;
const DOCUMENT_TYPES = ['Aadhaar', 'Pancard', 'Driving License'];
const PAN_PATTERN = /^[a-zA-Z]{3}[pPcChHfFaAtTbBlLjJgG][A-Za-z]\d{4}[A-Za-z]$/;
const AADHAAR_OTP_TTL_MS = 10 * 60 * 1000;
const AADHAAR_MAX_ATTEMPTS = 5;

// Only pictures are kept, recognised by their first bytes (never by the name or type the client gave).
function pictureExtension(head) {
  if (head.length >= 8 && head.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) return '.png';
  if (head.length >= 3 && head[0] === 0xff && head[1] === 0xd8 && head[2] === 0xff) return '.jpg';
  if (head.length >= 6 && /^GIF8[79]a$/.test(head.subarray(0, 6).toString('latin1'))) return '.gif';
  return null;
}

/**
 * Reads a multipart form: text fields, and the one file "documentImage" streamed to `partFile` (at most
 * MAX_FILE_BYTES; the part file is removed again on any error). Resolves to { fields, file: { bytes, head,
 * clientName } } or { error }.
 */
function readForm(req, partFile) {
  return new Promise((resolve) => {
    let bb;
    try {
      bb = Busboy({ headers: req.headers, limits: { fileSize: MAX_FILE_BYTES, files: 1, fields: 20, fieldSize: 1024, parts: 25 } });
    } catch (err) {
      resolve({ error: 'Expected a multipart form' });
      return;
    }
    const fields = {};
    let file = null;
    let error = null;
    let writing = null; // the part file's write, until it has flushed
    let settled = false;
    const finish = (result) => {
      if (settled) return;
      settled = true;
      Promise.resolve(writing).then(() => {
        if (result.error || !file) fs.rm(partFile, { force: true }, () => resolve(result));
        else resolve(result);
      });
    };
    bb.on('field', (name, value, info) => {
      if (info.valueTruncated) error = error || `Field ${name} is too long`;
      fields[name] = value;
    });
    bb.on('file', (name, stream, info) => {
      if (name !== 'documentImage' || writing) {
        stream.resume();
        return;
      }
      let bytes = 0;
      const head = [];
      let headBytes = 0;
      const out = fs.createWriteStream(partFile, { flags: 'wx' });
      writing = new Promise((done) => {
        out.on('close', done);
        out.on('error', () => { error = error || 'The picture could not be stored'; done(); });
      });
      stream.on('data', (d) => {
        bytes += d.length;
        if (headBytes < 16) {
          head.push(d);
          headBytes += d.length;
        }
      });
      stream.on('limit', () => { error = error || `The picture is larger than ${MAX_FILE_BYTES / MB} MB`; });
      stream.on('end', () => {
        file = { bytes, head: Buffer.concat(head).subarray(0, 16), clientName: info.filename || '' };
      });
      stream.pipe(out);
    });
    bb.on('filesLimit', () => { error = error || 'Only one file may be sent'; });
    bb.on('partsLimit', () => { error = error || 'Too many form parts'; });
    bb.on('fieldsLimit', () => { error = error || 'Too many form fields'; });
    bb.on('error', () => finish({ error: 'Malformed multipart form' }));
    bb.on('close', () => finish(error ? { error } : { fields, file }));
    // A client that goes away mid-upload ends the wait too.
    req.once('close', () => { if (!req.complete) finish({ error: 'Upload aborted' }); });
    req.pipe(bb);
  });
}

/** A name as the register compares it: letters' case, surrounding and repeated spaces do not matter. */
function normaliseName(name) {
  return String(name || '').trim().replace(/\s+/g, ' ').toLowerCase();
}

function kycRoutes(router, { db, store, opts, log, requireAuth, limits }) {
  const kycDir = path.join(opts.dataDir, 'kyc');
  // Uploads being received, apart from the kept pictures.
  const incomingDir = path.join(opts.dataDir, 'kyc-incoming');
  fs.mkdirSync(kycDir, { recursive: true });
  fs.rmSync(incomingDir, { recursive: true, force: true });
  fs.mkdirSync(incomingDir, { recursive: true });
  db.exec('CREATE TABLE IF NOT EXISTS pan_register (pan TEXT PRIMARY KEY, holderName TEXT NOT NULL)');
  const pendingOf = db.prepare("SELECT * FROM kyc_documents WHERE userId = ? AND status = 'pending'");
  const receiving = new Map(); // userId -> bytes announced by its uploads under way

  const documentBytes = (doc) => JSON.parse(doc.files).reduce((n, f) => n + (Number(f.bytes) || 0), 0);
  const typeOf = (doc) => JSON.parse(doc.fields).documentType;

  /** Refuses (429, and closes the connection so the body is not sent on) before anything is read. */
  const refuse = (res, status, message) => {
    res.set('Connection', 'close');
    fail(res, status, message);
  };

  router.post('/user/submitKyc', requireAuth, async (req, res) => {
    const userId = req.user.id;
    const announced = Number(req.get('content-length'));
    if (Number.isFinite(announced) && announced > MAX_FILE_BYTES + FORM_OVERHEAD_BYTES) {
      return refuse(res, 413, `The picture is larger than ${MAX_FILE_BYTES / MB} MB`);
    }
    const uploadKey = `kyc-upload:${userId}`;
    const uploadWait = limits.wait(uploadKey, 'kycUploadsPerHour', HOUR);
    if (uploadWait !== null) {
      return refuse(res, 429, `Too many document uploads. You can upload again in ${limits.waitText(uploadWait)}.`);
    }
    // What is kept for the user, less the largest pending document (an upload may replace it), plus what its
    // other uploads under way and this one may bring.
    const capBytes = limits.setting('kycStoredMbPerUser') * MB;
    const pending = pendingOf.all(userId);
    const stored = pending.reduce((n, d) => n + documentBytes(d), 0);
    const replaceable = pending.reduce((m, d) => Math.max(m, documentBytes(d)), 0);
    const incoming = Number.isFinite(announced) && announced > 0 ? announced : MAX_FILE_BYTES;
    const under = receiving.get(userId) || 0;
    const tooMuch = `Your documents would take more than the ${limits.setting('kycStoredMbPerUser')} MB kept per account. ` +
      'Wait for the review, or send a smaller picture.';
    if (capBytes > 0 && stored - replaceable + under + incoming > capBytes) return refuse(res, 429, tooMuch);
    limits.record(uploadKey);
    receiving.set(userId, under + incoming);
    const partFile = path.join(incomingDir, `${newId()}.part`);
    let form;
    try {
      form = await readForm(req, partFile);
    } finally {
      const left = (receiving.get(userId) || 0) - incoming;
      if (left > 0) receiving.set(userId, left);
      else receiving.delete(userId);
    }
    if (form.error) return fail(res, 400, form.error);
    const discard = () => fs.rmSync(partFile, { force: true });
    const { fields, file } = form;
    const documentType = typeof fields.documentType === 'string' ? fields.documentType.trim() : '';
    if (!DOCUMENT_TYPES.includes(documentType)) return fail(res, 400, `documentType must be one of ${DOCUMENT_TYPES.join(', ')}`);
    const kept = { documentType };
    if (documentType === 'Driving License') {
      const fullName = (fields.fullName || '').trim();
      if (!fullName || fullName.length > 100) return fail(res, 400, 'Please Enter your name.');
      kept.fullName = fullName;
    } else {
      const number = (fields.documentNumber || '').trim();
      if (documentType === 'Aadhaar' && !/^\d{12}$/.test(number)) return fail(res, 400, 'AADHAR Number should be 12 Digit');
      if (documentType === 'Pancard' && !PAN_PATTERN.test(number)) return fail(res, 400, 'Enter a Valid Pancard Number');
      kept.documentNumber = number;
    }
    if (!file || file.bytes === 0) {
      discard();
      return fail(res, 400, 'Please select a photo of the document');
    }
    const ext = pictureExtension(file.head);
    if (!ext) {
      discard();
      return fail(res, 400, 'The document photo must be a JPEG, PNG or GIF picture');
    }
    // The exact check, now that the type (and so what this upload replaces) is known.
    const now = pendingOf.all(userId);
    const replaced = now.filter((d) => typeOf(d) === documentType);
    const others = now.filter((d) => typeOf(d) !== documentType).reduce((n, d) => n + documentBytes(d), 0);
    if (capBytes > 0 && others + (receiving.get(userId) || 0) + file.bytes > capBytes) {
      discard();
      return fail(res, 429, tooMuch);
    }
    const id = newId();
    const storedName = `${id}${ext}`;
    fs.renameSync(partFile, path.join(kycDir, storedName));
    db.transaction(() => {
      for (const d of replaced) db.prepare('DELETE FROM kyc_documents WHERE id = ?').run(d.id);
      db.prepare('INSERT INTO kyc_documents (id, userId, fields, files, status, createdAt) VALUES (?, ?, ?, ?, ?, ?)').run(
        id, userId, JSON.stringify(kept),
        JSON.stringify([{ field: 'documentImage', storedName, clientName: path.basename(file.clientName).slice(0, 200), bytes: file.bytes }]),
        'pending', nowIso());
      db.prepare("UPDATE users SET kycVerified = 'pending' WHERE id = ? AND kycVerified <> 'approved'").run(userId);
    })();
    for (const d of replaced) {
      for (const f of JSON.parse(d.files)) fs.rmSync(path.join(kycDir, path.basename(String(f.storedName))), { force: true });
    }
    log(`KYC ${documentType} from ${userId} stored as ${storedName}${replaced.length ? ' (replacing the earlier one)' : ''}`);
    ok(res, 'KYC submitted successfully');
  });

  router.post('/user/generateAadharOTP', requireAuth, (req, res) => {
    const number = str(req.body, 'aadhaar_number', { max: 20 });
    if (number === null || number === '') return fail(res, 400, 'Please Enter Aadhar Number');
    // A real Aadhaar number is twelve digits and never starts with 0 or 1.
    if (!/^[2-9]\d{11}$/.test(number)) return fail(res, 400, 'Invalid Aadhaar number');
    const key = `aadhaar-otp:${req.user.id}`;
    const wait = limits.wait(key, 'aadhaarOtpPerHour', HOUR);
    if (wait !== null) {
      return fail(res, 429, `Too many Aadhaar OTP requests. You can ask for a new OTP in ${limits.waitText(wait)}.`);
    }
    limits.record(key);
    const refId = String(crypto.randomInt(10000000, 99999999));
    const code = opts.fixedOtp || String(crypto.randomInt(0, 1000000)).padStart(6, '0');
    db.transaction(() => {
      // A new OTP replaces the user's earlier ones: only the latest code can verify.
      db.prepare('UPDATE aadhaar_requests SET used = 1 WHERE userId = ? AND used = 0').run(req.user.id);
      db.prepare('INSERT INTO aadhaar_requests (refId, userId, aadhaarLast4, codeHash, createdAt) VALUES (?, ?, ?, ?, ?)')
        .run(refId, req.user.id, number.slice(-4), hashToken(code), Date.now());
    })();
    log(`Aadhaar OTP for ${req.user.id} (ref ${refId}): ${code}`);
    ok(res, 'OTP sent successfully', { ref_id: refId });
  });

  router.post('/user/verifyAadharOTP', requireAuth, (req, res) => {
    const refId = str(req.body, 'ref_id', { max: 20 });
    const otp = str(req.body, 'otp', { max: 10 });
    if (!refId) return fail(res, 400, 'ref_id is required');
    if (!otp || !/^\d{6}$/.test(otp)) return fail(res, 400, 'OTP Should be 6 Digits');
    const wrongKey = `aadhaar-wrong:${req.user.id}`;
    const wait = limits.wait(wrongKey, 'aadhaarWrongPerHour', HOUR);
    if (wait !== null) {
      return fail(res, 429, `Too many wrong Aadhaar OTPs. You can try again in ${limits.waitText(wait)}.`);
    }
    const outcome = db.transaction(() => {
      const row = db.prepare('SELECT * FROM aadhaar_requests WHERE refId = ? AND userId = ?').get(refId, req.user.id);
      if (!row || row.used) return 'This OTP is no longer valid. Request a new OTP';
      if (Date.now() - row.createdAt > AADHAAR_OTP_TTL_MS) return 'OTP expired. Request a new OTP';
      if (row.attempts >= AADHAAR_MAX_ATTEMPTS) return 'Too many wrong attempts. Request a new OTP';
      if (row.codeHash !== hashToken(otp)) {
        db.prepare('UPDATE aadhaar_requests SET attempts = attempts + 1 WHERE refId = ?').run(refId);
        limits.record(wrongKey);
        return 'Invalid OTP';
      }
      db.prepare('UPDATE aadhaar_requests SET used = 1 WHERE refId = ?').run(refId);
      db.prepare("UPDATE users SET aadhaarVerified = 1, kycVerified = 'approved' WHERE id = ?").run(req.user.id);
      return null;
    })();
    if (outcome) return fail(res, 400, outcome);
    ok(res, 'Aadhaar verified');
  });

  router.post('/user/verifyPAN', requireAuth, (req, res) => {
    const pan = str(req.body, 'pan', { max: 20 });
    if (!pan) return fail(res, 400, 'Please Enter Pancard Number');
    if (!PAN_PATTERN.test(pan)) return fail(res, 400, 'Enter a Valid Pancard Number');
    const entry = db.prepare('SELECT holderName FROM pan_register WHERE pan = ?').get(pan.toUpperCase());
    if (!entry) return fail(res, 400, 'PAN not found');
    const user = store.getUserRow(req.user.id);
    if (!normaliseName(user.username)) return fail(res, 400, 'Add your full name to your profile first');
    if (normaliseName(entry.holderName) !== normaliseName(user.username)) {
      return fail(res, 400, 'The name on this PAN does not match your name');
    }
    db.prepare("UPDATE users SET panVerified = 1, kycVerified = 'approved' WHERE id = ?").run(req.user.id);
    ok(res, 'PAN verified');
  });

  // The sandbox register's entries: which name a PAN belongs to.
  router.post('/sandbox/panRegister', (req, res) => {
    const pan = str(req.body, 'pan', { max: 20 });
    const name = str(req.body, 'name', { max: 100 });
    if (!pan || !PAN_PATTERN.test(pan)) return fail(res, 400, 'Enter a Valid Pancard Number');
    if (!name || /[\u0000-\u001f\u007f]/.test(name)) return fail(res, 400, 'Enter the holder\'s name');
    db.prepare('INSERT INTO pan_register (pan, holderName) VALUES (?, ?) ON CONFLICT(pan) DO UPDATE SET holderName = excluded.holderName')
      .run(pan.toUpperCase(), name);
    ok(res, 'PAN registered');
  });
}

module.exports = { kycRoutes, pictureExtension, MAX_FILE_BYTES };
