'use strict';
// A second player for the match-finding tests: logs in on the server (fixed OTP 123456) with the given number and
// joins the queue of the given contest, then stays until it is stopped. It writes the server's URL to the ready
// file once it is in the queue, and prints every event it gets.
// Usage: node second_player.js --ready-file F SERVER_URL CONTEST_ID PHONE
const fs = require('node:fs');
const path = require('node:path');
const { io } = require(path.join(__dirname, '../../devserver/node_modules/socket.io-client'));

async function post(url, pathName, body) {
  const res = await fetch(new URL(pathName, url), {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });
  return res.json();
}

async function main() {
  const args = process.argv.slice(2);
  const readyFile = args[args.indexOf('--ready-file') + 1];
  const [url, contestId, phone] = args.filter((a, i) => a !== '--ready-file' && args[i - 1] !== '--ready-file');
  await post(url, 'user/sendOtp', { mobileNumber: phone });
  const login = await post(url, 'user/signup', { mobileNumber: phone, otp: 123456 });
  const { accessToken, userId } = login.data;
  const socket = io(url, {
    transports: ['websocket'], query: { playerId: userId, contestId }, auth: { token: accessToken }, reconnection: false,
  });
  socket.onAny((event, payload) => console.log(event, JSON.stringify(payload)));
  socket.on('connect', () => fs.writeFileSync(readyFile, url));
  const stop = () => { socket.disconnect(); process.exit(0); };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
