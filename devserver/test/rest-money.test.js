'use strict';
// Money over REST: deposits through the sandbox checkout, withdrawals (KYC, limits, concurrency), fund accounts,
// KYC upload and the sandbox Aadhaar/PAN checks, and the history and statistics a finished match leaves.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startServer, login, request } = require('./helpers/server');

const wallet = async (srv, u) => (await request(srv.url, 'GET', 'wallet/userWallet', { token: u.token })).body.data;
const post = (srv, u, p, body) => request(srv.url, 'POST', p, { token: u.token, body });
const put = (srv, u, p, body) => request(srv.url, 'PUT', p, { token: u.token, body });

/** Sum of every user's balances: money only enters by deposit or prize and leaves by fee or withdrawal. */
function totalMoney(db) {
  return db.prepare('SELECT SUM(depositBalance + winningBalance + cashBonus) AS s FROM users').get().s;
}

let panCounter = 1000;

/** A user whose KYC a PAN check approved: the sandbox register gets a fresh PAN in the user's own name. */
async function approvedUser(srv) {
  const u = await login(srv.url);
  const pan = `ABCPE${panCounter++}F`;
  await put(srv, u, 'user/editProfile', { username: 'Asha Rao' });
  await request(srv.url, 'POST', 'sandbox/panRegister', { body: { pan, name: 'Asha Rao' } });
  const r = await post(srv, u, 'user/verifyPAN', { pan });
  assert.equal(r.body.success, true, JSON.stringify(r.body));
  return u;
}

/** Sets one payment percentage for the rest of a test (the server reads them on every request). */
function setSetting(srv, key, value) {
  srv.db.prepare(`UPDATE payment_settings SET ${key} = ? WHERE id = 1`).run(value);
}

const pay = (srv, id, action = 'pay') =>
  request(srv.url, 'POST', `sandbox/checkout/${id}/${action}`, { headers: { Accept: 'application/json' } });

const PNG_1X1 = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944415408d763f8cfc000000301010018dd8db00000000049454e44ae426082', 'hex');

test('a withdrawal splits into receivable, TDS and charge that add up to the amount to the paisa', () => {
  const { withdrawalSplit } = require('../src/money');
  // Amounts whose three figures, each rounded on its own, missed the amount by a paisa (57, 24, 1, 100.01 at the
  // seeded 30 % and 2 %), and the rates' edges: no charge (TDS takes the rest), no TDS, neither.
  const cases = [
    [1000, 30, 2, 757.58, 227.27, 15.15],
    [57, 30, 2, 43.18, 12.95, 0.87],
    [24, 30, 2, 18.18, 5.45, 0.37],
    [1, 30, 2, 0.76, 0.23, 0.01],
    [100.01, 30, 2, 75.77, 22.73, 1.51],
    [333.33, 30, 2, 252.52, 75.76, 5.05],
    [999.99, 30, 2, 757.57, 227.27, 15.15],
    [10000, 30, 2, 7575.76, 2272.73, 151.51],
    [250, 31.2, 1.75, 188.04, 58.67, 3.29],
    [100, 30, 0, 76.92, 23.08, 0],
    [100, 0, 2, 98.04, 0, 1.96],
    [100, 0, 0, 100, 0, 0],
    [0.01, 30, 2, 0.01, 0, 0],
  ];
  for (const [amount, tds, charge, ...expected] of cases) {
    const split = withdrawalSplit(amount, tds, charge);
    assert.deepEqual([split.receivable, split.tds, split.charge], expected, `${amount} at ${tds}/${charge}`);
  }
  // Every amount in paise up to ₹2000 and a stride beyond, at rates an operator may set: the parts add up, the
  // account gets the receivable rounded on its own, and no part is below nothing or more than a paisa off its figure.
  const rates = [[30, 2], [31.2, 1.75], [12.5, 0.5], [30, 0], [0, 2], [18, 18]];
  for (const [tds, charge] of rates) {
    for (let paise = 1; paise <= 1000000; paise += paise < 200000 ? 1 : 97) {
      const amount = paise / 100;
      const s = withdrawalSplit(amount, tds, charge);
      const [r, t, c] = [s.receivable, s.tds, s.charge].map((x) => Math.round(x * 100));
      const exact = amount / ((tds + charge) / 100 + 1);
      const where = `${amount} at ${tds}/${charge}: ${JSON.stringify(s)}`;
      if (r + t + c !== paise) assert.fail(`the parts miss the amount: ${where}`);
      if (r !== Math.round(exact * 100)) assert.fail(`the receivable is not its own figure rounded: ${where}`);
      if (t < 0 || c < 0) assert.fail(`a part below nothing: ${where}`);
      if (Math.abs(t - exact * tds) > 1 + 1e-6 || Math.abs(c - exact * charge) > 1 + 1e-6) assert.fail(`a part off its figure: ${where}`);
    }
  }
});

