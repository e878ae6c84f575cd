'use strict';
// The development server with a few knobs the start-up tests need and the server does not offer: banning a
// number, and scripted failures of chosen paths. It runs the real server in-process (in-memory database) and wraps
// its request handler: POST /__script {"ban":"<mobileNumber>"} bans that user, {"fail":{"method":"GET",
// "path":"/user/profile","status":500}} makes that path answer the envelope {"success":false,...} with that status,
// {"clear":true} removes the failures; {"holdDownload":true} makes GET /downloads send 40% of a package and then
// wait until {"releaseDownload":true} (so a test sees the download in progress); {"balance":{"mobileNumber":..,
// "deposit":5,"winning":8}} sets that user's two balances; {"dropMatchmaking":true} cuts the transport under every
// matchmaking connection (a lost line, not a disconnect: the clients reconnect). A failure may carry the envelope's
// "code" and "message" ({"fail":{...,"status":401,"code":"session_expired","message":"..."}}); {"hang":{"method":
// "POST","path":"/user/logout"}} leaves that path's requests unanswered; {"seen":"POST /user/logout","count":1}
// answers 200 once that many such requests came (409 before). Every other request goes to the server unchanged.
// Usage: node scripted_server.js --ready-file F [server flags such as --fixed-otp 012345 --app-version 9.9.9]
const fs = require('node:fs');
const path = require('node:path');
const { createServer, parseOptions } = require(path.join(__dirname, '../../devserver/src/main.js'));

// Whether a script command text asks how many requests were seen.
function asksSeen(text) {
  try {
    return !!JSON.parse(text).seen;
  } catch {
    return false;
  }
}

async function main() {
  const opts = parseOptions(process.argv.slice(2), {});
  const srv = await createServer({ ...opts, quiet: true, fixedOtp: opts.fixedOtp || '123456', port: 0, db: ':memory:' });
  const failures = new Map(); // "GET /user/profile" -> { status, code, message }
  const hangs = new Set(); // "POST /user/logout"
  const seen = new Map(); // "POST /user/logout" -> requests so far
  let holdDownload = false;
  const held = []; // responses waiting for the rest of their package
  const hung = []; // responses never answered
  const packageSize = 400000;
  const release = () => {
    for (const res of held.splice(0)) res.end(Buffer.alloc(packageSize - Math.floor(packageSize * 0.4), 0x5a));
  };
  const inner = srv.server.listeners('request');
  srv.server.removeAllListeners('request');
  srv.server.on('request', (req, res) => {
    const url = new URL(req.url, 'http://local');
    if (req.method === 'POST' && url.pathname === '/__script') {
      let text = '';
      req.on('data', (chunk) => { text += chunk; });
      req.on('end', () => {
        let answer = { ok: true };
        try {
          const cmd = JSON.parse(text);
          if (cmd.ban) {
            const row = srv.db.prepare('SELECT id FROM users WHERE mobileNumber = ?').get(cmd.ban);
            answer.ok = !!row && srv.ctx.admin.banUser(row.id);
          }
          if (cmd.balance) {
            const row = srv.db.prepare('SELECT * FROM users WHERE mobileNumber = ?').get(cmd.balance.mobileNumber);
            answer.ok = !!row;
            if (row) {
              srv.ctx.admin.addBalance(row.id, 'depositBalance', cmd.balance.deposit - row.depositBalance);
              srv.ctx.admin.addBalance(row.id, 'winningBalance', cmd.balance.winning - row.winningBalance);
            }
          }
          if (cmd.dropMatchmaking) {
            for (const socket of srv.io.of('/').sockets.values()) socket.conn.close();
          }
          if (cmd.fail) failures.set(`${cmd.fail.method} ${cmd.fail.path}`, cmd.fail);
          if (cmd.hang) hangs.add(`${cmd.hang.method} ${cmd.hang.path}`);
          if (cmd.seen) answer.ok = (seen.get(cmd.seen) || 0) >= (cmd.count || 1);
          if (cmd.clear) {
            failures.clear();
            hangs.clear();
          }
          if (cmd.holdDownload) holdDownload = true;
          if (cmd.releaseDownload) {
            holdDownload = false;
            release();
          }
        } catch (err) {
          answer = { ok: false, error: String(err) };
        }
        res.writeHead(answer.ok ? 200 : asksSeen(text) ? 409 : 400, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify(answer));
      });
      return;
    }
    if (holdDownload && req.method === 'GET' && url.pathname === '/downloads') {
      res.writeHead(200, { 'Content-Type': 'application/vnd.android.package-archive', 'Content-Length': packageSize });
      res.write(Buffer.alloc(Math.floor(packageSize * 0.4), 0x5a));
      held.push(res);
      return;
    }
    const key = `${req.method} ${url.pathname}`;
    seen.set(key, (seen.get(key) || 0) + 1);
    if (hangs.has(key)) {
      hung.push(res);
      return;
    }
    const failure = failures.get(key);
    if (failure) {
      const envelope = { success: false, message: failure.message || 'scripted failure' };
      if (failure.code) envelope.code = failure.code;
      res.writeHead(failure.status, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(envelope));
      return;
    }
    for (const handler of inner) handler.call(srv.server, req, res);
  });
  if (opts.readyFile) fs.writeFileSync(opts.readyFile, srv.url);
  const stop = () => {
    for (const res of held.splice(0).concat(hung.splice(0))) res.destroy();
    srv.close().then(() => process.exit(0));
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
