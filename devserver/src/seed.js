'use strict';
// First-run contents of a fresh database: contests for every Ludo and Rummy mode, coin plans, offer banners and
// the payment settings. Runs once, inside the transaction that marks the database as seeded.
const { newId } = require('./db');
const { contestPrize } = require('./money');

const RAKE_PERCENT = 10;

function contestRow(game, gameMode, gameType, bet, { isActive = true, pointValue = 0, seats, sortOrder }) {
  const players = Number.parseInt(gameType, 10);
  const { totalBet, rake, wonCoin } = contestPrize(bet, players, RAKE_PERCENT);
  return {
    id: newId(),
    bet,
    totalBet,
    rake,
    rakePercentage: bet > 0 ? RAKE_PERCENT : 0,
    wonCoin,
    isActive: isActive ? 1 : 0,
    gameMode,
    gameType,
    game,
    pointValue,
    seats,
    sortOrder,
  };
}

function contestRows() {
  const rows = [];
  let order = 0;
  for (const mode of ['Classic', 'Turbo', 'Timer']) {
    for (const gameType of ['2 Player', '4 Player']) {
      for (const bet of [0, 10, 25, 50, 100]) {
        rows.push(contestRow('Ludo', mode, gameType, bet, { seats: Number.parseInt(gameType, 10), sortOrder: order++ }));
      }
    }
  }
  // The Rummy table seats two; six-player contests are listed for the lobby but inactive.
  for (const gameType of ['2 Player', '6 Player']) {
    const isActive = gameType === '2 Player';
    // Points: the entry is eighty points' worth, which is what the lobby checks the wallet against.
    for (const pointValue of [0, 0.25, 0.5, 1]) {
      rows.push(contestRow('Rummy', 'Points', gameType, pointValue * 80, { isActive, pointValue, seats: 2, sortOrder: order++ }));
    }
    for (const mode of ['101 Pool', '201 Pool', 'Deals']) {
      for (const bet of [0, 10, 50]) {
        rows.push(contestRow('Rummy', mode, gameType, bet, { isActive, seats: 2, sortOrder: order++ }));
      }
    }
  }
  return rows;
}

const COIN_PLANS = [
  ['Starter', 50, true], ['Basic', 100, true], ['Silver', 200, true], ['Gold', 500, true],
  ['Platinum', 1000, true], ['Diamond', 2000, true], ['Royal', 5000, false],
];

// Pictures are drawn by src/rest/png.js; `image` is a server-relative path written with backslashes, the way
// the operator's backend stores upload paths.
const BANNERS = [
  { file: 'offer1.png', bannerType: 'offerBanner', isActive: 1, bannerSequence: 1 },
  { file: 'offer2.png', bannerType: 'offerBanner', isActive: 1, bannerSequence: 2 },
  { file: 'offer3.png', bannerType: 'offerBanner', isActive: 1, bannerSequence: null },
  { file: 'offer4.png', bannerType: 'offerBanner', isActive: 0, bannerSequence: 4 },
  { file: 'promo1.png', bannerType: 'promoBanner', isActive: 1, bannerSequence: 5 },
];

function seed(db) {
  const insContest = db.prepare(`INSERT INTO contests (id, bet, totalBet, rake, rakePercentage, wonCoin, isActive,
    gameMode, gameType, game, pointValue, seats, sortOrder) VALUES (@id, @bet, @totalBet, @rake, @rakePercentage,
    @wonCoin, @isActive, @gameMode, @gameType, @game, @pointValue, @seats, @sortOrder)`);
  for (const row of contestRows()) insContest.run(row);

  const insPlan = db.prepare('INSERT INTO coin_plans (id, planName, price, coin, isActive, sortOrder) VALUES (?, ?, ?, ?, ?, ?)');
  COIN_PLANS.forEach(([name, coin, active], i) => insPlan.run(newId(), name, coin, coin, active ? 1 : 0, i));

  const insBanner = db.prepare(
    'INSERT INTO banners (id, url, image, isActive, bannerType, bannerSequence) VALUES (?, ?, ?, ?, ?, ?)');
  for (const b of BANNERS) {
    insBanner.run(newId(), '', `uploads\\banners\\${b.file}`, b.isActive, b.bannerType, b.bannerSequence);
  }

  db.prepare(`INSERT INTO payment_settings (id, sgst, cgst, tds, withdrawCharge, bonus, minimumWithdraw, maximumWithdraw)
    VALUES (1, 9, 9, 30, 2, 0, 50, 10000)`).run();
}

module.exports = { seed, contestRows, BANNERS };
