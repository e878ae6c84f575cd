#pragma once
// The messages a Ludo table sends to the game server, as typed values: the table's rules say what is to be sent,
// and the game-server connection alone knows each message's event name and payload members (net/SocketServerMessages).
// Plain values; any thread.
#include <optional>
#include <string>
#include <variant>

namespace zt {

// Why a client's verdict names its player: all four tokens home, three missed turns, or the end of time.
enum class LudoVerdictReason { Won, Misstry, TimeRunout };

struct LudoDiceClicked {
    std::string playerId;
    std::optional<int> value;  // none: the server draws the value
};
struct LudoTokenMoved {
    std::string playerId;
    int tokenId = 0;
};
struct LudoTurnFinished {
    std::string playerId;
};
struct LudoTurnMissed {
    std::string playerId;
};
struct LudoVerdict {
    std::string playerId;
    LudoVerdictReason reason = LudoVerdictReason::Won;
    // This client's board, "id:i0,i1,i2,i3;..." (each token's position on its own path), for the server to compare.
    std::string board;
};
struct LudoEmojiSent {
    std::string playerId;
    int value = 0;  // the reaction's index
};
struct LudoPlayerReady {};
struct LudoMatchCancelled {};

using LudoOutgoing = std::variant<LudoDiceClicked, LudoTokenMoved, LudoTurnFinished, LudoTurnMissed, LudoVerdict,
                                  LudoEmojiSent, LudoPlayerReady, LudoMatchCancelled>;

}  // namespace zt
