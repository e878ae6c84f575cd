#pragma once
// The messages a Ludo table sends to the game server, as typed values. The table's rules say what is to be sent;
// only ToWire (beside SocketServer) knows each message's event name and payload members, so no game code writes a
// wire name. Plain values; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

// A message as it goes on the wire: the event name and its text members in order (none at all: a null payload).
struct WireMessage {
    std::string event;
    std::vector<std::pair<std::string, std::string>> fields;
    bool null = false;

    [[nodiscard]] std::string Field(std::string_view key) const {
        for (const auto& [name, value] : fields) {
            if (name == key) return value;
        }
        return {};
    }
};

[[nodiscard]] WireMessage ToWire(const LudoOutgoing& message);

}  // namespace zt
