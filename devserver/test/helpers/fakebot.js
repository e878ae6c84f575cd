'use strict';
// A stand-in for the client's bot mode in seat-filling tests: logs in with the phone number and the one-time
// code the server handed it, queues on the contest, and exits after match_found. Writes what it was given to
// the file named by FAKEBOT_REPORT (one JSON line per bot).
const fs = require('node:fs');
const { io: connect } = require('socket.io-client');

async function main() {
  const args = process.argv.slice(2);
  const arg = (name) => args[args.indexOf(name) + 1];
  const contest = arg('--contest');
  const phone = arg('--phone');
  const url = process.env.ZT_SERVER_URL;
  const post = async (path, body) => (await fetch(new URL(path, url), {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  })).json();
  await post('user/sendOtp', { mobileNumber: phone });
  const login = await post('user/signup', { mobileNumber: phone, otp: Number(process.env.ZT_BOT_OTP) });
  const report = { args, hasOtp: !!process.env.ZT_BOT_OTP, loggedIn: login.success === true };
  if (!login.success) {
    fs.appendFileSync(process.env.FAKEBOT_REPORT, JSON.stringify(report) + '\n');
    process.exit(1);
  }
  const socket = connect(url, {
    transports: ['websocket'], reconnection: false,
    query: { playerId: login.data.userId, contestId: contest }, auth: { token: login.data.accessToken },
  });
  socket.on('match_found', (m) => {
    report.matchId = m.matchId;
    fs.appendFileSync(process.env.FAKEBOT_REPORT, JSON.stringify(report) + '\n');
    socket.disconnect();
    process.exit(0);
  });
  setTimeout(() => process.exit(2), 20000).unref();
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
