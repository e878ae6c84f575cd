'use strict';
// What the game servers' socket tests share: players as socket.io-client connections that record every event
// and wait for the next one of a kind, and paid matches on the real development server (see ../helpers/server).
// Not a test file itself: the test script runs test/*.test.js only.
const { io } = require('socket.io-client');
const { login } = require('./server');

const WAIT_MS = 5000;

/** A player's connection that records every event and lets a test wait for the next one of a kind. */
class Player {
  constructor(socket, user) {
    this.socket = socket;
    this.id = user.userId;
    this.events = [];
    this.queues = new Map();
    this.waiters = [];
    socket.onAny((event, payload) => {
      this.events.push({ event, payload });
      const w = this.waiters.find((x) => x.event === event && x.pred(payload));
      if (w) {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        clearTimeout(w.timeout);
        w.resolve(payload);
        return;
      }
      if (!this.queues.has(event)) this.queues.set(event, []);
      this.queues.get(event).push(payload);
    });
  }

  /** The next `event` (satisfying `pred`) not yet taken by an earlier wait. */
  next(event, pred = () => true) {
    const q = this.queues.get(event) || [];
    const i = q.findIndex(pred);
    if (i >= 0) return Promise.resolve(q.splice(i, 1)[0]);
    return new Promise((resolve, reject) => {
      const w = { event, pred, resolve };
      w.timeout = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        reject(new Error(`${this.id} saw no ${event}; saw ${this.events.map((e) => e.event).join(', ')}`));
      }, WAIT_MS);
      this.waiters.push(w);
    });
  }

  /** Every `event` payload seen so far, waited for or not. */
  all(event) {
    return this.events.filter((e) => e.event === event).map((e) => e.payload);
  }

  emit(event, payload = null) {
    this.socket.emit(event, payload);
  }
}

/**
 * Connects `user` ({ userId, token }) to the game namespace `namespace` ("gameserver", "rummyserver") of the
 * server at `url` for `matchId`; resolves to a Player, rejects with the server's CONNECT_ERROR.
 */
function connect(url, namespace, user, matchId, token = user.token) {
  const socket = io(`${url}${namespace}`, {
    auth: { token },
    query: { playerId: user.userId, matchId },
    transports: ['websocket'],
    reconnection: false,
    forceNew: true,
  });
  return new Promise((resolve, reject) => {
    const player = new Player(socket, user);
    socket.once('connect', () => resolve(player));
    socket.once('connect_error', (err) => {
      socket.close();
      reject(err);
    });
  });
}

/** Connects every one of `users` at once; their connections close when test `t` ends. */
async function connectAll(t, url, namespace, users, matchId) {
  const players = await Promise.all(users.map((u) => connect(url, namespace, u, matchId)));
  t.after(() => players.forEach((p) => p.socket.close()));
  return players;
}

/**
 * A match of `n` fresh players, each with 1000 deposited, at the table of `game` and `mode` for n players with
 * a fee of 10; resolves to { users, contest, match }.
 */
async function newMatch(srv, game, mode, n) {
  const users = [];
  for (let i = 0; i < n; i++) users.push(await login(srv.url));
  for (const u of users) srv.store.moveBalance(u.userId, 'depositBalance', 1000);
  const contest = srv.db
    .prepare('SELECT * FROM contests WHERE game = ? AND gameMode = ? AND gameType = ? AND bet = 10')
    .get(game, mode, `${n} Player`);
  const match = srv.store.createMatch(contest.id, users.map((u) => u.userId));
  return { users, contest, match };
}

/** Lets what is already under way arrive: for checking that something did NOT happen. */
const settle = () => new Promise((r) => setTimeout(r, 100));

/** A player whose client reconnects as the official client does by default (and so may recover its session). */
function connectRecovering(url, namespace, user, matchId) {
  const socket = io(`${url}${namespace}`, {
    auth: { token: user.token },
    query: { playerId: user.userId, matchId },
    transports: ['websocket'],
    reconnectionDelay: 100,
    reconnectionDelayMax: 200,
    forceNew: true,
  });
  const player = new Player(socket, user);
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(player));
    socket.once('connect_error', reject);
  });
}

module.exports = { Player, connect, connectAll, connectRecovering, newMatch, settle };
