'use strict';
// The real built-in player (`zentaro --bot` of the build named by ZT_BIN_DIR) against a raw socket.io client that
// reports every one of the bot's turns as finished before the bot has rolled: the bot still rolls every turn.
// Skipped when ZT_BIN_DIR names no build with the program.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');
const { spawn } = require('node:child_process');
const { io } = require('socket.io-client');
const { startServer, login } = require('./helpers/server');
const harness = require('./helpers/socketHarness');
const { LudoBoard } = require('../src/games/ludoBoard');

const bin = process.env.ZT_BIN_DIR ? path.join(process.env.ZT_BIN_DIR, 'src/app/zentaro') : '';
const skip = bin && fs.existsSync(bin) ? false : 'ZT_BIN_DIR names no build with src/app/zentaro';
const BOT_TURNS = 6;
const TIME_SCALE = 4;

/** The next `event` (satisfying `pred`) within `ms`, however long the harness's own wait is. */
async function nextWithin(p, event, pred, ms) {
  const end = Date.now() + ms;
  for (;;) {
    try {
      return await p.next(event, pred);
    } catch (err) {
      if (Date.now() > end) throw err;
    }
  }
}

function startBot(t, srv, contestId) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zt-ludo-bot-'));
  const server = srv.url.replace(/\/+$/, '');
  const phone = `7${String(crypto.randomInt(0, 1e9)).padStart(9, '0')}`;
  const child = spawn(bin, [
    '--bot', '--contest', contestId, '--phone', phone, '--data-dir', data, '--report', path.join(data, 'report.json'),
    '--headless', '--time-scale', String(TIME_SCALE), '--server', server, '--probe', `${server}/`, '--verbose',
  ], { env: { ...process.env, ZT_BOT_OTP: '123456', SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'pipe'] });
  const output = [];
  for (const stream of [child.stdout, child.stderr]) stream.on('data', (d) => output.push(d.toString()));
  const exited = new Promise((resolve) => child.on('exit', resolve));
  t.after(async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await exited;
    fs.rmSync(data, { recursive: true, force: true });
  });
  return { child, tail: () => output.join('').slice(-3000) };
}

test('the built-in player is not robbed: a real zentaro --bot rolls every turn against a turn thief', { skip, timeout: 240000 }, async (t) => {
  const srv = await startServer({});
  t.after(() => srv.close());
  const contest = srv.db
    .prepare("SELECT * FROM contests WHERE game = 'Ludo' AND gameMode = 'Classic' AND gameType = '2 Player' AND bet = 0 AND isActive = 1")
    .get();
  const bot = startBot(t, srv, contest.id);
  const thiefUser = await login(srv.url);
  const queue = io(srv.url, {
    transports: ['websocket'], query: { playerId: thiefUser.userId, contestId: contest.id }, auth: { token: thiefUser.token },
    reconnection: false, forceNew: true,
  });
  t.after(() => queue.close());
  const found = await new Promise((resolve, reject) => {
    queue.once('match_found', resolve);
    setTimeout(() => reject(new Error(`no match with the bot; its output: ${bot.tail()}`)), 90000).unref();
  });
  const thief = await harness.connect(srv.url, 'gameserver', thiefUser, found.matchId);
  t.after(() => thief.socket.close());
  thief.emit('player_ready');
  const start = await nextWithin(thief, 'start_match', () => true, 90000);

  const players = srv.store.getMatch(found.matchId).players;
  const botId = players.find((p) => p !== thief.id);
  const sections = new Map(players.map((p, i) => [p, i * 2]));
  const board = LudoBoard.forGame('Classic', [0, 2]);
  let current = start.playerId;
  let botTurns = 0;
  while (botTurns < BOT_TURNS) {
    let roll;
    let token = null;
    if (current === botId) {
      thief.emit('Turn_Finished2', { playerId: botId }); // the theft: before the bot has rolled
      botTurns++;
      roll = await nextWithin(thief, 'Dice_Clicked', (e) => e.playerId === botId, 30000).catch((err) => {
        throw new Error(`${err.message}\nthe bot's output: ${bot.tail()}`);
      });
      const legal = board.legal(sections.get(botId), Number(roll.value));
      if (legal.length > 1) token = Number((await nextWithin(thief, 'MoveToken', (e) => e.playerId === botId, 30000)).tokenId);
      else if (legal.length === 1) token = legal[0];
    } else {
      thief.emit('Dice_Clicked', { playerId: thief.id });
      roll = await thief.next('Dice_Clicked', (e) => e.playerId === thief.id);
      const legal = board.legal(sections.get(thief.id), Number(roll.value));
      if (legal.length) token = legal[0];
      if (legal.length > 1) thief.emit('MoveToken', { playerId: thief.id, tokenId: String(token) });
    }
    const extra = token !== null && board.move(sections.get(current), token, Number(roll.value)).extraTurn;
    thief.emit('Turn_Finished2', { playerId: current });
    const next = await nextWithin(thief, 'NextTurn', () => true, 30000);
    assert.equal(next.playerId, current);
    current = extra ? current : players.find((p) => p !== current);
  }
  const botRolls = thief.all('Dice_Clicked').filter((e) => e.playerId === botId).length;
  assert.equal(botRolls, botTurns, 'the bot rolled in every one of its turns');
  assert.equal(thief.all('Turn_Timeout').length, 0, 'no turn had to be settled on the clock');

  // The thief leaves: the bot wins.
  thief.socket.disconnect();
  for (let i = 0; i < 50 && srv.store.getMatch(found.matchId).status === 'playing'; i++) await new Promise((r) => setTimeout(r, 100));
  assert.deepEqual(srv.store.getMatch(found.matchId).winner, [botId, thief.id]);
});
