#pragma once
// Enumerations and fixed numbers shared by the Ludo rules. Values and numbers are those the table and the game
// server use (a colour's number, a tile type's number, a game mode's number).
#include <cstdint>

#include "core/Constants.h"

namespace zt::ludo {

enum class BoardColors : std::uint8_t { Yellow = 0, Green = 1, Red = 2, Blue = 3 };

// Type of a board square. Ring squares are Normal or Safe; home-column squares are Normal; the last square of every
// path is Home.
enum class TileType : std::uint8_t { Normal = 0, Safe = 1, Home = 2 };

// Constants.GameMode of the contest being played.
using GameMode = ::zt::Constants::GameMode;

// LudoPlayer.LudoPlayerState; the client enters only Waiting and Turn.
enum class LudoPlayerState : std::uint8_t { Waiting = 0, Turn = 1, Playing = 2 };

// DiceController.DiceOdds: which table the next roll is drawn from.
enum class DiceOdds : std::uint8_t { Standard = 0, PreOpening = 1, NearClosing = 2 };

// Whose actions a seat's come from: this client's player (the local seat) or a player elsewhere.
enum class SeatOwner : std::uint8_t { Local, Remote };

// How a token comes to move: chosen (by a tap, or by the local turn timer: the local seat sends it) or made by every
// client on its own (the only legal token, the server's settled turn: nothing is sent).
enum class MoveChoice : std::uint8_t { Chosen, Automatic };

// Whether a seat's timed-out turn had its roll on the server when time ran out.
enum class TurnRoll : std::uint8_t { NotRolled, Rolled };

// The state of the line to the game server.
enum class Line : std::uint8_t { Up, Down };

inline constexpr int kSectionCount = 4;
inline constexpr int kTokensPerPlayer = 4;
// Tiles of every section's path: 1-51 on the shared ring, 52-56 the home column, 57 the home tile.
inline constexpr int kPathLength = 57;
inline constexpr int kLastRingTile = 51;
inline constexpr int kRingSquares = 52;
// A token at home is worth twice the 56 steps from its start tile.
inline constexpr int kHomePoints = 112;

// Ludo timing constants of the client (seconds unless said otherwise).
inline constexpr float TTurnTimeout = Constants::TTurnTimeout;
inline constexpr float TDevTurnTimeout = 2.0f;   // every turn period while Gamemanager.DevMode is set
inline constexpr float TTurnWarningLead = 3.0f;  // the "Warning" sound starts this long before a period ends
inline constexpr int TotalNumberMoved = Constants::TotalNumberMoved;              // turns per player in the Turbo mode
inline constexpr int TurboModeTime = static_cast<int>(Constants::TurboModeTime);  // Timer, two players
inline constexpr int FourPTurboModeTime = static_cast<int>(Constants::FourPTurboModeTime);  // Timer, four players
// A remote seat whose choosing period ran out here gets this long for its relayed MoveToken to arrive before this
// client moves its forced token itself (its own client forces and sends the same move at the same moment).
inline constexpr float TRemoteMoveGrace = 4.0f;
inline constexpr int kMaxMistries = 3;

}  // namespace zt::ludo
