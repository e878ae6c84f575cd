'use strict';
// Entry point of the development server: parses options (flags or ZT_* environment variables), opens the
// database, and serves REST plus the three Socket.IO namespaces (matchmaking on "/", Ludo on "/gameserver",
// Rummy on "/rummyserver") on one HTTP server. createServer() is also what the tests start in-process.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const { Server: IOServer } = require('socket.io');

const { openDb } = require('./db');
const { socketAuth } = require('./auth');
const { seed } = require('./seed');
const { createStore } = require('./store');
const { createApp } = require('./rest/app');
const { attachMatchmaking } = require('./matchmaking');
const { createBotFiller } = require('./botfill');
const { createStartWaits } = require('./games/startWait');
const ludo = require('./games/ludo');
const rummy = require('./games/rummy');
const { createLimits, LIMIT_DEFAULTS } = require('./limits');

const OPTION_SPECS = {
  port: { env: 'ZT_PORT', type: 'int', def: 3000 },
  db: { env: 'ZT_DB', type: 'string', def: 'devserver.sqlite' },
  fixedOtp: { flag: 'fixed-otp', env: 'ZT_FIXED_OTP', type: 'string', def: null },
  botCommand: { flag: 'bot-command', env: 'ZT_BOT_COMMAND', type: 'string', def: null },
  botFillAfter: { flag: 'bot-fill-after', env: 'ZT_BOT_FILL_AFTER', type: 'number', def: 10 },
  host: { env: 'ZT_HOST', type: 'string', def: '127.0.0.1' },
  readyFile: { flag: 'ready-file', env: 'ZT_READY_FILE', type: 'string', def: null },
  appVersion: { flag: 'app-version', env: 'ZT_APP_VERSION', type: 'string', def: '1.0.0' },
  maintenance: { env: 'ZT_MAINTENANCE', type: 'bool', def: false },
  dataDir: { flag: 'data-dir', env: 'ZT_DATA_DIR', type: 'string', def: null },
  ludoGraceSeconds: { flag: 'ludo-grace-seconds', env: 'ZT_LUDO_GRACE_SECONDS', type: 'number', def: undefined },
  rummyTurnLimit: { flag: 'rummy-turn-limit', env: 'ZT_RUMMY_TURN_LIMIT', type: 'number', def: undefined },
  // Rupees a new account starts with (0: an empty wallet, as the wallet end-to-end test wants).
  welcomeDeposit: { flag: 'welcome-deposit', env: 'ZT_WELCOME_DEPOSIT', type: 'int', def: undefined },
  // Socket.IO connection state recovery: a lost line that comes back within this window is the same socket,
  // with every event it missed replayed (0 turns it off).
  recoverySeconds: { flag: 'recovery-seconds', env: 'ZT_RECOVERY_SECONDS', type: 'number', def: 60 },
  // How long a login lasts.
  tokenDays: { flag: 'token-days', env: 'ZT_TOKEN_DAYS', type: 'number', def: 30 },
  // Matched games a player may leave (never reaching the table) within the window before matches are refused.
  backoutLimit: { flag: 'backout-limit', env: 'ZT_BACKOUT_LIMIT', type: 'int', def: 3 },
  backoutWindowMinutes: { flag: 'backout-window-minutes', env: 'ZT_BACKOUT_WINDOW_MINUTES', type: 'number', def: 60 },
};

// Every limit of limits.js is a setting: --otp-per-address-per-hour N (ZT_OTP_PER_ADDRESS_PER_HOUR) and so on.
for (const key of Object.keys(LIMIT_DEFAULTS)) {
  const flag = key.replace(/[A-Z]|\d+/g, (c) => `-${c.toLowerCase()}`);
  OPTION_SPECS[key] = { flag, env: `ZT_${flag.replace(/-/g, '_').toUpperCase()}`, type: 'number', def: undefined };
}

function flagName(key, spec) {
  return spec.flag || key;
}

function convert(key, spec, raw) {
  if (spec.type === 'bool') {
    if (raw === true) return true;
    return !/^(0|false|no|off|)$/i.test(String(raw));
  }
  if (spec.type === 'int' || spec.type === 'number') {
    const n = Number(raw);
    if (!Number.isFinite(n) || (spec.type === 'int' && !Number.isInteger(n)) || n < 0) {
      throw new Error(`--${flagName(key, spec)} needs a non-negative number, got "${raw}"`);
    }
    return n;
  }
  return String(raw);
}

/**
 * Options from argv (e.g. ["--port", "0", "--maintenance"]) over the environment over the defaults. Unknown
 * flags are kept under their camel-cased name so a game server can read options nobody here knows about.
 */
function parseOptions(argv = [], env = {}) {
  const opts = {};
  for (const [key, spec] of Object.entries(OPTION_SPECS)) {
    opts[key] = env[spec.env] !== undefined && env[spec.env] !== '' ? convert(key, spec, env[spec.env]) : spec.def;
  }
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (!arg.startsWith('--')) throw new Error(`unexpected argument "${arg}"`);
    let name = arg.slice(2);
    let value;
    const eq = name.indexOf('=');
    if (eq >= 0) {
      value = name.slice(eq + 1);
      name = name.slice(0, eq);
    }
    const entry = Object.entries(OPTION_SPECS).find(([key, spec]) => flagName(key, spec) === name);
    const key = entry ? entry[0] : name.replace(/-([a-z])/g, (_, c) => c.toUpperCase());
    const spec = entry ? entry[1] : { type: 'string' };
    if (value === undefined) {
      if (spec.type === 'bool') value = true;
      else if (i + 1 < argv.length && (entry || !argv[i + 1].startsWith('--'))) value = argv[++i];
      else if (!entry) value = true;
      else throw new Error(`--${name} needs a value`);
    }
    opts[key] = value === true && spec.type !== 'bool' ? true : convert(key, spec, value);
  }
  if (opts.fixedOtp !== null && !/^\d{6}$/.test(opts.fixedOtp)) throw new Error('--fixed-otp needs six digits');
  return opts;
}

