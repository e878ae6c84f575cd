/*
 * Turns the server's text messages into entries in one first-in, first-out queue and hands them to
 * the target one at a time. Push appends an entry and runs Pump at once, so a message nothing
 * holds back is applied inside the Receive call that brought it. Whatever stays queued needs
 * another Pump once the target's state has changed.
 */
#include "ludo/rules/RelayInbox.h"

#include <charconv>
#include <utility>

#include "ludo/rules/LudoTypes.h"
#include "platform/log/Log.h"

namespace zt::ludo {

void RelayInbox::ReceiveRoll(const std::string& playerId, std::string_view value) {
    if (target_.IsEnding()) return;
    const std::optional<int> seat = target_.SeatOf(playerId);
    if (!seat) {
        Log::Warning("LudoRules: Dice_Clicked for an unknown player dropped: " + playerId);
        return;
    }
    // The echo of the local player's own roll; with server dice, the value that roll lands on.
    const bool local = target_.IsLocalSeat(*seat);
    if (local && !target_.ServerDice()) return;
    const std::optional<int> number = ParseInteger(value);
    if (!number || *number < 1 || *number > target_.HighestRoll()) {
        Log::Warning("LudoRules: Dice_Clicked with an invalid value dropped: \"" + std::string(value) + "\"");
        return;
    }
    // Landing skips the queue because a held NextTurn waits for the shown roll to end, and that
    // roll cannot finish before its value lands; queued behind it, the value would never arrive.
    if (local) {
        target_.LandLocalRoll(*seat, *number);
        return;
    }
    Push({Kind::Roll, playerId, *number});
}

void RelayInbox::ReceiveMove(const std::string& playerId, std::string_view tokenId) {
    if (target_.IsEnding()) return;
    const std::optional<int> seat = target_.SeatOf(playerId);
    if (!seat) {
        Log::Warning("LudoRules: MoveToken for an unknown player dropped: " + playerId);
        return;
    }
    if (target_.IsLocalSeat(*seat)) return;  // the local player's own move
    const std::optional<int> number = ParseInteger(tokenId);
    if (!number || *number < 0 || *number >= kTokensPerPlayer) {
        Log::Warning("LudoRules: MoveToken with an invalid tokenId dropped: \"" + std::string(tokenId) + "\"");
        return;
    }
    Push({Kind::Move, playerId, *number});
}

void RelayInbox::ReceiveNextTurn(const std::string& lastPlayerId) {
    if (target_.IsEnding()) return;
    // An unknown player is dropped when it is applied, in its place in the order.
    Push({Kind::NextTurn, lastPlayerId, 0});
}

void RelayInbox::ReceiveTimeout(const std::string& playerId, TurnRoll roll, std::string_view tokenId,
                                std::string_view board) {
    if (target_.IsEnding()) return;
    // An empty id passes this check and is queued for the target to interpret.
    if (!playerId.empty() && !target_.SeatOf(playerId)) {
        Log::Warning("LudoRules: Turn_Timeout for an unknown player dropped: " + playerId);
        return;
    }
    Entry entry{Kind::Timeout, playerId, roll == TurnRoll::Rolled ? 1 : 0};
    // A bad token does not drop the message: "" or "7" leaves token at -1 and the timeout is still
    // queued.
    if (const std::optional<int> token = ParseInteger(tokenId); token && *token >= 0 && *token < kTokensPerPlayer) {
        entry.token = *token;
    }
    entry.board = std::string(board);
    Push(std::move(entry));
}

void RelayInbox::Push(Entry entry) {
    entries_.push_back(std::move(entry));
    Pump();
}

void RelayInbox::Pump() {
    if (pumping_) return;
    pumping_ = true;
    while (!entries_.empty() && target_.AcceptsRelays()) {
        const Entry& front = entries_.front();
        const bool waitsForShows = front.kind == Kind::NextTurn || front.kind == Kind::Timeout;
        // Stops rather than skipping ahead, so later rolls and moves keep their place behind the
        // held entry.
        if (waitsForShows && target_.ShowingRollOrMove()) break;
        // Copied before the pop, which destroys the element that front refers to.
        const Entry entry = front;
        entries_.pop_front();
        target_.Apply(entry);
    }
    pumping_ = false;
    // Also covers a game that ended during Apply, with entries still queued.
    if (target_.IsEnding()) entries_.clear();
}

std::optional<int> RelayInbox::ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "6.0" parses 6 but stops at the dot, so ptr differs from end; an overflowing number sets ec.
    // "-1" does parse, so callers check the range.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace zt::ludo
