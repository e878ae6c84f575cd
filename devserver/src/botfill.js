'use strict';
// Seat filling for solo play: starts the bot command once per empty seat (an argument vector, never a shell),
// appending "--contest <id> --phone <fresh number>". Each bot gets a one-time login code for its number in its
// environment (ZT_BOT_OTP), so bots can log in while the server still sends random codes to everyone else.
// Owned by main.js; runs on the event loop; children are ended on close().
const crypto = require('node:crypto');
const { spawn } = require('node:child_process');
const readline = require('node:readline');

const MAX_RUNNING = 32;

function createBotFiller({ opts, log }) {
  const argv = typeof opts.botCommand === 'string' ? opts.botCommand.split(' ').filter((s) => s.length > 0) : [];
  const enabled = argv.length > 0;
  const children = new Set();
  const botOtps = new Map(); // phone -> code, until the bot has logged in
  let serverUrl = null;
  let counter = 0;

  function freshPhone() {
    // 10 digits starting with 6: a valid Indian mobile shape, unique per server run.
    counter = (counter + 1) % 1000;
    return `6${String(crypto.randomInt(0, 1000000)).padStart(6, '0')}${String(counter).padStart(3, '0')}`;
  }

  /** Starts `count` bots for the contest; returns how many were started. */
  function spawnBots(contestId, count) {
    if (!enabled) return 0;
    let started = 0;
    for (let i = 0; i < count && children.size < MAX_RUNNING; i++) {
      const phone = freshPhone();
      const code = opts.fixedOtp || String(crypto.randomInt(0, 1000000)).padStart(6, '0');
      botOtps.set(phone, code);
      const args = [...argv.slice(1), '--contest', contestId, '--phone', phone];
      let child;
      try {
        child = spawn(argv[0], args, {
          stdio: ['ignore', 'pipe', 'pipe'],
          env: { ...process.env, ZT_BOT_OTP: code, ...(serverUrl ? { ZT_SERVER_URL: serverUrl } : {}) },
        });
      } catch (err) {
        log(`bot for contest ${contestId} could not start: ${err.message}`);
        botOtps.delete(phone);
        continue;
      }
      children.add(child);
      started++;
      const tag = `[bot ${phone}]`;
      for (const stream of [child.stdout, child.stderr]) {
        readline.createInterface({ input: stream }).on('line', (line) => log(tag, line));
      }
      child.on('error', (err) => log(tag, `failed: ${err.message}`));
      child.on('exit', (code, signal) => {
        children.delete(child);
        botOtps.delete(phone);
        log(tag, `exited ${signal || code}`);
      });
      log(tag, `started for contest ${contestId}`);
    }
    return started;
  }

  function close() {
    for (const child of children) child.kill('SIGTERM');
    children.clear();
    botOtps.clear();
  }

  return {
    enabled,
    spawnBots,
    close,
    setServerUrl(url) { serverUrl = url; },
    /** The code reserved for a bot's phone number, if one of our bots owns it. */
    otpFor(phone) { return botOtps.get(phone) || null; },
    isBotPhone(phone) { return botOtps.has(phone); },
    running: () => children.size,
  };
}

module.exports = { createBotFiller };
