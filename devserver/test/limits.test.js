'use strict';
// Limits where a hostile client could spend somebody else's resources, tried as that client would: Aadhaar OTP
// guessing, KYC uploads without end, and login codes asked for and tried for somebody else's number from another
// address (the loopback range gives the test more than one client address).
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const http = require('node:http');
const { startServer, login, request, freshPhone } = require('./helpers/server');

const PNG_HEAD = Buffer.from('89504e470d0a1a0a', 'hex');

/** A JSON POST from the client address `from` (any 127.x.y.z); resolves to { status, body }. */
function postFrom(from, url, route, body) {
  const data = JSON.stringify(body);
  const u = new URL(route, url);
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: u.hostname, port: u.port, path: u.pathname, method: 'POST', localAddress: from,
      headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) },
    }, (res) => {
      let text = '';
      res.on('data', (d) => { text += d; });
      res.on('end', () => resolve({ status: res.statusCode, body: JSON.parse(text) }));
    });
    req.on('error', reject);
    req.end(data);
  });
}

function upload(srv, user, documentType, bytes) {
  const form = new FormData();
  form.append('documentType', documentType);
  if (documentType === 'Aadhaar') form.append('documentNumber', '234567890123');
  else if (documentType === 'Pancard') form.append('documentNumber', 'ABCPE1234F');
  else form.append('fullName', 'Asha K');
  form.append('documentImage', new Blob([PNG_HEAD, Buffer.alloc(bytes)], { type: 'image/png' }), 'doc.png');
  return request(srv.url, 'POST', 'user/submitKyc', { token: user.token, rawBody: form });
}

/**
 * A KYC upload that announces `contentLength` bytes but sends only its headers and a few bytes: { answer, abort },
 * answer resolving to { status, body }, which must therefore come before the body (within 5 s).
 */
function announceOnly(srv, user, contentLength) {
  const target = new URL('user/submitKyc', srv.url);
  let req;
  const answer = new Promise((resolve, reject) => {
    req = http.request({
      host: target.hostname, port: target.port, path: target.pathname, method: 'POST',
      headers: { Authorization: `Bearer ${user.token}`, 'Content-Type': 'multipart/form-data; boundary=x', 'Content-Length': Math.round(contentLength) },
    }, (res) => {
      let text = '';
      res.on('data', (d) => { text += d; });
      res.on('end', () => resolve({ status: res.statusCode, body: JSON.parse(text) }));
    });
    req.on('error', reject);
    req.write('--x\r\n');
    setTimeout(() => reject(new Error('no answer while the body is still to come')), 5000).unref();
  });
  return { answer, abort: () => req.destroy() };
}

function refusedWithReason(r, pattern) {
  assert.equal(r.status, 429, JSON.stringify(r.body));
  assert.equal(r.body.success, false);
  assert.match(r.body.message, pattern);
}

