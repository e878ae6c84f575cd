'use strict';
// The official socket.io server as the peer of the C++ client's tests. Prints {"port":N} once listening.
// Flags: --port N (0: any free port), --ping-interval MS, --ping-timeout MS, --tls DIR (serve https with a
// certificate for "localhost" made in DIR by the openssl tool; DIR/ca.pem is what a client must trust),
// --recovery MS (connection state recovery with that window; the "cut" event then drops the transport).
const path = require('path');
const fs = require('fs');
const http = require('http');
const https = require('https');
const { execFileSync } = require('child_process');
const { Server } = require(path.join(__dirname, '../../../../devserver/node_modules/socket.io'));

function flag(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function makeCertificate(dir) {
  // A throwaway CA and a server certificate for DNS:localhost, made fresh for every run.
  fs.mkdirSync(dir, { recursive: true });
  const run = (args) => execFileSync('openssl', args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  run(['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=Zentaro Test CA',
       '-keyout', 'ca.key', '-out', 'ca.pem']);
  run(['req', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=localhost', '-keyout', 'server.key', '-out', 'server.csr']);
  fs.writeFileSync(path.join(dir, 'ext.cnf'), 'subjectAltName=DNS:localhost\n');
  run(['x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-days', '2',
       '-extfile', 'ext.cnf', '-out', 'server.pem']);
  return { key: fs.readFileSync(path.join(dir, 'server.key')), cert: fs.readFileSync(path.join(dir, 'server.pem')) };
}

const tlsDir = flag('--tls', '');
const server = tlsDir ? https.createServer(makeCertificate(tlsDir)) : http.createServer();
const io = new Server(server, {
  transports: ['websocket'],
  pingInterval: Number(flag('--ping-interval', 25000)),
  pingTimeout: Number(flag('--ping-timeout', 20000)),
  allowRequest: (req, callback) => callback(null, !req.url.includes('reject=1')),
  ...(flag('--recovery', '') ? { connectionStateRecovery: { maxDisconnectionDuration: Number(flag('--recovery', 0)) } } : {}),
});

function serve(nsp) {
  nsp.on('connection', (socket) => {
    socket.emit('hello', { id: socket.id, nsp: nsp.name, query: socket.handshake.query, auth: socket.handshake.auth,
                           recovered: socket.recovered });
    // Drops the transport as a lost line would, then sends arg.n numbered events (and one without arguments)
    // while the client is away.
    socket.on('cut', (arg) => {
      // Sent once the socket is gone (and before it can be back): they are kept for the session only.
      socket.once('disconnect', () => {
        for (let i = 0; i < arg.n; i++) socket.emit('missed', { i: String(i) });
        socket.emit('bare');
      });
      socket.conn.close();
    });
    socket.on('echo', (...args) => {
      socket.emit('echoed', { arg: args[0] === undefined ? 'undefined' : args[0], isNull: args[0] === null,
                              count: args.length });
      socket.emit('echo', args[0]);
    });
    socket.on('seq', (arg) => socket.emit('seq', arg));
    socket.on('kick', () => socket.disconnect());
    socket.on('kick_hard', () => socket.disconnect(true));
    socket.on('burst', (arg) => {
      for (let i = 0; i < arg.n; i++) socket.emit('tick', { i: String(i) });
    });
    socket.on('odd_arity', () => {
      socket.emit('none');
      socket.emit('two', { first: '1' }, { second: '2' });
    });
  });
}

serve(io.of('/'));
serve(io.of('/gameserver'));
serve(io.of('/rummyserver'));
const guarded = io.of('/guarded');
guarded.use((socket, next) => {
  if (socket.handshake.auth && socket.handshake.auth.token === 'letmein') return next();
  next(new Error('unauthorized'));
});
serve(guarded);

server.listen(Number(flag('--port', 0)), '127.0.0.1', () => {
  process.stdout.write(JSON.stringify({ port: server.address().port }) + '\n');
});
process.on('SIGTERM', () => process.exit(0));
