'use strict';
// The sandbox payment gateway: the checkout page of a deposit order (its Pay and Fail payment buttons), the
// state a waiting client polls, and the settlement that credits the wallet once. The order's id in the address is
// the capability, as with a gateway's pay page. Orders are created by user/requestDeposit (wallet.js).
const { ok, fail } = require('./envelope');

function checkoutRoutes(router, { db, store, log }) {
  const orderById = db.prepare('SELECT * FROM deposit_orders WHERE transactionId = ?');

  /** Settles a pending order once: 'paid' credits the wallet, 'failed' only marks it. */
  const settle = db.transaction((transactionId, outcome) => {
    const order = orderById.get(transactionId);
    if (!order || order.status !== 'PENDING') return false;
    const status = outcome === 'paid' ? 'SUCCESS' : 'FAILED';
    db.prepare('UPDATE deposit_orders SET status = ? WHERE transactionId = ?').run(status, transactionId);
    db.prepare('UPDATE transactions SET status = ? WHERE merchantTransactionId = ?')
      .run(outcome === 'paid' ? 'Success' : 'Failed', transactionId);
    if (outcome === 'paid') {
      store.moveBalance(order.userId, 'depositBalance', order.credit);
      if (order.bonusAmount > 0) {
        store.moveBalance(order.userId, 'cashBonus', order.bonusAmount);
        store.recordTransaction({
          userId: order.userId, amount: order.bonusAmount, title: 'Deposit bonus', description: `Bonus on deposit ${transactionId}`,
          transactionType: 'bonus', transactionInto: 'cashBonus',
        });
      }
    }
    return true;
  });

  // Where an order stands, for the desktop gateway hand-off that waits for the checkout page to be used: only the
  // state, nothing about the payer. The order's id is the capability, as for the page itself.
  router.get('/sandbox/checkout/:id/state', (req, res) => {
    const order = orderById.get(req.params.id);
    if (!order) return fail(res, 404, 'Order not found');
    ok(res, order.status, { status: order.status });
  });

  // The sandbox checkout page: the order's id in the address is the capability, as with a gateway's pay page.
  router.get('/sandbox/checkout/:id', (req, res) => {
    const order = orderById.get(req.params.id);
    res.set('Content-Type', 'text/html; charset=utf-8');
    if (!order) return res.status(404).send(page('Order not found', '<p>There is no such order.</p>'));
    const id = escapeHtml(order.transactionId);
    if (order.status !== 'PENDING') {
      return res.send(page('Order closed', `<p>Order <code>${id}</code> is ${order.status === 'SUCCESS' ? 'paid' : 'failed'}.</p>`));
    }
    res.send(page('Sandbox checkout', `<p>Order <code>${id}</code></p><p class="amount">&#8377; ${order.amount}</p>
      <form method="post" action="${id}/pay"><button name="result" value="paid" class="pay">Pay</button></form>
      <form method="post" action="${id}/fail"><button name="result" value="failed" class="fail">Fail payment</button></form>`));
  });

  for (const [action, outcome] of [['pay', 'paid'], ['fail', 'failed']]) {
    router.post(`/sandbox/checkout/:id/${action}`, (req, res) => {
      const order = orderById.get(req.params.id);
      if (!order) return fail(res, 404, 'Order not found');
      const done = settle(order.transactionId, outcome);
      log(`sandbox order ${order.transactionId} ${done ? outcome : 'already settled'}`);
      if (req.accepts(['json', 'html']) === 'html') {
        res.set('Content-Type', 'text/html; charset=utf-8');
        return res.send(page(done ? (outcome === 'paid' ? 'Payment done' : 'Payment failed') : 'Order closed',
          '<p>You can go back to the app now.</p>'));
      }
      if (!done) return fail(res, 409, 'Order already settled');
      ok(res, outcome === 'paid' ? 'Payment successful' : 'Payment failed');
    });
  }
}

function escapeHtml(s) {
  return String(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

function page(title, body) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(title)}</title>
<link rel="stylesheet" href="/public/checkout.css"></head><body><main><h1>${escapeHtml(title)}</h1>${body}</main></body></html>`;
}

module.exports = { checkoutRoutes };