test('Aadhaar OTPs: asking and guessing are limited per user and per hour', async (t) => {
  const srv = await startServer();
  t.after(() => srv.close());
  const post = (u, route, body) => request(srv.url, 'POST', route, { token: u.token, body });

  const asker = await login(srv.url);
  for (let i = 0; i < 5; i++) assert.equal((await post(asker, 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body.success, true);
  refusedWithReason(await post(asker, 'user/generateAadharOTP', { aadhaar_number: '234567890123' }),
    /^Too many Aadhaar OTP requests\. You can ask for a new OTP in 60 minutes\.$/);
  assert.equal((await post(await login(srv.url), 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body.success, true,
    'another user is not held up');

  // Ten wrong codes over two OTPs, and then even the right code waits.
  const guesser = await login(srv.url);
  for (let n = 0; n < 2; n++) {
    const ref = (await post(guesser, 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body.data.ref_id;
    for (let i = 0; i < 5; i++) assert.equal((await post(guesser, 'user/verifyAadharOTP', { ref_id: ref, otp: String(100000 + i) })).status, 400);
  }
  const ref = (await post(guesser, 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body.data.ref_id;
  refusedWithReason(await post(guesser, 'user/verifyAadharOTP', { ref_id: ref, otp: '123456' }), /^Too many wrong Aadhaar OTPs\. You can try again in \d+ minutes\.$/);
  assert.equal(srv.store.getUserRow(guesser.userId).kycVerified, 'false');
});

test('KYC uploads: one pending picture per document, a cap per hour and on stored bytes, refused before the body', { timeout: 60000 }, async (t) => {
  const srv = await startServer({ kycUploadsPerHour: 6, kycStoredMbPerUser: 12 });
  t.after(() => srv.close());
  const kycDir = path.join(srv.ctx.options.dataDir, 'kyc');
  const storedBytes = () => fs.readdirSync(kycDir).reduce((n, f) => n + fs.statSync(path.join(kycDir, f)).size, 0);

  await t.test('a new upload of a document replaces the pending one', async () => {
    const u = await login(srv.url);
    for (const size of [1000, 2000, 3000]) assert.equal((await upload(srv, u, 'Aadhaar', size)).body.success, true);
    const rows = srv.db.prepare('SELECT * FROM kyc_documents WHERE userId = ?').all(u.userId);
    assert.equal(rows.length, 1);
    assert.equal(JSON.parse(rows[0].files)[0].bytes, 3000 + PNG_HEAD.length);
    assert.deepEqual(fs.readdirSync(kycDir), [JSON.parse(rows[0].files)[0].storedName]);
  });

  await t.test('forty large uploads at once: the stored bytes stay under the cap, the rest refused', async () => {
    const u = await login(srv.url);
    const types = ['Aadhaar', 'Pancard', 'Driving License'];
    const answers = await Promise.all(Array.from({ length: 40 }, (_, i) => upload(srv, u, types[i % 3], 4.9 * 1024 * 1024)));
    const accepted = answers.filter((r) => r.body.success === true).length;
    assert.ok(accepted >= 1 && accepted <= 3, `${accepted} accepted`);
    for (const r of answers.filter((x) => x.body.success !== true)) refusedWithReason(r, /more than the 12 MB kept per account|Too many document uploads/);
    const mine = srv.db.prepare('SELECT files FROM kyc_documents WHERE userId = ?').all(u.userId);
    const bytes = mine.reduce((n, d) => n + JSON.parse(d.files)[0].bytes, 0);
    assert.ok(bytes <= 12 * 1024 * 1024, `${bytes} bytes kept`);
    assert.ok(storedBytes() <= 12 * 1024 * 1024 + 10000, `${storedBytes()} bytes on disk`);
    assert.deepEqual(fs.readdirSync(path.join(srv.ctx.options.dataDir, 'kyc-incoming')), [], 'no part file left');
  });

  await t.test('the uploads of an hour are counted, failed ones too', async () => {
    const u = await login(srv.url);
    for (let i = 0; i < 6; i++) await upload(srv, u, 'Driving License', 10);
    refusedWithReason(await upload(srv, u, 'Driving License', 10), /^Too many document uploads\. You can upload again in 60 minutes\.$/);
  });

  await t.test('an announced body over the limit is refused before it is sent', async () => {
    const answer = await announceOnly(srv, await login(srv.url), 50 * 1024 * 1024).answer;
    assert.equal(answer.status, 413);
    assert.match(answer.body.message, /larger than 5 MB/);
  });

  await t.test('uploads under way count: the one that would pass the stored bytes is refused before its body', async () => {
    const u = await login(srv.url);
    // Three of 4.9 MB at once: whichever comes third is answered while the other two still wait for their bodies.
    const uploads = [1, 2, 3].map(() => announceOnly(srv, u, 4.9 * 1024 * 1024));
    try {
      refusedWithReason(await Promise.race(uploads.map((up) => up.answer)), /more than the 12 MB kept per account/);
    } finally {
      for (const up of uploads) {
        up.abort();
        up.answer.catch(() => {});
      }
    }
  });
});

test('login codes: a stranger cannot lock an owner out, and one address cannot flood numbers', { timeout: 30000 }, async (t) => {
  const srv = await startServer({ otpPerAddressPerHour: 20 });
  t.after(() => srv.close());
  const owner = '127.0.0.1';
  const stranger = '127.0.0.2';
  const victim = freshPhone();

  for (let i = 0; i < 5; i++) assert.equal((await postFrom(stranger, srv.url, 'user/sendOtp', { mobileNumber: victim })).body.success, true);
  refusedWithReason(await postFrom(stranger, srv.url, 'user/sendOtp', { mobileNumber: victim }), /^Too many OTP requests for this number\. Try again in \d+ minutes\.$/);
  for (let i = 0; i < 5; i++) assert.equal((await postFrom(stranger, srv.url, 'user/signup', { mobileNumber: victim, otp: 654321 })).status, 400);
  refusedWithReason(await postFrom(stranger, srv.url, 'user/signup', { mobileNumber: victim, otp: 123456 }), /^Too many wrong attempts for this number\. Try again in \d+ minutes\.$/);

  // The owner, from its own address, is sent a code and gets in.
  assert.equal((await postFrom(owner, srv.url, 'user/sendOtp', { mobileNumber: victim })).body.success, true);
  const signed = await postFrom(owner, srv.url, 'user/signup', { mobileNumber: victim, otp: 123456 });
  assert.equal(signed.body.success, true, JSON.stringify(signed.body));

  // Codes to many numbers from one address stop at the address's limit; another address is not held up.
  const flooder = '127.0.0.3';
  const answers = [];
  for (let i = 0; i < 25; i++) answers.push(await postFrom(flooder, srv.url, 'user/sendOtp', { mobileNumber: freshPhone() }));
  assert.equal(answers.filter((r) => r.body.success).length, 20);
  refusedWithReason(answers[24], /^Too many OTP requests from this network\. Try again in 60 minutes\.$/);
  assert.equal((await postFrom('127.0.0.4', srv.url, 'user/sendOtp', { mobileNumber: freshPhone() })).body.success, true);
});
