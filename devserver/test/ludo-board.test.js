'use strict';
// The server's Ludo board against the table of rule cases the client's rules are tested with too.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const fs = require('node:fs');
const { LudoBoard } = require('../src/games/ludoBoard');
const { timeRunoutWinner, timeUpOrder } = require('../src/games/ludoRules');

const cases = JSON.parse(fs.readFileSync(path.join(__dirname, '../../tests/data/ludo_rule_cases.json'), 'utf8'));

function boardOf(c) {
  const board = LudoBoard.forGame(c.mode, c.sections);
  for (const [section, id, index] of c.place) assert.ok(board.place(section, id, index), `${c.name}: placing`);
  for (const [section, id, roll] of c.then || []) assert.ok(board.move(section, id, roll).moved, `${c.name}: then`);
  return board;
}

test('board: the shared move cases', () => {
  for (const c of cases.moves) {
    const board = boardOf(c);
    const legal = board.legal(c.section, c.roll);
    assert.deepEqual(legal, c.legal, `${c.name}: legal tokens`);
    assert.equal(legal.length ? board.forced(c.section, legal) : null, c.forced, `${c.name}: forced token`);
    if (c.move === undefined) continue;
    const before = board.snapshot();
    const result = board.move(c.section, c.move, c.roll);
    if (c.expect.refused) {
      assert.equal(result.moved, false, `${c.name}: refused`);
      assert.deepEqual(board.snapshot(), before, `${c.name}: a refused move changes nothing`);
      continue;
    }
    assert.equal(result.to, c.expect.to, `${c.name}: landing`);
    assert.equal(result.home, c.expect.home, `${c.name}: home`);
    assert.equal(result.extraTurn, c.expect.extraTurn, `${c.name}: extra turn`);
    const capture = result.capture && { section: result.capture.section, id: result.capture.id, to: result.capture.to };
    assert.deepEqual(capture, c.expect.capture, `${c.name}: capture`);
    for (const [section, points] of Object.entries(c.points || {})) {
      assert.equal(board.points(Number(section)), points, `${c.name}: points of section ${section}`);
    }
  }
});

test('board: the shared odds cases', () => {
  for (const c of cases.odds) assert.equal(boardOf(c).odds(c.section), c.odds, c.name);
});

test('board: the shared end-of-time cases', () => {
  for (const c of cases.endOfTime) assert.equal(timeRunoutWinner(c.seats, c.mode), c.winner, c.name);
});

test('board: the shared tie cases, the finishing order the server pays by', () => {
  for (const c of cases.ties) {
    const order = timeUpOrder({ mode: c.mode, players: c.players, left: c.left });
    assert.deepEqual(order, c.order, c.name);
    assert.equal(order[0], c.winner, c.name);
    // The old end-of-time decision agrees on the winner when its seats are the match's player order.
    const seats = c.players.map((p) => ({ points: p.points, moves: p.moves, online: !c.left.includes(p.id) }));
    assert.equal(c.players[timeRunoutWinner(seats, c.mode)].id, c.winner, `${c.name}: the seat rule`);
  }
});
