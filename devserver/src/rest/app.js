'use strict';
// The express application: JSON parsing with a size limit, the route groups, and the error handler that turns
// every failure (malformed JSON, oversized body, unknown path, a bug) into an envelope with success false.
const path = require('node:path');
const express = require('express');
const { requireAuth } = require('../auth');
const { fail } = require('./envelope');
const { userRoutes } = require('./user');
const { lobbyRoutes } = require('./lobby');
const { walletRoutes } = require('./wallet');
const { checkoutRoutes } = require('./checkout');
const { kycRoutes } = require('./kyc');

const JSON_LIMIT = '64kb';

function createApp({ db, store, opts, log, matchmaking, botFiller, limits }) {
  const app = express();
  app.disable('x-powered-by');
  app.set('etag', false);
  // Paths are exact: "user/games/" and "user/games" are the same, letter case is not.
  app.set('case sensitive routing', true);

  app.use(express.json({ limit: JSON_LIMIT, type: ['application/json', 'application/*+json'] }));
  app.use(express.urlencoded({ extended: false, limit: '4kb' }));
  app.use('/public', express.static(path.join(__dirname, '..', '..', 'public'), { index: false, dotfiles: 'deny' }));

  const router = express.Router({ caseSensitive: true });
  const deps = { db, store, opts, log, requireAuth: requireAuth(db, opts), matchmaking, botFiller, limits };
  userRoutes(router, deps);
  lobbyRoutes(router, deps);
  walletRoutes(router, deps);
  checkoutRoutes(router, deps);
  kycRoutes(router, deps);
  app.use(router);

  app.use((req, res) => fail(res, 404, `No such path: ${req.method} ${req.path}`));

  // eslint-disable-next-line no-unused-vars
  app.use((err, req, res, next) => {
    if (res.headersSent) return;
    if (err.type === 'entity.parse.failed') return fail(res, 400, 'Malformed JSON body');
    if (err.type === 'entity.too.large') return fail(res, 413, 'Request body too large');
    if (err.type === 'encoding.unsupported' || err.type === 'charset.unsupported') return fail(res, 415, 'Unsupported body encoding');
    if (err.status && err.status >= 400 && err.status < 500) return fail(res, err.status, err.expose ? err.message : 'Bad request');
    log('request failed:', req.method, req.path, err && err.stack ? err.stack : err);
    fail(res, 500, 'Internal server error');
  });
  return app;
}

module.exports = { createApp };
