'use strict';
// Money arithmetic: balances and amounts are rupees with at most two decimals, every sum is done in paise, and a
// deposit bonus and a withdrawal's TDS and charge are rounded to the paisa exactly as the client's sheets show
// them. Pure functions.

/** Rupees with at most two decimals, as paise: the unit every sum is done in, so no float dust reaches a balance. */
function toPaise(rupees) {
  return Math.round(rupees * 100);
}

/** Whether `rupees` is a whole number of paise (within float noise). */
function isPaise(rupees) {
  return Number.isFinite(rupees) && Math.abs(rupees * 100 - Math.round(rupees * 100)) < 1e-6;
}

/** The sum of rupee amounts, to the paisa. */
function sumRupees(...amounts) {
  return amounts.reduce((p, a) => p + toPaise(a), 0) / 100;
}

/**
 * A rupee amount rounded to the paisa the way the client's sheets show it: the nearest paisa, halves away from
 * zero (the client rounds the same double the same way).
 */
function roundToPaisa(rupees) {
  return Math.sign(rupees) * Math.round(Math.abs(rupees) * 100) / 100;
}

/** What a deposit of `amount` earns as bonus at `percent`: rounded to the paisa, as the deposit sheet shows it. */
function depositBonus(amount, percent) {
  return percent > 0 ? roundToPaisa((percent / 100) * amount) : 0;
}

/** Whole paise of a rupee figure, halves away from zero (as the client's sheets round). */
function paiseOf(rupees) {
  return Math.sign(rupees) * Math.round(Math.abs(rupees) * 100);
}

/**
 * How a withdrawal of `amount` splits, exactly as the confirmation sheet shows it: what the account receives is
 * the unrounded receivable taken to the paisa; the TDS is its own figure to the paisa; the charge is what is left,
 * so the three add up to the amount to the paisa (each figure rounded on its own could miss it by one). With no
 * charge the TDS is all that is left. No part goes below nothing.
 */
function withdrawalSplit(amount, tdsPercent, chargePercent) {
  const amountPaise = Math.max(toPaise(amount), 0);
  const receivable = amount / ((tdsPercent + chargePercent) / 100 + 1);
  const receivablePaise = Math.min(Math.max(paiseOf(receivable), 0), amountPaise);
  const rest = amountPaise - receivablePaise;
  const tdsPaise = chargePercent > 0 ? Math.min(Math.max(paiseOf((receivable * tdsPercent) / 100), 0), rest) : rest;
  return { receivable: receivablePaise / 100, tds: tdsPaise / 100, charge: (rest - tdsPaise) / 100 };
}

/**
 * A contest's money: every seat's fee together, the house's rake of it (whole rupees, to the nearest) and the
 * prize the winner gets, the rest.
 */
function contestPrize(fee, seats, rakePercent) {
  const totalBet = fee * seats;
  const rake = Math.round((totalBet * rakePercent) / 100);
  return { totalBet, rake, wonCoin: totalBet - rake };
}

module.exports = { toPaise, isPaise, sumRupees, roundToPaisa, depositBonus, withdrawalSplit, contestPrize };
