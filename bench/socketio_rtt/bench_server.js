'use strict';
// The official socket.io server that both clients of the benchmark talk to: every "ping" comes back as "pong"
// with the same argument. Prints {"port":N} once listening.
const path = require('path');
const http = require('http');
const { Server } = require(path.join(__dirname, '../../devserver/node_modules/socket.io'));

const server = http.createServer();
const io = new Server(server, { transports: ['websocket'] });
io.on('connection', (socket) => socket.on('ping', (arg) => socket.emit('pong', arg)));
server.listen(0, '127.0.0.1', () => process.stdout.write(JSON.stringify({ port: server.address().port }) + '\n'));
process.on('SIGTERM', () => process.exit(0));
