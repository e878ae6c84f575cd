'use strict';
// A matched player who never reaches the table: signs in with PHONE, queues for CONTEST on SERVER, prints the
// match it was put in ({"matchId": ...}) and leaves without ever connecting to the game.
// Usage: node absent_player.js SERVER CONTEST PHONE   (socket.io-client from the development server's packages)
const path = require('node:path');
const { io } = require(path.join(__dirname, '../../../devserver/node_modules/socket.io-client'));

const [server, contest, phone] = process.argv.slice(2);

async function post(route, body) {
  const res = await fetch(`${server}/${route}`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });
  return res.json();
}

async function main() {
  await post('user/sendOtp', { mobileNumber: phone });
  const login = await post('user/signup', { mobileNumber: phone, otp: 123456 });
  if (!login || !login.success) throw new Error(`signup failed: ${JSON.stringify(login)}`);
  const { accessToken, userId } = login.data;
  const queue = io(server, {
    transports: ['websocket'], query: { playerId: userId, contestId: contest }, auth: { token: accessToken },
    reconnection: false, forceNew: true,
  });
  const found = await new Promise((resolve, reject) => {
    queue.once('match_found', resolve);
    queue.once('match_refused', (why) => reject(new Error(`refused: ${JSON.stringify(why)}`)));
    setTimeout(() => reject(new Error('no match within 120 s')), 120000).unref();
  });
  process.stdout.write(`${JSON.stringify({ matchId: found.matchId })}\n`);
  queue.close();
}

main().then(() => process.exit(0), (err) => {
  process.stderr.write(`${err.message}\n`);
  process.exit(1);
});
