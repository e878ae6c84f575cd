'use strict';
// REST contracts: envelope and paths, authorisation, OTP login, profiles, banners and bad input.
const test = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const { io: connect } = require('socket.io-client');
const { startServer, login, request, freshPhone } = require('./helpers/server');

// Every authorised GET of the client's endpoint table, with keys its payload must carry.
const AUTH_GETS = [
  ['user/verifytoken', null],
  ['user/profile', ['_id', 'mobileNumber', 'username', 'status', 'kycVerified', 'totalBalance', 'winningBalance', 'depositBalance', 'cashBonus', 'profilePhotoIndex', 'backdropIndex', 'TwoPlayer_Win', 'FourPlayer_Win', 'firsttime']],
  ['user/playerProfile', ['user', 'totalEarnings', 'totalGamesPlayed', 'gamesWon', 'winRate', 'player2Wins', 'player4Wins', 'player2Rummy', 'player6Rummy']],
  ['user/transactions', []],
  ['user/allTables', []],
  ['OnlinePlayers/getAllPlayers', []],
  ['user/leaderboard', []],
  ['wallet/userWallet', ['totalBalance', 'winningBalance', 'depositBalance', 'cashBonus', 'bonus', 'minimumWithdraw', 'maximumWithdraw']],
  ['user/getFundAccount', []],
  ['user/games/', []],
  ['user/shopPlans', []],
  ['user/banners', []],
  ['transcationSettings', ['sgst', 'cgst', 'tds', 'withdrawCharge', 'bonus']],
];
const AUTH_OTHERS = [
  ['PUT', 'user/editProfile'], ['POST', 'user/generateAadharOTP'], ['POST', 'user/verifyAadharOTP'],
  ['POST', 'user/verifyPAN'], ['POST', 'user/requestDeposit'], ['GET', 'user/checkTransaction/T1'],
  ['POST', 'user/createFunds&Pay'], ['POST', 'user/requestWithdrawalManual'], ['GET', 'user/getGame/64f0c2'],
  ['GET', 'user/userProfiles/64f0c2'], ['POST', 'user/submitKyc'],
];

function isEnvelope(body, success) {
  assert.equal(typeof body, 'object', `not JSON: ${body}`);
  assert.equal(body.success, success, JSON.stringify(body));
  assert.equal(typeof body.message, 'string');
  assert.ok(body.message.length > 0);
}

