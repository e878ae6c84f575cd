#pragma once
// Enumerations and fixed numbers shared by the Ludo rules. Values and numbers are those the table and the game
// server use (a colour's number, a tile type's number, a game mode's number).
#include <cstdint>

namespace zt::ludo {

enum class BoardColors : std::uint8_t { Yellow = 0, Green = 1, Red = 2, Blue = 3 };

// Type of a board square. Ring squares are Normal or Safe; home-column squares are Normal; the last square of every
// path is Home.
enum class TileType : std::uint8_t { Normal = 0, Safe = 1, Home = 2 };

// Constants.GameMode of the contest being played.
enum class GameMode : std::uint8_t { Classic = 0, Turbo = 1, Timer = 2 };

// LudoPlayer.LudoPlayerState; the client enters only Waiting and Turn.
enum class LudoPlayerState : std::uint8_t { Waiting = 0, Turn = 1, Playing = 2 };

// DiceController.DiceOdds: which table the next roll is drawn from.
enum class DiceOdds : std::uint8_t { Standard = 0, PreOpening = 1, NearClosing = 2 };

inline constexpr int kSectionCount = 4;
inline constexpr int kTokensPerPlayer = 4;
// Tiles of every section's path: 1-51 on the shared ring, 52-56 the home column, 57 the home tile.
inline constexpr int kPathLength = 57;
inline constexpr int kLastRingTile = 51;
inline constexpr int kRingSquares = 52;
// A token at home is worth twice the 56 steps from its start tile.
inline constexpr int kHomePoints = 112;

// Ludo timing constants of the client (seconds unless said otherwise).
inline constexpr float TTurnTimeout = 15.0f;
inline constexpr float TDevTurnTimeout = 2.0f;   // every turn period while Gamemanager.DevMode is set
inline constexpr float TTurnWarningLead = 3.0f;  // the "Warning" sound starts this long before a period ends
inline constexpr int TotalNumberMoved = 30;      // turns per player in the Turbo mode
inline constexpr int TurboModeTime = 300;        // Timer mode, two players
inline constexpr int FourPTurboModeTime = 420;   // Timer mode, four players
inline constexpr int kMaxMistries = 3;

}  // namespace zt::ludo
