'use strict';
// Lobby paths: reachability, the update package, contests, online players, matches, leaderboard, banners and
// their pictures.
const { ok, fail } = require('./envelope');
const { tableData } = require('../store');
const { bannerPng } = require('./png');

// Stands in for the client package at "downloads"; the client stores it and never runs it.
function packageBytes(appVersion) {
  return Buffer.from(`Zentaro development package ${appVersion}\n`.repeat(64), 'utf8');
}

function lobbyRoutes(router, { db, store, opts, requireAuth, matchmaking }) {
  router.get('/', (req, res) => {
    ok(res, opts.maintenance ? 'Server under maintenance' : 'Server is live', {
      maintenance: !!opts.maintenance,
      appVersion: opts.appVersion,
    });
  });

  router.get('/downloads', (req, res) => {
    const body = packageBytes(opts.appVersion);
    res.set('Content-Type', 'application/vnd.android.package-archive');
    res.set('Content-Disposition', `attachment; filename="Zentaro_${opts.appVersion.replace(/[^0-9A-Za-z._-]/g, '')}.apk"`);
    res.send(body);
  });

  const allContests = db.prepare('SELECT * FROM contests ORDER BY sortOrder');
  router.get('/user/allTables', requireAuth, (req, res) => ok(res, 'Contest tables', allContests.all().map(tableData)));

  router.get('/OnlinePlayers/getAllPlayers', requireAuth, (req, res) => ok(res, 'Online players', matchmaking.onlinePlayers()));

  router.get('/user/getGame/:id', requireAuth, (req, res) => {
    const match = store.getMatch(req.params.id);
    // A match is its players' own business: to anyone else it does not exist.
    if (!match || !match.players.includes(req.user.id)) return fail(res, 404, 'Match not found');
    const { status, ...data } = match;
    ok(res, 'Match details', data);
  });

  const leaderboard = db.prepare(`SELECT users.id, users.username, users.profilePhotoIndex, users.backdropIndex,
      COUNT(*) AS wins
    FROM matches JOIN users ON users.id = json_extract(matches.winner, '$[0]')
    WHERE matches.status = 'finished' GROUP BY users.id ORDER BY wins DESC, users.createdAt ASC LIMIT 50`);
  router.get('/user/leaderboard', requireAuth, (req, res) => {
    ok(res, 'Leaderboard', leaderboard.all().map((r, i) => ({
      wins: r.wins,
      rank: i + 1,
      userId: r.id,
      username: r.username,
      profilePhotoIndex: r.profilePhotoIndex,
      backdropIndex: r.backdropIndex,
    })));
  });

  const banners = db.prepare('SELECT * FROM banners ORDER BY rowid');
  router.get('/user/banners', requireAuth, (req, res) => {
    ok(res, 'Banners', banners.all().map((b) => ({
      _id: b.id,
      url: b.url,
      image: b.image,
      isActive: b.isActive === 1,
      bannerType: b.bannerType,
      bannerSequence: b.bannerSequence,
    })));
  });

  // Banner pictures, drawn once per name; only names that a banner row refers to exist.
  const pictures = new Map();
  router.get('/uploads/banners/:name', (req, res) => {
    const name = req.params.name;
    const known = banners.all().some((b) => b.image === `uploads\\banners\\${name}`);
    if (!known) return fail(res, 404, 'Not found');
    if (!pictures.has(name)) pictures.set(name, bannerPng(name));
    res.set('Content-Type', 'image/png');
    res.send(pictures.get(name));
  });
}

module.exports = { lobbyRoutes };
