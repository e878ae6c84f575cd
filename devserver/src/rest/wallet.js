'use strict';
// Money paths: wallet, payment settings, coin plans, deposit orders (paid on the sandbox checkout page, see
// checkout.js), transaction status, fund accounts, withdrawals and the transaction history. Amounts the user enters are whole rupees; a
// deposit bonus and a withdrawal's TDS and charge are rounded to the paisa exactly as the client's sheets show them.
const crypto = require('node:crypto');
const { ok, fail, str, int } = require('./envelope');
const { newId, nowIso } = require('../db');
const { transactionData } = require('../store');
const { depositBonus, withdrawalSplit, sumRupees, toPaise } = require('../money');

const MAX_DEPOSIT = 100000;
const MERCHANT_ID = 'ZENTAROONLINE';
// The sandbox gateway's salt: it only signs sandbox orders, which move no real money.
const SANDBOX_SALT_INDEX = 1;

function walletRoutes(router, { db, store, opts, log, requireAuth }) {
  const settings = () => store.paymentSettings();
  // Per-process key for the sandbox checksums; nothing outside this server verifies them.
  const salt = crypto.randomBytes(16).toString('hex');

  router.get('/wallet/userWallet', requireAuth, (req, res) => {
    const u = store.getUserRow(req.user.id);
    const s = settings();
    ok(res, 'User wallet', {
      totalBalance: sumRupees(u.depositBalance, u.winningBalance, u.cashBonus),
      winningBalance: u.winningBalance,
      depositBalance: u.depositBalance,
      cashBonus: u.cashBonus,
      bonus: 0,
      minimumWithdraw: s.minimumWithdraw,
      maximumWithdraw: s.maximumWithdraw,
    });
  });

  router.get('/transcationSettings', requireAuth, (req, res) => {
    const s = settings();
    ok(res, 'Payment settings', { sgst: s.sgst, cgst: s.cgst, tds: s.tds, withdrawCharge: s.withdrawCharge, bonus: s.bonus });
  });

  const plans = db.prepare('SELECT * FROM coin_plans ORDER BY sortOrder');
  router.get('/user/shopPlans', requireAuth, (req, res) => {
    ok(res, 'Coin plans', plans.all().map((p) => ({ planName: p.planName, price: p.price, coin: p.coin, isActive: p.isActive === 1 })));
  });

  router.post('/user/requestDeposit', requireAuth, (req, res) => {
    const amount = int(req.body, 'amount');
    if (amount === null) return fail(res, 400, 'amount must be a whole number of rupees');
    const minPlan = db.prepare('SELECT MIN(coin) AS m FROM coin_plans WHERE isActive = 1').get().m || 1;
    if (amount < minPlan) return fail(res, 400, `The minimum deposit is ₹${minPlan}`);
    if (amount > MAX_DEPOSIT) return fail(res, 400, `The maximum deposit is ₹${MAX_DEPOSIT}`);
    if (req.user.status !== 'active') return fail(res, 403, 'Your account is not active');
    const s = settings();
    const bonusAmount = depositBonus(amount, s.bonus);
    const transactionId = `ZT${Date.now()}${crypto.randomBytes(10).toString('hex')}`;
    // The server's own address, never the request's Host header.
    const base = opts.publicUrl;
    db.transaction(() => {
      db.prepare('INSERT INTO deposit_orders (transactionId, userId, amount, credit, bonusAmount, createdAt) VALUES (?, ?, ?, ?, ?, ?)')
        .run(transactionId, req.user.id, amount, amount, bonusAmount, nowIso());
      store.recordTransaction({
        userId: req.user.id, merchantTransactionId: transactionId, amount, status: 'Pending', title: 'Deposit',
        description: 'Deposit through the payment gateway', transactionType: 'deposit', transactionInto: 'deposit',
        bonusPercentage: s.bonus, bonusAmount,
      });
    })();
    const payload = {
      merchantId: MERCHANT_ID,
      merchantTransactionId: transactionId,
      merchantUserId: req.user.id,
      amount: toPaise(amount), // the gateway counts paise
      redirectUrl: `${base}sandbox/checkout/${transactionId}`,
      sandboxCheckoutUrl: `${base}sandbox/checkout/${transactionId}`,
      redirectMode: 'REDIRECT',
      paymentInstrument: { type: 'PAY_PAGE' },
    };
    const base64Payload = Buffer.from(JSON.stringify(payload), 'utf8').toString('base64');
    const checksum = `${crypto.createHash('sha256').update(base64Payload + '/pg/v1/pay' + salt).digest('hex')}###${SANDBOX_SALT_INDEX}`;
    ok(res, 'Deposit order created', { base64Payload, checksum, transactionId });
  });

  const orderById = db.prepare('SELECT * FROM deposit_orders WHERE transactionId = ?');
  const txByMerchantId = db.prepare('SELECT * FROM transactions WHERE merchantTransactionId = ?');

  router.get('/user/checkTransaction/:id', requireAuth, (req, res) => {
    const order = orderById.get(req.params.id);
    if (!order || order.userId !== req.user.id) return fail(res, 404, 'Transaction not found');
    const tx = transactionData(txByMerchantId.get(order.transactionId));
    if (order.status === 'PENDING') return res.status(200).json({ success: false, message: 'Transaction Pending', data: tx });
    if (order.status === 'SUCCESS') return ok(res, 'Success', tx);
    ok(res, 'Payment Failed', tx);
  });

  const accountsOf = db.prepare('SELECT * FROM fund_accounts WHERE userId = ? ORDER BY createdAt, rowid');
  router.get('/user/getFundAccount', requireAuth, (req, res) => {
    ok(res, 'Fund accounts', accountsOf.all(req.user.id).map(fundAccount));
  });

  router.post('/user/createFunds&Pay', requireAuth, (req, res) => {
    const body = req.body;
    const accountType = str(body, 'accountType', { max: 20 });
    const fullname = str(body, 'fullname', { max: 100 });
    if (!fullname) return fail(res, 400, 'Enter your Name');
    const id = newId();
    const row = { id, userId: req.user.id, fundAccountId: `fa_${crypto.randomBytes(7).toString('hex')}`,
      contactId: `cont_${crypto.randomBytes(7).toString('hex')}`, accountType, ifsc: null, name: fullname,
      accountNumber: null, vpaAddress: null, vpaUsername: null, createdAt: nowIso() };
    if (accountType === 'bank_account') {
      const accountNumber = str(body, 'accountNumber', { max: 40 });
      const ifsc = str(body, 'ifsc', { max: 20 });
      if (!accountNumber || !/^[0-9]{9,18}$/.test(accountNumber)) return fail(res, 400, 'Enter A Valid Bank Account Number');
      if (!ifsc || !/^[A-Za-z]{4}0[A-Za-z0-9]{6}$/.test(ifsc)) return fail(res, 400, 'Enter Valid IFSC Code');
      row.accountNumber = accountNumber;
      row.ifsc = ifsc.toUpperCase();
    } else if (accountType === 'vpa') {
      const vpa = str(body, 'vpa', { max: 330 });
      if (!vpa || !/^[a-zA-Z0-9.\-_]{2,256}@[a-zA-Z]{2,64}$/.test(vpa)) return fail(res, 400, 'Enter A Valid UPI Id');
      row.vpaAddress = vpa;
      row.vpaUsername = vpa.split('@')[0];
    } else {
      return fail(res, 400, 'accountType must be "bank_account" or "vpa"');
    }
    const added = db.transaction(() => {
      // One active account of each kind: a new one replaces the old.
      db.prepare('UPDATE fund_accounts SET active = 0 WHERE userId = ? AND accountType = ?').run(req.user.id, accountType);
      db.prepare(`INSERT INTO fund_accounts (id, userId, fundAccountId, contactId, accountType, ifsc, name, accountNumber,
        vpaAddress, vpaUsername, createdAt) VALUES (@id, @userId, @fundAccountId, @contactId, @accountType, @ifsc, @name,
        @accountNumber, @vpaAddress, @vpaUsername, @createdAt)`).run(row);
      return true;
    })();
    if (added) ok(res, accountType === 'vpa' ? 'UPI ID added successfully' : 'Bank account added successfully');
  });

  router.post('/user/requestWithdrawalManual', requireAuth, (req, res) => {
    const amount = int(req.body, 'amount');
    const accountId = str(req.body, 'fundAccountId', { max: 64 });
    if (amount === null || amount <= 0) return fail(res, 400, 'amount must be a whole number of rupees above 0');
    if (!accountId) return fail(res, 400, 'fundAccountId is required');
    const result = db.transaction(() => {
      // Everything is read again inside the transaction: two requests at once cannot both spend the same rupees.
      const user = store.getUserRow(req.user.id);
      const s = settings();
      if (user.status !== 'active') return [403, 'Your account is not active'];
      if (String(user.kycVerified).toLowerCase() !== 'approved') return [403, 'Please Verify KYC First'];
      const account = db.prepare('SELECT * FROM fund_accounts WHERE id = ? AND userId = ? AND active = 1').get(accountId, user.id);
      if (!account) return [404, 'Withdrawal account not found'];
      if (amount < s.minimumWithdraw) return [400, `You can not withdraw less than ${s.minimumWithdraw}`];
      if (amount > s.maximumWithdraw) return [400, `You can not withdraw more than ${s.maximumWithdraw}`];
      if (amount > user.winningBalance) return [400, 'You do not have enough withdrawable balance.'];
      store.moveBalance(user.id, 'winningBalance', -amount);
      const { receivable, tds, charge } = withdrawalSplit(amount, s.tds, s.withdrawCharge);
      store.recordTransaction({
        userId: user.id, amount, status: 'Pending', title: 'Withdrawal',
        description: `To ${account.accountType === 'vpa' ? account.vpaAddress : 'bank account ending ' + account.accountNumber.slice(-4)}: ` +
          `receivable ${receivable.toFixed(2)}, TDS ${tds.toFixed(2)}, charge ${charge.toFixed(2)}`,
        transactionType: 'withdrawal', transactionInto: 'winning',
      });
      return null;
    })();
    if (result) return fail(res, result[0], result[1]);
    ok(res, 'Withdraw request submitted successfully');
  });

  const txOf = db.prepare('SELECT * FROM transactions WHERE userId = ? ORDER BY createdAt DESC, rowid DESC LIMIT 200');
  router.get('/user/transactions', requireAuth, (req, res) => ok(res, 'Transactions', txOf.all(req.user.id).map(transactionData)));
}

function fundAccount(r) {
  return {
    bankAccount: r.accountType === 'bank_account' ? { ifsc: r.ifsc, name: r.name, notes: [], account_number: r.accountNumber } : null,
    vpa: r.accountType === 'vpa' ? { address: r.vpaAddress, username: r.vpaUsername } : null,
    _id: r.id,
    userId: r.userId,
    fundAccountId: r.fundAccountId,
    entity: 'fund_account',
    contactId: r.contactId,
    accountType: r.accountType,
    active: r.active === 1,
    __v: 0,
  };
}

module.exports = { walletRoutes };
