#pragma once
// RelayInbox is where the game server's turn messages enter a Ludo table's rules: a NextTurn, a relayed roll or
// move, a turn the server settled. It reads each one (the numbers the server writes as text, the player it names,
// the range of a roll or a token), drops and logs what cannot be meant for this table, and keeps the rest in the
// order they arrived until the table can apply them: nothing is applied before the match has started here, and a
// NextTurn or a settled turn waits while a roll or a move is still being shown, so that no seat starts a new turn
// under a move that is still running. A roll or a move waits only behind such a held message. The inbox decides
// whether and when; its target (the turn flow in LudoRules) decides what each message does to the game. Owned by
// LudoRules; main thread only.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {

class RelayInbox {
  public:
    enum class Kind { NextTurn, Roll, Move, Timeout };
    struct Entry {
        Kind kind = Kind::NextTurn;
        std::string playerId;
        int number = 0;  // the roll, the token, or for a timeout 1 when the server had the roll
        // A settled turn from a server that keeps its own board: the token it moved (-1: none or not said) and
        // its board after the turn ("" when not sent).
        int token = -1;
        std::string board;
    };

    // What reads and applies the entries: the table's turn flow.
    class Target {
      public:
        virtual ~Target() = default;
        // The seat of a player of this table, if it is one.
        [[nodiscard]] virtual std::optional<int> SeatOf(const std::string& playerId) const = 0;
        // The seat is the local player's: the server's relay of its roll or move is the echo of its own.
        [[nodiscard]] virtual bool IsLocalSeat(int seat) const = 0;
        // The server draws the dice: its roll for the local seat is the value that seat's roll lands on.
        [[nodiscard]] virtual bool ServerDice() const = 0;
        // The highest value a die shows in this mode.
        [[nodiscard]] virtual int HighestRoll() const = 0;
        // The server has ended the game here (or the match was called off): nothing more is read or kept.
        [[nodiscard]] virtual bool IsEnding() const = 0;
        // The match has started here and is not ending: messages may be applied.
        [[nodiscard]] virtual bool AcceptsRelays() const = 0;
        // A roll or a move is still being shown: a NextTurn or a settled turn must wait for its end.
        [[nodiscard]] virtual bool ShowingRollOrMove() const = 0;
        virtual void Apply(const Entry& entry) = 0;
        // The server's value for the local seat's roll being shown (with server dice): landed at once, never queued.
        virtual void LandLocalRoll(int seat, int value) = 0;
    };

    explicit RelayInbox(Target& target) : target_(target) {}

    // Dice_Clicked, MoveToken, NextTurn and Turn_Timeout as they arrive.
    void ReceiveRoll(const std::string& playerId, std::string_view value);
    void ReceiveMove(const std::string& playerId, std::string_view tokenId);
    void ReceiveNextTurn(const std::string& lastPlayerId);
    void ReceiveTimeout(const std::string& playerId, TurnRoll roll, std::string_view tokenId, std::string_view board);

    // Applies, in order, every message that can be applied now; once the game is over, drops the rest. Reentrant
    // calls (an applied message that ends a move at once) return at once; the outer call goes on.
    void Pump();
    void Clear() { entries_.clear(); }
    [[nodiscard]] bool Empty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t Size() const { return entries_.size(); }

    // A whole number written as decimal text ("6", "03"); nothing for anything else ("", "6.0", " 6", "x").
    [[nodiscard]] static std::optional<int> ParseInteger(std::string_view text);

  private:
    void Push(Entry entry);

    Target& target_;
    std::deque<Entry> entries_;
    bool pumping_ = false;
};

}  // namespace zt::ludo
