'use strict';
// The answer envelope every REST path uses: { success, message, data? }.

function ok(res, message, data) {
  const body = { success: true, message };
  if (data !== undefined) body.data = data;
  res.status(200).json(body);
}

function fail(res, status, message) {
  res.status(status).json({ success: false, message });
}

/** A body member that must be a string of at most `max` characters (after trimming when asked). */
function str(body, key, { max = 200, trim = true } = {}) {
  const v = body && typeof body === 'object' ? body[key] : undefined;
  if (typeof v !== 'string') return null;
  const s = trim ? v.trim() : v;
  return s.length <= max ? s : null;
}

/** A body member that must be a whole number (a JSON number, or a string of digits when `allowString`). */
function int(body, key, { allowString = false } = {}) {
  const v = body && typeof body === 'object' ? body[key] : undefined;
  if (typeof v === 'number' && Number.isSafeInteger(v)) return v;
  if (allowString && typeof v === 'string' && /^\s*-?\d{1,15}\s*$/.test(v)) return Number.parseInt(v, 10);
  return null;
}

module.exports = { ok, fail, str, int };
