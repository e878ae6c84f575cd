'use strict';
// A socket.io server that says exactly what a test asks it to, so the connections' handling of payloads the
// development server never sends (malformed ones) can be driven over the real wire. Prints {"port":N} once
// listening. On every namespace the connections use: "hello" { query, auth } on connection; "script" with
// [[name, jsonText], ...] makes it emit each name with JSON.parse(jsonText) as the one argument, in order; any
// other event is answered with "heard".
const path = require('path');
const http = require('http');
const { Server } = require(path.join(__dirname, '../../devserver/node_modules/socket.io'));

const server = http.createServer();
const io = new Server(server, { transports: ['websocket'] });

for (const name of ['/', '/gameserver', '/rummyserver']) {
  io.of(name).on('connection', (socket) => {
    socket.emit('hello', { query: socket.handshake.query, auth: socket.handshake.auth });
    // Everything else the client sends comes back as "heard" { event, args: JSON text of all its arguments }.
    socket.onAny((event, ...args) => {
      if (event !== 'script') socket.emit('heard', { event, args: JSON.stringify(args) });
    });
    socket.on('script', (steps) => {
      if (!Array.isArray(steps)) return;
      for (const [event, json] of steps) socket.emit(event, JSON.parse(json));
    });
  });
}

server.listen(0, '127.0.0.1', () => {
  process.stdout.write(JSON.stringify({ port: server.address().port }) + '\n');
});
process.on('SIGTERM', () => process.exit(0));
