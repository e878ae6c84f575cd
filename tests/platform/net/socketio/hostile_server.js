'use strict';
// A raw WebSocket server that speaks just enough Engine.IO to be joined and then misbehaves, to show that the
// client drops what it cannot use. Uses the 'ws' package that socket.io brings along. Prints {"port":N}.
// The client picks the misbehaviour with the query parameter mode:
//   junk     valid open and join, then malformed, oversized and binary frames, then 42["good",...]
//   badopen  an open packet without a usable sid or heartbeat
//   silent   valid open (100 ms heartbeat) and join, then no ping ever
const path = require('path');
const { WebSocketServer } = require(path.join(__dirname, '../../../../devserver/node_modules/ws'));

const wss = new WebSocketServer({ host: '127.0.0.1', port: 0, maxPayload: 64 * 1024 * 1024 });
let connections = 0;

function junk() {
  const deep = '['.repeat(100000) + ']'.repeat(100000);
  return [
    '', 'x', '7', '4', '47', '42', '42[', '42["evt"', '42{}', '42[1,2]', '42[]', '42"evt"',
    '42/other,["evt",{}]', '42["evt",{]', '42["evt",{"a":1}]garbage', '42["evt",' + deep + ']',
    '43[]', '451-["evt",{"_placeholder":true,"num":0}]', '45x-["evt"]', '42999999999999999999["evt",{}]',
    '41garbage', '40garbage', '44', '4{"a":1}', '0{"sid":"again","pingInterval":1,"pingTimeout":1}',
    '42["evt","' + 'x'.repeat(2000000) + '"]',
  ];
}

wss.on('connection', (ws, req) => {
  connections++;
  const mode = new URL(req.url, 'http://x').searchParams.get('mode') || 'junk';
  if (mode === 'badopen') {
    ws.send('0{"sid":1,"pingInterval":"soon"}');
    return;
  }
  const interval = mode === 'silent' ? 100 : 25000;
  if (mode === 'junk') ws.send('42["evt",{"before":"open"}]');
  ws.send(`0{"sid":"h${connections}","upgrades":[],"pingInterval":${interval},"pingTimeout":${interval},` +
          '"maxPayload":1000000}');
  ws.on('message', (data) => {
    const text = data.toString();
    if (!text.startsWith('40')) return;
    ws.send(`40{"sid":"n${connections}"}`);
    if (mode !== 'junk') return;
    for (const frame of junk()) ws.send(frame);
    ws.send(Buffer.from('42["evt",{}]'), { binary: true });
    ws.send('42["large","' + 'y'.repeat(900000) + '"]');
    ws.send('42["good",{"n":"1"}]');
  });
});

wss.on('listening', () => process.stdout.write(JSON.stringify({ port: wss.address().port }) + '\n'));
process.on('SIGTERM', () => process.exit(0));