test('money', { timeout: 30000 }, async (t) => {
  const srv = await startServer();
  t.after(() => srv.close());

  await t.test('a deposit order is pending until the sandbox page pays it, and is credited once', async () => {
    const u = await login(srv.url);
    const order = await post(srv, u, 'user/requestDeposit', { amount: 500 });
    assert.equal(order.body.success, true);
    const { transactionId, base64Payload, checksum } = order.body.data;
    const payload = JSON.parse(Buffer.from(base64Payload, 'base64').toString('utf8'));
    assert.equal(payload.amount, 50000);
    assert.equal(payload.merchantTransactionId, transactionId);
    assert.match(checksum, /^[0-9a-f]{64}###1$/);

    const pending = await request(srv.url, 'GET', `user/checkTransaction/${transactionId}`, { token: u.token });
    assert.equal(pending.body.success, false);
    assert.equal((await wallet(srv, u)).depositBalance, 100);

    const pageRes = await fetch(payload.sandboxCheckoutUrl);
    assert.match(await pageRes.text(), /Pay/);
    const paid = await request(srv.url, 'POST', `sandbox/checkout/${transactionId}/pay`, { headers: { Accept: 'application/json' } });
    assert.equal(paid.body.success, true);
    const again = await request(srv.url, 'POST', `sandbox/checkout/${transactionId}/pay`, { headers: { Accept: 'application/json' } });
    assert.equal(again.body.success, false);
    const late = await request(srv.url, 'POST', `sandbox/checkout/${transactionId}/fail`, { headers: { Accept: 'application/json' } });
    assert.equal(late.body.success, false);

    const done = (await request(srv.url, 'GET', `user/checkTransaction/${transactionId}`, { token: u.token })).body;
    assert.equal(done.success, true);
    assert.equal(done.message.toLowerCase(), 'success');
    assert.equal(done.data.amount + done.data.bonusDetails.bonusAmount, 500);
    assert.equal((await wallet(srv, u)).depositBalance, 600);

    const other = await login(srv.url);
    const peek = await request(srv.url, 'GET', `user/checkTransaction/${transactionId}`, { token: other.token });
    assert.equal(peek.status, 404);
  });

  await t.test('a failed payment credits nothing and reads as a failure', async () => {
    const u = await login(srv.url);
    const { transactionId } = (await post(srv, u, 'user/requestDeposit', { amount: 100 })).body.data;
    await request(srv.url, 'POST', `sandbox/checkout/${transactionId}/fail`, { headers: { Accept: 'application/json' } });
    const r = (await request(srv.url, 'GET', `user/checkTransaction/${transactionId}`, { token: u.token })).body;
    assert.equal(r.success, true);
    assert.notEqual(r.message.toLowerCase(), 'success');
    assert.equal((await wallet(srv, u)).depositBalance, 100);
    const tx = (await request(srv.url, 'GET', 'user/transactions', { token: u.token })).body.data;
    assert.equal(tx.find((x) => x.merchantTransactionId === transactionId).status, 'Failed');
    for (const amount of [0, 10, 100001]) {
      assert.equal((await post(srv, u, 'user/requestDeposit', { amount })).body.success, false, `amount ${amount}`);
    }
  });

  await t.test('a deposit bonus and a withdrawal split are the paise the sheets show', async () => {
    setSetting(srv, 'bonus', 7.5);
    try {
      const u = await approvedUser(srv);
      const order = (await post(srv, u, 'user/requestDeposit', { amount: 105 })).body.data;
      await pay(srv, order.transactionId);
      const done = (await request(srv.url, 'GET', `user/checkTransaction/${order.transactionId}`, { token: u.token })).body;
      // 7.5 % of 105 is 7.875: the sheet shows +₹7.88 and credits ₹112.88.
      assert.equal(done.data.bonusDetails.bonusAmount, 7.88);
      assert.equal(done.data.amount + done.data.bonusDetails.bonusAmount, 112.88);
      const w = await wallet(srv, u);
      assert.deepEqual([w.depositBalance, w.cashBonus, w.totalBalance], [205, 7.88, 212.88]);
    } finally {
      setSetting(srv, 'bonus', 0);
    }

    const u = await approvedUser(srv);
    srv.ctx.admin.addBalance(u.userId, 'winningBalance', 1000);
    await post(srv, u, 'user/createFunds&Pay', { vpa: 'gh@upi', accountType: 'vpa', fullname: 'G' });
    const acc = (await request(srv.url, 'GET', 'user/getFundAccount', { token: u.token })).body.data[0];
    assert.equal((await post(srv, u, 'user/requestWithdrawalManual', { amount: 1000, fundAccountId: acc._id, accountType: 'vpa' })).body.success, true);
    const tx = (await request(srv.url, 'GET', 'user/transactions', { token: u.token })).body.data[0];
    assert.equal(tx.amount, 1000);
    assert.match(tx.description, /receivable 757\.58, TDS 227\.27, charge 15\.15/);
    assert.equal((await wallet(srv, u)).winningBalance, 0);
    // The ledger's three figures make its amount even where each rounded on its own would not (₹57: 0.86).
    srv.ctx.admin.addBalance(u.userId, 'winningBalance', 57);
    assert.equal((await post(srv, u, 'user/requestWithdrawalManual', { amount: 57, fundAccountId: acc._id, accountType: 'vpa' })).body.success, true);
    const small = (await request(srv.url, 'GET', 'user/transactions', { token: u.token })).body.data[0];
    assert.equal(small.amount, 57);
    assert.match(small.description, /receivable 43\.18, TDS 12\.95, charge 0\.87/);

    const { depositBonus, withdrawalSplit } = require('../src/money');
    assert.deepEqual([depositBonus(100, 0), depositBonus(500, 10), depositBonus(105, 2.5), depositBonus(1, 0.5)], [0, 50, 2.63, 0.01]);
    assert.deepEqual(withdrawalSplit(1000, 30, 2), { receivable: 757.58, tds: 227.27, charge: 15.15 });
    assert.deepEqual(withdrawalSplit(100, 0, 0), { receivable: 100, tds: 0, charge: 0 });
  });

  await t.test('a refused order says why; the sandbox state route tells where an order stands', async () => {
    const u = await login(srv.url);
    const tooBig = (await post(srv, u, 'user/requestDeposit', { amount: 100001 })).body;
    assert.equal(tooBig.success, false);
    assert.match(tooBig.message, /maximum deposit is ₹100000/);
    assert.match((await post(srv, u, 'user/requestDeposit', { amount: 10 })).body.message, /minimum deposit is ₹\d+/);
    const { transactionId } = (await post(srv, u, 'user/requestDeposit', { amount: 100 })).body.data;
    const state = async () => (await request(srv.url, 'GET', `sandbox/checkout/${transactionId}/state`)).body.data.status;
    assert.equal(await state(), 'PENDING');
    await pay(srv, transactionId, 'fail');
    assert.equal(await state(), 'FAILED');
    assert.equal((await request(srv.url, 'GET', 'sandbox/checkout/nope/state')).status, 404);
  });

  await t.test('fund accounts: a bank account and a UPI address, validated; a new one of a kind replaces the old', async () => {
    const u = await login(srv.url);
    const bad = [
      { accountNumber: '12345678', ifsc: 'ABCD0123456', accountType: 'bank_account', fullname: 'A' },
      { accountNumber: '123456789012', ifsc: 'ABCD1123456', accountType: 'bank_account', fullname: 'A' },
      { vpa: 'a@upi', accountType: 'vpa', fullname: 'A' },
      { vpa: 'ab@upi', accountType: 'vpa', fullname: '' },
    ];
    for (const body of bad) assert.equal((await post(srv, u, 'user/createFunds&Pay', body)).body.success, false, JSON.stringify(body));
    assert.equal((await post(srv, u, 'user/createFunds&Pay', { accountNumber: '123456789012', ifsc: 'abcd0XYZ12a', accountType: 'bank_account', fullname: 'Asha' })).body.success, true);
    assert.equal((await post(srv, u, 'user/createFunds&Pay', { vpa: 'rahul.k@okaxis', accountType: 'vpa', fullname: 'Asha' })).body.success, true);
    assert.equal((await post(srv, u, 'user/createFunds&Pay', { vpa: 'asha@ybl', accountType: 'vpa', fullname: 'Asha' })).body.success, true);
    const list = (await request(srv.url, 'GET', 'user/getFundAccount', { token: u.token })).body.data;
    const active = list.filter((a) => a.active);
    assert.equal(active.length, 2);
    const bank = active.find((a) => a.accountType === 'bank_account');
    assert.equal(bank.bankAccount.account_number, '123456789012');
    assert.equal(active.find((a) => a.accountType === 'vpa').vpa.address, 'asha@ybl');
    for (const k of ['_id', 'userId', 'fundAccountId', 'entity', 'contactId', 'accountType', 'active', '__v']) assert.ok(k in bank, k);
  });

  await t.test('withdrawals need approved KYC, a own account, and winnings within the limits', async () => {
    const plain = await login(srv.url);
    srv.ctx.admin.addBalance(plain.userId, 'winningBalance', 200);
    await post(srv, plain, 'user/createFunds&Pay', { vpa: 'ab@upi', accountType: 'vpa', fullname: 'A' });
    const acc = (await request(srv.url, 'GET', 'user/getFundAccount', { token: plain.token })).body.data[0];
    const noKyc = await post(srv, plain, 'user/requestWithdrawalManual', { amount: 100, fundAccountId: acc._id, accountType: 'vpa' });
    assert.equal(noKyc.body.success, false);
    assert.match(noKyc.body.message, /KYC/);

    const u = await approvedUser(srv);
    srv.ctx.admin.addBalance(u.userId, 'winningBalance', 200);
    await post(srv, u, 'user/createFunds&Pay', { vpa: 'cd@upi', accountType: 'vpa', fullname: 'C' });
    const mine = (await request(srv.url, 'GET', 'user/getFundAccount', { token: u.token })).body.data[0];
    const refused = [
      [{ amount: 100, fundAccountId: acc._id, accountType: 'vpa' }, /account/], // someone else's account
      [{ amount: 49, fundAccountId: mine._id, accountType: 'vpa' }, /less than 50/],
      [{ amount: 201, fundAccountId: mine._id, accountType: 'vpa' }, /enough/], // deposit balance is not withdrawable
      [{ amount: '100', fundAccountId: mine._id, accountType: 'vpa' }, /amount/],
    ];
    for (const [body, msg] of refused) {
      const r = await post(srv, u, 'user/requestWithdrawalManual', body);
      assert.equal(r.body.success, false, JSON.stringify(body));
      assert.match(r.body.message, msg);
    }
    assert.equal((await wallet(srv, u)).winningBalance, 200);
    const okR = await post(srv, u, 'user/requestWithdrawalManual', { amount: 200, fundAccountId: mine._id, accountType: 'vpa' });
    assert.equal(okR.body.success, true);
    const w = await wallet(srv, u);
    assert.deepEqual([w.winningBalance, w.depositBalance], [0, 100]);
    const tx = (await request(srv.url, 'GET', 'user/transactions', { token: u.token })).body.data;
    assert.equal(tx[0].transactionType, 'withdrawal');
    assert.equal(tx[0].amount, 200);
  });

  await t.test('concurrent withdrawals cannot spend the same winnings twice', async () => {
    const u = await approvedUser(srv);
    srv.ctx.admin.addBalance(u.userId, 'winningBalance', 150);
    await post(srv, u, 'user/createFunds&Pay', { vpa: 'ef@upi', accountType: 'vpa', fullname: 'E' });
    const acc = (await request(srv.url, 'GET', 'user/getFundAccount', { token: u.token })).body.data[0];
    const before = totalMoney(srv.db);
    const results = await Promise.all(Array.from({ length: 12 }, () =>
      post(srv, u, 'user/requestWithdrawalManual', { amount: 60, fundAccountId: acc._id, accountType: 'vpa' })));
    const succeeded = results.filter((r) => r.body.success).length;
    assert.equal(succeeded, 2);
    assert.equal((await wallet(srv, u)).winningBalance, 30);
    assert.equal(totalMoney(srv.db), before - 120);
  });

  await t.test('a match takes every fee and pays one prize; history, statistics and leaderboard follow', async () => {
    const a = await login(srv.url);
    const b = await login(srv.url);
    const contests = (await request(srv.url, 'GET', 'user/allTables', { token: a.token })).body.data;
    const contest = contests.find((c) => c.game === 'Ludo' && c.gameType === '2 Player' && c.bet === 25);
    const before = totalMoney(srv.db);
    const match = srv.store.createMatch(contest._id, [a.userId, b.userId]);
    assert.equal(totalMoney(srv.db), before - 50);
    assert.equal(srv.ctx.matches.finish(match._id, ['stranger']), false);
    assert.equal(srv.ctx.matches.finish(match._id, [a.userId, a.userId]), false);
    assert.equal(srv.ctx.matches.finish(match._id, [a.userId, b.userId]), true);
    assert.equal(srv.ctx.matches.finish(match._id, [b.userId, a.userId]), false);
    assert.equal(totalMoney(srv.db), before - 50 + contest.wonCoin);
    assert.equal((await wallet(srv, a)).winningBalance, contest.wonCoin);

    const games = (await request(srv.url, 'GET', 'user/games/', { token: b.token })).body.data;
    assert.equal(games.length, 1);
    assert.equal(games[0].tableId, contest._id);
    assert.deepEqual(games[0].winner.map((w) => w._id), [a.userId, b.userId]);
    assert.ok(games[0].gameWonDate);
    const pa = (await request(srv.url, 'GET', 'user/playerProfile', { token: a.token })).body.data;
    assert.deepEqual([pa.totalGamesPlayed, pa.gamesWon, pa.winRate, pa.totalEarnings], [1, 1, 100, contest.wonCoin]);
    assert.deepEqual(pa.player2Wins.map((w) => [w.bet, w.wonCoin]), [[25, contest.wonCoin]]);
    const pb = (await request(srv.url, 'GET', 'user/playerProfile', { token: b.token })).body.data;
    assert.deepEqual([pb.totalGamesPlayed, pb.gamesWon, pb.winRate], [1, 0, 0]);
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: a.token })).body.data.TwoPlayer_Win, 1);
    const board = (await request(srv.url, 'GET', 'user/leaderboard', { token: b.token })).body.data;
    assert.deepEqual(board.map((x) => [x.userId, x.wins]), [[a.userId, 1]]);

    // A match the game server calls off gives the fees back.
    const m2 = srv.store.createMatch(contest._id, [a.userId, b.userId]);
    assert.equal(srv.ctx.matches.cancel(m2._id), true);
    assert.equal(srv.ctx.matches.cancel(m2._id), false);
    assert.equal(srv.ctx.matches.finish(m2._id, [a.userId, b.userId]), false);
    assert.equal(totalMoney(srv.db), before - 50 + contest.wonCoin);

    const poor = await login(srv.url);
    srv.ctx.admin.addBalance(poor.userId, 'depositBalance', -90);
    const mid = totalMoney(srv.db);
    assert.throws(() => srv.store.createMatch(contest._id, [a.userId, poor.userId]), /insufficient/);
    assert.equal(totalMoney(srv.db), mid, 'a refused match takes no fee from anyone');
    assert.equal((await wallet(srv, a)).winningBalance, contest.wonCoin);
  });

  await t.test('KYC upload is stored under a server name; bad forms are refused', async () => {
    const u = await login(srv.url);
    const kycDir = path.join(srv.ctx.options.dataDir, 'kyc');
    const send = async (fields, file, name = '../../../../tmp/evil.png', type = 'image/png') => {
      const form = new FormData();
      for (const [k, v] of Object.entries(fields)) form.append(k, v);
      if (file) form.append('documentImage', new Blob([file], { type }), name);
      return request(srv.url, 'POST', 'user/submitKyc', { token: u.token, rawBody: form });
    };
    const before = fs.readdirSync(kycDir).length;
    const refused = [
      [{ documentType: 'Passport', documentNumber: '1' }, PNG_1X1],
      [{ documentType: 'Aadhaar', documentNumber: '12345' }, PNG_1X1],
      [{ documentType: 'Pancard', documentNumber: 'ABCDE1234F' }, PNG_1X1],
      [{ documentType: 'Driving License', fullName: '' }, PNG_1X1],
      [{ documentType: 'Aadhaar', documentNumber: '234567890123' }, null],
      [{ documentType: 'Aadhaar', documentNumber: '234567890123' }, Buffer.from('#!/bin/sh\necho hi\n')],
      [{ documentType: 'Aadhaar', documentNumber: '234567890123' }, Buffer.concat([PNG_1X1, Buffer.alloc(6 * 1024 * 1024)])],
    ];
    for (const [fields, file] of refused) {
      const r = await send(fields, file);
      assert.equal(r.body.success, false, JSON.stringify(fields));
    }
    const notForm = await request(srv.url, 'POST', 'user/submitKyc', { token: u.token, body: { documentType: 'Aadhaar' } });
    assert.equal(notForm.body.success, false);
    assert.equal(fs.readdirSync(kycDir).length, before);
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: u.token })).body.data.kycVerified, 'false');

    const r = await send({ documentType: 'Driving License', fullName: 'Asha K' }, PNG_1X1);
    assert.equal(r.body.success, true, JSON.stringify(r.body));
    const files = fs.readdirSync(kycDir);
    assert.equal(files.length, before + 1);
    assert.ok(files.every((f) => /^[0-9a-f]{24}\.(png|jpg|gif)$/.test(f)));
    assert.equal(fs.existsSync('/tmp/evil.png'), false);
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: u.token })).body.data.kycVerified, 'pending');
  });

  await t.test('sandbox Aadhaar OTP and PAN checks approve KYC; wrong codes do not', async () => {
    const u = await login(srv.url);
    for (const n of ['12345678901', '123456789012', 'abcdefghijkl']) {
      assert.equal((await post(srv, u, 'user/generateAadharOTP', { aadhaar_number: n })).body.success, false, n);
    }
    const gen = (await post(srv, u, 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body;
    assert.equal(gen.success, true);
    const refId = gen.data.ref_id;
    assert.equal(typeof refId, 'string');
    assert.equal((await post(srv, u, 'user/verifyAadharOTP', { ref_id: refId, otp: '654321' })).body.success, false);
    const stranger = await login(srv.url);
    assert.equal((await post(srv, stranger, 'user/verifyAadharOTP', { ref_id: refId, otp: '123456' })).body.success, false);
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: u.token })).body.data.kycVerified, 'false');
    assert.equal((await post(srv, u, 'user/verifyAadharOTP', { ref_id: refId, otp: '123456' })).body.success, true);
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: u.token })).body.data.kycVerified, 'approved');
    assert.equal((await post(srv, u, 'user/verifyAadharOTP', { ref_id: refId, otp: '123456' })).body.success, false, 'a reference is used once');

    const p = await login(srv.url);
    await request(srv.url, 'POST', 'sandbox/panRegister', { body: { pan: 'ABCPE1234F', name: 'Meera  Iyer' } });
    const check = async (pan) => (await post(srv, p, 'user/verifyPAN', { pan })).body;
    for (const pan of ['ABCDE1234F', 'ABCP1234EF', 'ABCPE0000F', '']) assert.equal((await check(pan)).success, false, pan);
    assert.match((await check('ABCPE1234F')).message, /name/, 'a user without a name cannot match the holder');
    await put(srv, p, 'user/editProfile', { username: 'Someone Else' });
    const mismatch = await check('ABCPE1234F');
    assert.equal(mismatch.success, false);
    assert.match(mismatch.message, /does not match/);
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: p.token })).body.data.kycVerified, 'false');
    await put(srv, p, 'user/editProfile', { username: 'meera iyer' });
    assert.equal((await check('abcpe1234f')).success, true, 'case and spacing of the name do not matter');
    assert.equal((await request(srv.url, 'GET', 'user/profile', { token: p.token })).body.data.kycVerified, 'approved');
  });

  await t.test('a new Aadhaar OTP replaces the earlier one; an exhausted one asks for a new OTP', async () => {
    const u = await login(srv.url);
    const first = (await post(srv, u, 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body.data.ref_id;
    for (let i = 0; i < 5; i++) await post(srv, u, 'user/verifyAadharOTP', { ref_id: first, otp: '000000' });
    const exhausted = (await post(srv, u, 'user/verifyAadharOTP', { ref_id: first, otp: '123456' })).body;
    assert.equal(exhausted.success, false);
    assert.match(exhausted.message, /new OTP/);
    const second = (await post(srv, u, 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body.data.ref_id;
    const third = (await post(srv, u, 'user/generateAadharOTP', { aadhaar_number: '234567890123' })).body.data.ref_id;
    const old = (await post(srv, u, 'user/verifyAadharOTP', { ref_id: second, otp: '123456' })).body;
    assert.equal(old.success, false, 'only the latest OTP verifies');
    assert.match(old.message, /new OTP/);
    assert.equal((await post(srv, u, 'user/verifyAadharOTP', { ref_id: third, otp: '123456' })).body.success, true);
  });

  await t.test('a server started with --welcome-deposit 0 opens accounts with an empty wallet', async () => {
    const empty = await startServer({ welcomeDeposit: 0 });
    try {
      const u = await login(empty.url);
      assert.equal((await wallet(empty, u)).totalBalance, 0);
      assert.deepEqual((await request(empty.url, 'GET', 'user/transactions', { token: u.token })).body.data, []);
    } finally {
      await empty.close();
    }
  });

  await t.test('neither Aadhaar nor PAN numbers reach the log', async () => {
    const lines = [];
    const logged = await startServer({ logger: (...a) => lines.push(a.join(' ')) });
    try {
      const u = await login(logged.url);
      await request(logged.url, 'POST', 'sandbox/panRegister', { body: { pan: 'ABCPZ9876K', name: 'Ravi' } });
      await put(logged, u, 'user/editProfile', { username: 'Ravi' });
      await post(logged, u, 'user/verifyPAN', { pan: 'ABCPZ9876K' });
      const ref = (await post(logged, u, 'user/generateAadharOTP', { aadhaar_number: '345678901234' })).body.data.ref_id;
      await post(logged, u, 'user/verifyAadharOTP', { ref_id: ref, otp: '123456' });
      const form = new FormData();
      form.append('documentType', 'Aadhaar');
      form.append('documentNumber', '456789012345');
      form.append('documentImage', new Blob([PNG_1X1], { type: 'image/png' }), 'a.png');
      await request(logged.url, 'POST', 'user/submitKyc', { token: u.token, rawBody: form });
    } finally {
      await logged.close();
    }
    const all = lines.join('\n');
    for (const secret of ['ABCPZ9876K', '345678901234', '456789012345']) assert.ok(!all.includes(secret), secret);
  });
});
