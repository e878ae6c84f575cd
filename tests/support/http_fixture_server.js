'use strict';
// Loopback HTTP fixture for the HTTP client and REST tests: node's built-in http and https modules only. Listens on
// a free port of 127.0.0.1, prints {"port":N} on stdout, and exits when its stdin closes (the test process went away).
// With "--tls KEY CERT" it speaks https with that key and certificate.
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');

const PNG = Buffer.from(
  '89504e470d0a1a0a0000000d4948445200000001000000010806000000' +
  '1f15c4890000000d49444154789c6360f8cfc0f01f0005000201e0' +
  '2e9b5c0000000049454e44ae426082', 'hex');

let inflightSlow = 0;

function json(res, status, value) {
  const text = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function pattern(size) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; i++) bytes[i] = i % 251;
  return bytes;
}

async function handle(req, res, body) {
  const url = new URL(req.url, 'http://fixture');
  const query = url.searchParams;
  const path = url.pathname;

  if (path === '/echo') {
    return json(res, 200, {
      method: req.method,
      url: req.url,
      headers: req.headers,
      rawHeaders: req.rawHeaders,
      body: body.toString('utf8'),
      bodyBase64: body.toString('base64'),
    });
  }
  if (path === '/status/400') {
    return json(res, 400, { success: false, message: 'Invalid OTP' });
  }
  if (path === '/status/404') {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    return res.end('no such file');
  }
  if (path === '/status/500') {
    res.writeHead(500, { 'Content-Type': 'text/html' });
    return res.end('<html><body><h1>500 Internal Server Error</h1></body></html>');
  }
  if (path === '/form') {
    // The platform's own multipart parser (fetch's Response.formData) reads the form as a server would.
    const form = await new Response(body, { headers: { 'content-type': req.headers['content-type'] || '' } })
      .formData();
    const parts = [];
    for (const [name, value] of form.entries()) {
      if (typeof value === 'string') {
        parts.push({ name, text: value });
      } else {
        parts.push({ name, filename: value.name, type: value.type, text: await value.text(), size: value.size });
      }
    }
    return json(res, 200, { contentType: req.headers['content-type'], parts });
  }
  if (path === '/download') {
    // size bytes of a fixed pattern, in chunks with a pause between them so progress can be seen.
    const size = Number(query.get('size') || 1000);
    const chunk = Number(query.get('chunk') || size);
    const delay = Number(query.get('delay') || 0);
    const headers = { 'Content-Type': 'application/octet-stream' };
    if (query.get('length') !== 'no') headers['Content-Length'] = size;
    res.writeHead(200, headers);
    const bytes = pattern(size);
    let offset = 0;
    const next = () => {
      if (res.destroyed) return;
      if (offset >= size) return res.end();
      res.write(bytes.subarray(offset, offset + chunk));
      offset += chunk;
      setTimeout(next, delay);
    };
    return next();
  }
  if (path === '/cut') {
    // Announces 1000 bytes, sends 10, then drops the connection.
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': 1000 });
    res.write(pattern(10));
    return setTimeout(() => res.socket.destroy(), 20);
  }
  if (path === '/stall' || path.startsWith('/stall/')) {
    // Accepts the request and never answers: only the client's own limits end it. (A base address of its own,
    // "/stall/", so a client can be pointed at a server that stalls on every path.)
    return;
  }
  if (path.startsWith('/huge/')) {
    // A 60 MiB answer of unknown length on every path, sent as fast as the client takes it.
    res.writeHead(200, { 'Content-Type': 'application/json' });
    const chunk = Buffer.alloc(1 << 16, 0x20);
    let left = 60 << 20;
    const pump = () => {
      while (left > 0 && !res.destroyed) {
        left -= chunk.length;
        if (!res.write(chunk)) return res.once('drain', pump);
      }
      if (!res.destroyed) res.end();
    };
    return pump();
  }
  if (path === '/stall-after') {
    // Starts an answer of unknown length, sends a few bytes, then falls silent for good.
    res.writeHead(200, { 'Content-Type': 'application/octet-stream' });
    return res.write(pattern(Number(query.get('bytes') || 10)));
  }
  if (path === '/slow') {
    inflightSlow++;
    const seen = inflightSlow;
    return setTimeout(() => {
      inflightSlow--;
      json(res, 200, { seen });
    }, Number(query.get('ms') || 200));
  }
  if (path === '/redirect') {
    res.writeHead(302, { Location: query.get('to') || '/echo' });
    return res.end();
  }
  if (path === '/image') {
    res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': PNG.length });
    return res.end(PNG);
  }
  res.writeHead(404, { 'Content-Type': 'text/plain' });
  res.end('unknown fixture path ' + path);
}

function onRequest(req, res) {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => {
    handle(req, res, Buffer.concat(chunks)).catch((err) => {
      if (!res.headersSent) json(res, 599, { fixtureError: String(err && err.stack || err) });
      else res.destroy();
    });
  });
}

const tls = process.argv.indexOf('--tls');
const server = tls < 0
  ? http.createServer(onRequest)
  : https.createServer({ key: fs.readFileSync(process.argv[tls + 1]), cert: fs.readFileSync(process.argv[tls + 2]) },
    onRequest);

server.listen(0, '127.0.0.1', () => {
  process.stdout.write(`{"port":${server.address().port}}\n`);
});
process.stdin.on('end', () => process.exit(0));
process.stdin.on('error', () => process.exit(0));
process.stdin.resume();
