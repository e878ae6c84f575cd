'use strict';
// How the Ludo server settles the clients' verdicts and orders the players at the end.
const test = require('node:test');
const assert = require('node:assert/strict');
const { decideOutcome, finishingOrder, nextInGame } = require('../src/games/ludoRules');

const v = (reason, playerId) => ({ reason, playerId });

test('verdicts: one result from every client\'s verdict', () => {
  const four = ['A', 'B', 'C', 'D'];
  const cases = [
    { name: 'all agree', players: ['A', 'B'], verdicts: [v('won', 'B'), v('won', 'B')], winner: 'B', reason: 'won' },
    // a tie on points: each client names the first tied seat of its own order, which starts with itself.
    { name: 'two-player tie on time', players: ['A', 'B'], verdicts: [v('time_runout', 'A'), v('time_runout', 'B')], winner: 'A', reason: 'time_runout' },
    { name: 'the same tie, other seat order', players: ['B', 'A'], verdicts: [v('time_runout', 'A'), v('time_runout', 'B')], winner: 'B', reason: 'time_runout' },
    // A and D tied: A names A; B, C and D reach D first. Most name D, yet the match's order gives A.
    { name: 'four-player tie', players: four, verdicts: [v('time_runout', 'A'), v('time_runout', 'D'), v('time_runout', 'D'), v('time_runout', 'D')], winner: 'A', reason: 'time_runout' },
    { name: 'misstry names the loser of a two-player game', players: ['A', 'B'], verdicts: [v('misstry', 'A'), v('misstry', 'A')], winner: 'B', reason: 'misstry', misstry: ['A'] },
    { name: 'misstry in four: the most progress among the others wins', players: four, verdicts: [v('misstry', 'B')], progress: { A: 10, C: 30, D: 20 }, winner: 'C', reason: 'misstry', misstry: ['B'] },
    { name: 'misstry in four skips players who left', players: four, verdicts: [v('misstry', 'B')], out: ['C'], progress: { A: 10, C: 30, D: 20 }, winner: 'D', reason: 'misstry', misstry: ['B'] },
    { name: 'conflicting claims go to the majority', players: four, verdicts: [v('won', 'A'), v('won', 'C'), v('won', 'C')], winner: 'C', reason: 'won' },
    { name: 'an even split goes by player order', players: four, verdicts: [v('won', 'D'), v('won', 'B')], winner: 'B', reason: 'won' },
    // clients that still score a seat that left: the prize goes to the best of those who stayed.
    { name: 'a seat that left never wins on time', players: four, verdicts: [v('time_runout', 'C'), v('time_runout', 'C')], out: ['C'], progress: { A: 10, B: 30, C: 90, D: 20 }, winner: 'B', reason: 'time_runout' },
    { name: 'nor in a two-player game', players: ['A', 'B'], verdicts: [v('time_runout', 'B')], out: ['B'], winner: 'A', reason: 'time_runout' },
  ];
  for (const c of cases) {
    const out = decideOutcome(c.verdicts, { players: c.players, out: new Set(c.out || []), progress: new Map(Object.entries(c.progress || {})) });
    assert.equal(out.winner, c.winner, c.name);
    assert.equal(out.reason, c.reason, c.name);
    assert.deepEqual(out.misstry, c.misstry || [], c.name);
  }
  assert.equal(decideOutcome([v('misstry', 'A')], { players: ['A', 'B'], out: new Set(['B']), progress: new Map() }), null, 'nobody left to win');
});

test('finishing order: winner, players still in by progress, players out, the last to leave first', () => {
  const progress = new Map([['A', 5], ['B', 50], ['C', 40], ['D', 45], ['E', 45]]);
  assert.deepEqual(finishingOrder({ players: ['A', 'B', 'C', 'D'], winner: 'C', left: ['B', 'D'], progress }), ['C', 'A', 'D', 'B']);
  assert.deepEqual(finishingOrder({ players: ['A', 'B', 'C', 'D'], winner: 'A', left: [], progress }), ['A', 'B', 'D', 'C']);
  // equal progress keeps the match's order; a misstry player ranks below those still in.
  assert.deepEqual(finishingOrder({ players: ['E', 'D', 'B', 'A'], winner: 'A', left: [], misstry: ['B'], progress }), ['A', 'E', 'D', 'B']);
});

test('next seat: the match order, wrapping, skipping players out', () => {
  const players = ['A', 'B', 'C', 'D'];
  const inGame = (out) => (p) => !out.includes(p);
  assert.equal(nextInGame(players, 'B', inGame(['C'])), 'D');
  assert.equal(nextInGame(players, 'D', inGame([])), 'A');
  assert.equal(nextInGame(players, 'C', inGame(['D', 'A'])), 'B');
  assert.equal(nextInGame(players, 'A', inGame(['B', 'C', 'D'])), null);
});
