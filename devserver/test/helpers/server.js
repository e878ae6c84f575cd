'use strict';
// Shared test helper: runs the real development server in-process on a free port with an in-memory database
// and the fixed OTP 123456, and logs players in through the real REST paths.
const { createServer } = require('../../src/main');

const FIXED_OTP = '123456';

/**
 * Starts a server. `opts` are server options (e.g. { botCommand, botFillAfter, appVersion, maintenance });
 * the defaults are port 0, db ":memory:", fixedOtp "123456" and a quiet log (pass { quiet: false } to see it).
 * Resolves to { url, port, close(), db, ctx, store, io }.
 */
async function startServer(opts = {}) {
  // Every test logs its players in from the one loopback address: the per-address OTP limit is raised for
  // them (the tests of that limit set their own).
  const srv = await createServer({
    port: 0, db: ':memory:', fixedOtp: FIXED_OTP, quiet: true, botFillAfter: 3600, otpPerAddressPerHour: 1000000, ...opts,
  });
  return { url: srv.url, port: srv.port, close: srv.close, db: srv.db, ctx: srv.ctx, store: srv.store, io: srv.io };
}

let phoneCounter = 0;

/** A fresh ten-digit phone number for this test process. */
function freshPhone() {
  phoneCounter++;
  return `9${String(process.pid % 100000).padStart(5, '0')}${String(phoneCounter).padStart(4, '0')}`;
}

/** Sends a JSON request; resolves to { status, body } (body parsed as JSON when it is JSON). */
async function request(url, method, path, { token, body, rawBody, headers = {} } = {}) {
  const h = { ...headers };
  if (token) h.Authorization = `Bearer ${token}`;
  let payload;
  if (rawBody !== undefined) payload = rawBody;
  else if (body !== undefined) {
    payload = JSON.stringify(body);
    h['Content-Type'] = 'application/json';
  }
  if (payload !== undefined && !h['Content-Type'] && !(payload instanceof FormData)) h['Content-Type'] = 'application/json';
  const res = await fetch(new URL(path, url), { method, headers: h, body: payload });
  const text = await res.text();
  let parsed = text;
  try {
    parsed = JSON.parse(text);
  } catch {
    // not JSON; keep the text
  }
  return { status: res.status, body: parsed, headers: res.headers };
}

/** sendOtp + signup with the fixed OTP; resolves to { token, userId }. */
async function login(url, phone = freshPhone()) {
  const sent = await request(url, 'POST', 'user/sendOtp', { body: { mobileNumber: phone } });
  if (!sent.body || sent.body.success !== true) throw new Error(`sendOtp failed: ${JSON.stringify(sent.body)}`);
  const r = await request(url, 'POST', 'user/signup', { body: { mobileNumber: phone, otp: Number(FIXED_OTP) } });
  if (!r.body || r.body.success !== true) throw new Error(`signup failed: ${JSON.stringify(r.body)}`);
  return { token: r.body.data.accessToken, userId: r.body.data.userId, phone };
}

module.exports = { startServer, login, request, freshPhone, FIXED_OTP };