/**
 * Builds and starts the whole server. Resolves once listening with
 * { url, port, server, io, db, ctx, store, close() }.
 */
async function createServer(options) {
  const opts = { ...parseOptions([], {}), ...options };
  const log = typeof opts.logger === 'function' ? opts.logger
    : opts.quiet ? () => {} : (...args) => console.log('[devserver]', ...args);
  // Uploaded KYC pictures live in the data folder: beside the database file, or a temporary folder (removed
  // on close) for an in-memory database.
  const tempDataDir = !opts.dataDir && opts.db === ':memory:';
  const dataDir = opts.dataDir
    || (tempDataDir ? fs.mkdtempSync(path.join(os.tmpdir(), 'zt-devserver-')) : path.join(path.dirname(path.resolve(opts.db)), 'devserver-data'));
  fs.mkdirSync(dataDir, { recursive: true });
  opts.dataDir = dataDir;

  const db = openDb(opts.db, seed);
  const store = createStore(db, { log });
  const httpServer = http.createServer();
  // Recovery is a setting of the whole socket.io server, so the matchmaking namespace has it too. A recovered
  // socket still passes the middlewares: its token is checked again and a player out of a game stays out.
  const recovery = opts.recoverySeconds > 0
    ? { connectionStateRecovery: { maxDisconnectionDuration: opts.recoverySeconds * 1000, skipMiddlewares: false } }
    : {};
  const io = new IOServer(httpServer, { maxHttpBufferSize: 1e6, ...recovery });
  const authMiddleware = socketAuth(db, opts);
  for (const name of ['/', '/gameserver', '/rummyserver']) io.of(name).use(authMiddleware);

  const ctx = {
    matches: store.matches,
    contests: store.contests,
    users: store.users,
    admin: {
      // A suspended account's live connections go at once; it cannot connect again while suspended.
      banUser: (id) => {
        const changed = store.setUserStatus(id, 'suspended');
        for (const name of ['/', '/gameserver', '/rummyserver']) {
          for (const socket of io.of(name).sockets.values()) if (socket.data.userId === id) socket.disconnect(true);
        }
        return changed;
      },
      unbanUser: (id) => store.setUserStatus(id, 'active'),
      setKyc: (id, state) => store.setKyc(id, state),
      addBalance: (id, column, amount) => store.db.transaction(() => store.moveBalance(id, column, amount))(),
    },
    options: opts,
    log,
  };

  const starts = createStartWaits({ store, log });
  ctx.starts = starts;
  const botFiller = createBotFiller({ opts, log });
  const matchmaking = attachMatchmaking(io.of('/'), { store, log, botFiller, opts, starts });
  ctx.onlinePlayers = matchmaking.onlinePlayers;
  ctx.matchmaking = matchmaking;

  const limits = createLimits(db, opts);
  const app = createApp({ db, store, opts, log, matchmaking, botFiller, limits });
  httpServer.on('request', app);

  // The game servers; each handle's close() stops its tables' timers when the server stops.
  const gameHandles = [
    ludo.attach(io.of('/gameserver'), { ...ctx, log: (...a) => log('[ludo]', ...a) }),
    rummy.attach(io.of('/rummyserver'), { ...ctx, log: (...a) => log('[rummy]', ...a) }),
  ];

  await new Promise((resolve, reject) => {
    httpServer.once('error', reject);
    httpServer.listen(opts.port, opts.host, () => {
      httpServer.off('error', reject);
      resolve();
    });
  });
  const port = httpServer.address().port;
  const url = `http://127.0.0.1:${port}/`;
  botFiller.setServerUrl(url);
  opts.publicUrl = opts.publicUrl || url;

  let closed = false;
  async function close() {
    if (closed) return;
    closed = true;
    matchmaking.close();
    starts.close();
    botFiller.close();
    for (const h of gameHandles) h.close();
    await new Promise((resolve) => io.close(() => resolve()));
    await new Promise((resolve) => httpServer.close(() => resolve()));
    db.close();
    if (tempDataDir) fs.rmSync(dataDir, { recursive: true, force: true });
  }

  return { url, port, server: httpServer, io, db, ctx, store, opts, close };
}

async function main() {
  let opts;
  try {
    opts = parseOptions(process.argv.slice(2), process.env);
  } catch (err) {
    console.error(`devserver: ${err.message}`);
    process.exit(2);
  }
  const srv = await createServer(opts);
  // The ready file first: whoever reads the listening line may look for the file at once.
  if (opts.readyFile) fs.writeFileSync(opts.readyFile, srv.url);
  console.log(`devserver listening on ${srv.url}`);
  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    srv.close().then(() => process.exit(0));
    setTimeout(() => process.exit(0), 3000).unref();
  };
  // A fault in one handler is logged and the server keeps serving; every money movement is a SQLite
  // transaction, so a handler that dies half-way leaves no half-moved money behind.
  process.on('uncaughtException', (err) => console.error('[devserver] uncaught:', err));
  process.on('unhandledRejection', (err) => console.error('[devserver] unhandled rejection:', err));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (require.main === module) {
  main().catch((err) => {
    console.error('devserver failed to start:', err);
    process.exit(1);
  });
}

module.exports = { createServer, parseOptions };
