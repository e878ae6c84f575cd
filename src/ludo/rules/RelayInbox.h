#pragma once
// RelayInbox keeps the game server's turn messages (a NextTurn, a relayed roll or move, a turn the server settled)
// in the order they arrived until this client can apply them: nothing is applied before the match has started
// here, and a NextTurn or a settled turn waits while a roll or a move is still being shown, so that no seat starts
// a new turn under a move that is still running. A roll or a move waits only behind such a held message. The
// inbox decides when; its target (the turn flow in LudoRules) decides what each message does. It also reads the
// numbers the server writes as text. Owned by LudoRules; main thread only.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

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

    // What applies the entries.
    class Target {
      public:
        virtual ~Target() = default;
        // The match has started here and is not ending: messages may be applied.
        [[nodiscard]] virtual bool AcceptsRelays() const = 0;
        // A roll or a move is still being shown: a NextTurn or a settled turn must wait for its end.
        [[nodiscard]] virtual bool ShowingRollOrMove() const = 0;
        virtual void Apply(const Entry& entry) = 0;
    };

    void Push(Entry entry) { entries_.push_back(std::move(entry)); }
    // Applies, in order, every message that can be applied now. Reentrant calls (an applied message that ends a
    // move at once) return at once; the outer call goes on.
    void Pump(Target& target);
    void Clear() { entries_.clear(); }
    [[nodiscard]] bool Empty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t Size() const { return entries_.size(); }

    // A whole number written as decimal text ("6", "03"); nothing for anything else ("", "6.0", " 6", "x").
    [[nodiscard]] static std::optional<int> ParseInteger(std::string_view text);

  private:
    std::deque<Entry> entries_;
    bool pumping_ = false;
};

}  // namespace zt::ludo
