'use strict';
// The Ludo board as the server keeps it: the same rules the clients run, written for the server (it reads no
// client code). Positions of a token of board section s (0-3, clockwise from the bottom-left corner):
//   0 in the base; 1-51 the shared ring, square (13 s + index - 1) mod 52, 1 being the section's start square;
//   52-56 the section's home column; 57 home.
// Safe squares are the four start squares and the four stars eight steps after them; two tokens of one colour
// give no protection. Every section has its own colour, so "another colour" is "another section".
//
// Checked against the table of rule cases the client's tests read too (tests/data/ludo_rule_cases.json).

const TOKENS = 4;
const HOME = 57;
const LAST_RING = 51;
const RING = 52;
const HOME_POINTS = 112;

/** The tile a position stands on: ring squares 0-51, home-column squares and home tiles after them; -1 in base. */
function tileOf(section, index) {
  if (index < 1 || index > HOME) return -1;
  if (index <= LAST_RING) return (13 * section + index - 1) % RING;
  if (index < HOME) return RING + 5 * section + (index - LAST_RING - 1);
  return 72 + section;
}

function isSafe(tile) {
  return tile >= 0 && tile < RING && (tile % 13 === 0 || tile % 13 === 8);
}

class LudoBoard {
  /** `mode` "Classic" | "Turbo" | "Timer"; `sections` the board sections in play. */
  constructor(mode, sections) {
    this.mode = mode;
    this.tokens = new Map(); // section -> [index of token 0..3]
    this.tiles = new Map(); // tile -> [{ section, id }] in arrival order
    for (const s of sections) this.tokens.set(s, [0, 0, 0, 0]);
  }

  /** Turbo and Timer start with every token on its start square. */
  static forGame(mode, sections) {
    const board = new LudoBoard(mode, sections);
    if (mode !== 'Classic') for (const s of sections) for (let id = 0; id < TOKENS; id++) board.place(s, id, 1);
    return board;
  }

  has(section) {
    return this.tokens.has(section);
  }

  index(section, id) {
    return this.tokens.get(section)[id];
  }

  /** Puts a token straight on `index` (0-56): no capture, no extra turn. */
  place(section, id, index) {
    const list = this.tokens.get(section);
    if (!list || id < 0 || id >= TOKENS || list[id] === HOME || index < 0 || index >= HOME) return false;
    this.leave(section, id);
    list[id] = index;
    this.arrive(section, id);
    return true;
  }

  leave(section, id) {
    const tile = tileOf(section, this.tokens.get(section)[id]);
    const here = this.tiles.get(tile);
    if (here) this.tiles.set(tile, here.filter((t) => t.section !== section || t.id !== id));
  }

  arrive(section, id) {
    const tile = tileOf(section, this.tokens.get(section)[id]);
    if (tile < 0) return tile;
    if (!this.tiles.has(tile)) this.tiles.set(tile, []);
    this.tiles.get(tile).push({ section, id });
    return tile;
  }

  /** Tokens that may move `value`: not home, not past home, and out of the base only with a 6. */
  legal(section, value) {
    const list = this.tokens.get(section);
    if (!list || !Number.isInteger(value) || value < 1 || value > 6) return [];
    const ids = [];
    list.forEach((index, id) => {
      if (index === HOME || index + value > HOME || (index === 0 && value !== 6)) return;
      ids.push(id);
    });
    return ids;
  }

  /** Among `candidates`, the most advanced token; a tie goes to the lower id. */
  forced(section, candidates) {
    let best = null;
    for (const id of [...candidates].sort((a, b) => a - b)) {
      if (best === null || this.index(section, id) > this.index(section, best)) best = id;
    }
    return best;
  }

  /**
   * Moves token `id` of `section` by `value`. Returns { moved: false } for a move the rules do not allow, else
   * { moved, from, to, home, extraTurn, capture: { section, id, from, to } | null }.
   */
  move(section, id, value) {
    if (!this.legal(section, value).includes(id)) return { moved: false };
    const list = this.tokens.get(section);
    const from = list[id];
    const to = from === 0 ? 1 : from + value;
    this.leave(section, id);
    list[id] = to;
    const tile = this.arrive(section, id);
    const result = { moved: true, from, to, home: to === HOME, extraTurn: to === HOME, capture: null };
    const here = this.tiles.get(tile);
    if (!result.home && !isSafe(tile) && here.length >= 2) {
      const victim = here.find((t) => t.section !== section);
      if (victim) {
        const vFrom = this.index(victim.section, victim.id);
        const vTo = this.mode === 'Classic' ? 0 : 1;
        this.leave(victim.section, victim.id);
        this.tokens.get(victim.section)[victim.id] = vTo;
        this.arrive(victim.section, victim.id);
        result.capture = { section: victim.section, id: victim.id, from: vFrom, to: vTo };
        result.extraTurn = true;
      }
    }
    if (value === 6) result.extraTurn = true;
    return result;
  }

  /** Sum of (index - 1) over the tokens not home, plus 112 per token home. */
  points(section) {
    return this.tokens.get(section).reduce((sum, index) => sum + (index === HOME ? HOME_POINTS : index - 1), 0);
  }

  allHome(section) {
    return this.tokens.get(section).every((index) => index === HOME);
  }

  /** Which dice table a roll of this section uses: all tokens left in the base, all in the home column, or not. */
  odds(section) {
    const left = this.tokens.get(section).filter((index) => index !== HOME);
    if (left.every((index) => index === 0)) return 'PreOpening';
    if (left.every((index) => index > LAST_RING)) return 'NearClosing';
    return 'Standard';
  }

  /** Every section's positions, for logs and cross-checks. */
  snapshot() {
    return Object.fromEntries([...this.tokens].map(([s, list]) => [s, [...list]]));
  }
}

module.exports = { LudoBoard, tileOf, isSafe, HOME, TOKENS };