test('REST', { timeout: 30000 }, async (t) => {
  const srv = await startServer();
  t.after(() => srv.close());
  const me = await login(srv.url);

  await t.test('every path answers its envelope with the payload keys, and 401 without a live token', async () => {
    for (const [path, keys] of AUTH_GETS) {
      const r = await request(srv.url, 'GET', path, { token: me.token });
      assert.equal(r.status, 200, path);
      isEnvelope(r.body, true);
      if (Array.isArray(keys) && keys.length === 0) assert.ok(Array.isArray(r.body.data), `${path} data is a list`);
      if (Array.isArray(keys)) for (const k of keys) assert.ok(k in r.body.data, `${path} lacks ${k}`);
    }
    for (const [method, path] of [...AUTH_GETS.map(([p]) => ['GET', p]), ...AUTH_OTHERS]) {
      for (const token of [undefined, 'not-a-token', 'a'.repeat(64)]) {
        const r = await request(srv.url, method, path, { token, body: method === 'GET' ? undefined : {} });
        assert.equal(r.status, 401, `${method} ${path} with ${token}`);
        isEnvelope(r.body, false);
      }
    }
    const unknown = await request(srv.url, 'GET', 'user/Profile', { token: me.token });
    assert.equal(unknown.status, 404, 'paths are case-sensitive');
    isEnvelope(unknown.body, false);
  });

  await t.test('reachability, maintenance flag and the package download need no token', async () => {
    const live = await request(srv.url, 'GET', '');
    isEnvelope(live.body, true);
    assert.deepEqual(live.body.data, { maintenance: false, appVersion: '1.0.0' });
    const down = await startServer({ maintenance: true, appVersion: '1.0.10' });
    try {
      assert.deepEqual((await request(down.url, 'GET', '')).body.data, { maintenance: true, appVersion: '1.0.10' });
    } finally {
      await down.close();
    }
    const pkg = await fetch(new URL('downloads', srv.url));
    assert.equal(pkg.status, 200);
    assert.ok((await pkg.arrayBuffer()).byteLength > 0);
  });

  await t.test('OTP login: new user on first sign-up with a starting balance, same user later, attempts limited', async () => {
    const phone = freshPhone();
    const first = await login(srv.url, phone);
    const again = await login(srv.url, phone);
    assert.equal(again.userId, first.userId);
    assert.notEqual(again.token, first.token);
    const profile = (await request(srv.url, 'GET', 'user/profile', { token: first.token })).body.data;
    assert.equal(profile.mobileNumber, phone);
    assert.equal(profile.status, 'active');
    assert.equal(profile.depositBalance, 100);
    assert.equal(profile.username, '');

    const victim = freshPhone();
    // The client's bodies, character for character.
    const sent = await request(srv.url, 'POST', 'user/sendOtp', { rawBody: `{"mobileNumber":"${victim}" ,"resend":true}` });
    isEnvelope(sent.body, true);
    for (let i = 0; i < 5; i++) {
      const wrong = await request(srv.url, 'POST', 'user/signup', { rawBody: `{"mobileNumber":"${victim}" ,"otp":654321}` });
      isEnvelope(wrong.body, false);
    }
    const late = await request(srv.url, 'POST', 'user/signup', { body: { mobileNumber: victim, otp: 123456 } });
    isEnvelope(late.body, false);
    assert.match(late.body.message, /attempts/);

    for (const body of [{ mobileNumber: '12345' }, { mobileNumber: 9876543210 }, { mobileNumber: '+919876543210' }, {}]) {
      const r = await request(srv.url, 'POST', 'user/sendOtp', { body });
      assert.equal(r.status, 400);
      isEnvelope(r.body, false);
    }
    const never = await request(srv.url, 'POST', 'user/signup', { body: { mobileNumber: freshPhone(), otp: 123456 } });
    isEnvelope(never.body, false);
  });

  await t.test('an OTP with a leading zero is accepted as the number the client sends', async () => {
    const zero = await startServer({ fixedOtp: '012345' });
    try {
      const phone = freshPhone();
      await request(zero.url, 'POST', 'user/sendOtp', { body: { mobileNumber: phone } });
      const r = await request(zero.url, 'POST', 'user/signup', { rawBody: `{"mobileNumber":"${phone}" ,"otp":12345}` });
      isEnvelope(r.body, true);
      assert.equal(typeof r.body.data.accessToken, 'string');
      assert.equal(r.body.data.mobileNumber, phone);
    } finally {
      await zero.close();
    }
  });

  await t.test('profile editing with the name body and the profile body; bad values refused', async () => {
    const u = await login(srv.url);
    isEnvelope((await request(srv.url, 'PUT', 'user/editProfile', { token: u.token, body: { username: 'Asha' } })).body, true);
    const r = await request(srv.url, 'PUT', 'user/editProfile', { token: u.token, rawBody: '{"username":"Asha K","profilePhotoIndex":"3","backdropIndex":"1"}' });
    isEnvelope(r.body, true);
    const p = (await request(srv.url, 'GET', 'user/profile', { token: u.token })).body.data;
    assert.deepEqual([p.username, p.profilePhotoIndex, p.backdropIndex], ['Asha K', 3, 1]);
    for (const body of [{ username: '' }, { username: 42 }, { username: 'x'.repeat(41) }, { username: 'A', profilePhotoIndex: '-1' },
      { username: 'A', backdropIndex: 'two' }, [1, 2]]) {
      const bad = await request(srv.url, 'PUT', 'user/editProfile', { token: u.token, body });
      assert.equal(bad.status, 400, JSON.stringify(body));
      isEnvelope(bad.body, false);
    }
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: u.token })).body.data.username, 'Asha K');
  });

  await t.test('another player\'s profile hides balances and phone; unknown players and matches are refused', async () => {
    const other = await login(srv.url);
    const r = (await request(srv.url, 'GET', `user/userProfiles/${other.userId}`, { token: me.token })).body;
    isEnvelope(r, true);
    assert.equal(r.data._id, other.userId);
    assert.equal(r.data.depositBalance, 0);
    assert.notEqual(r.data.mobileNumber, other.phone);
    for (const path of ['user/userProfiles/nobody', 'user/getGame/nomatch', "user/getGame/1' OR '1'='1"]) {
      const miss = await request(srv.url, 'GET', encodeURI(path), { token: me.token });
      assert.equal(miss.status, 404);
      isEnvelope(miss.body, false);
    }
  });

  await t.test('seeded contests: every Ludo mode with 2 and 4 players, Rummy modes with inactive six-seat tables', async () => {
    const contests = (await request(srv.url, 'GET', 'user/allTables', { token: me.token })).body.data;
    for (const mode of ['Classic', 'Turbo', 'Timer']) {
      for (const type of ['2 Player', '4 Player']) {
        const list = contests.filter((c) => c.game === 'Ludo' && c.gameMode === mode && c.gameType === type && c.isActive);
        assert.ok(list.some((c) => c.bet === 0) && list.some((c) => c.bet > 0), `${mode} ${type}`);
      }
    }
    for (const mode of ['Points', '101 Pool', '201 Pool', 'Deals']) {
      assert.ok(contests.some((c) => c.game === 'Rummy' && c.gameMode === mode && c.gameType === '2 Player' && c.isActive && c.bet > 0), mode);
      const six = contests.filter((c) => c.game === 'Rummy' && c.gameMode === mode && c.gameType === '6 Player');
      assert.ok(six.length > 0 && six.every((c) => !c.isActive), `${mode} six-player`);
    }
    for (const c of contests) assert.ok(c.wonCoin <= c.totalBet && c.totalBet === c.bet * Number.parseInt(c.gameType, 10));
    for (const c of contests.filter((x) => x.gameMode === 'Points')) assert.equal(c.bet, c.pointValue * 80);
  });

  await t.test('banners point at real PNG pictures by a backslash path', async () => {
    const banners = (await request(srv.url, 'GET', 'user/banners', { token: me.token })).body.data;
    const offers = banners.filter((b) => b.isActive && b.bannerType === 'offerBanner');
    assert.ok(offers.length >= 2);
    assert.ok(banners.some((b) => b.bannerSequence === null));
    for (const b of offers) {
      assert.ok(b.image.includes('\\'), b.image);
      const res = await fetch(new URL(b.image.replaceAll('\\', '/'), srv.url));
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('content-type'), 'image/png');
      const png = Buffer.from(await res.arrayBuffer());
      assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
      const width = png.readUInt32BE(16);
      const height = png.readUInt32BE(20);
      // Walk the chunks and inflate the picture data: a broken writer fails here.
      let o = 8;
      const idat = [];
      while (o < png.length) {
        const len = png.readUInt32BE(o);
        const type = png.toString('ascii', o + 4, o + 8);
        if (type === 'IDAT') idat.push(png.subarray(o + 8, o + 8 + len));
        o += 12 + len;
      }
      assert.equal(o, png.length);
      assert.equal(zlib.inflateSync(Buffer.concat(idat)).length, (width * 3 + 1) * height);
    }
    const missing = await fetch(new URL('uploads/banners/..%2F..%2Fpackage.json', srv.url));
    assert.equal(missing.status, 404);
  });

  await t.test('malformed, mistyped and oversized bodies get an envelope and change nothing', async () => {
    const u = await login(srv.url);
    const cases = [
      ['POST', 'user/sendOtp', '{"mobileNumber":', 400],
      ['POST', 'user/signup', '{"mobileNumber":"9876543210","otp":"abc"}', 400],
      ['POST', 'user/signup', '{"mobileNumber":"9876543210","otp":1e30}', 400],
      ['POST', 'user/requestDeposit', '{"amount":"100"}', 400],
      ['POST', 'user/requestDeposit', '{"amount":100.5}', 400],
      ['POST', 'user/requestDeposit', '{"amount":-100}', 400],
      ['POST', 'user/requestDeposit', 'null', 400],
      ['POST', 'user/requestWithdrawalManual', '{"amount":{"$gt":0},"fundAccountId":"x"}', 400],
      ['POST', 'user/createFunds&Pay', '{"accountType":"cheque","fullname":"A"}', 400],
      ['PUT', 'user/editProfile', `{"username":"${'x'.repeat(70000)}"}`, 413],
    ];
    for (const [method, path, rawBody, status] of cases) {
      const r = await request(srv.url, method, path, { token: u.token, rawBody });
      assert.equal(r.status, status, `${path} ${rawBody.slice(0, 40)}`);
      isEnvelope(r.body, false);
    }
    const w = (await request(srv.url, 'GET', 'wallet/userWallet', { token: u.token })).body.data;
    assert.deepEqual([w.depositBalance, w.winningBalance, w.cashBonus], [100, 0, 0]);
    assert.equal((await request(srv.url, 'GET', 'user/transactions', { token: u.token })).body.data.length, 1);
  });

  await t.test('a banned account is reported as not active and cannot queue', async () => {
    const u = await login(srv.url);
    assert.equal(srv.ctx.admin.banUser(u.userId), true);
    const p = (await request(srv.url, 'GET', 'user/profile', { token: u.token })).body.data;
    assert.notEqual(p.status.toLowerCase(), 'active');
    const contests = (await request(srv.url, 'GET', 'user/allTables', { token: u.token })).body.data;
    const free = contests.find((c) => c.game === 'Ludo' && c.bet === 0 && c.isActive);
    const s = connect(srv.url, { transports: ['websocket'], query: { playerId: u.userId, contestId: free._id }, auth: { token: u.token }, reconnection: false, forceNew: true });
    const refused = await new Promise((resolve) => s.on('connect_error', resolve));
    assert.equal(refused.message, 'account_suspended');
    s.disconnect();
  });

  await t.test('the game namespaces refuse a socket without the player\'s own token', async () => {
    const other = await login(srv.url);
    for (const nsp of ['/gameserver', '/rummyserver', '/']) {
      for (const [auth, why] of [[{}, 'unauthorized'], [{ token: 'x' }, 'session_expired'], [{ token: other.token }, 'unauthorized']]) {
        const s = connect(new URL(nsp, srv.url).href, { transports: ['websocket'], query: { playerId: me.userId, matchId: 'm1' }, auth, reconnection: false, forceNew: true });
        const err = await new Promise((resolve) => {
          s.on('connect_error', resolve);
          s.on('connect', () => resolve(null));
        });
        s.disconnect();
        assert.ok(err, `${nsp} accepted ${JSON.stringify(auth)}`);
        assert.equal(err.message, why);
      }
    }
  });
});
