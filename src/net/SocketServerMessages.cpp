/*
 * Turns a typed table message into its event name and text members. ToWire lets std::visit pick
 * the Writer overload for the type the variant holds, so a type added to LudoOutgoing without an
 * overload stops the build.
 */
#include "net/SocketServerMessages.h"

namespace zt {
namespace {

const char* ReasonText(LudoVerdictReason reason) {
    switch (reason) {
        case LudoVerdictReason::Won:
            return "won";
        case LudoVerdictReason::Misstry:
            return "misstry";
        case LudoVerdictReason::TimeRunout:
            return "time_runout";
    }
    // Reached only by a value outside the three enumerators, which goes out as "won".
    return "won";
}

struct Writer {
    WireMessage operator()(const LudoDiceClicked& m) const {
        WireMessage wire{"Dice_Clicked", {{"playerId", m.playerId}}};
        // An unset value leaves the member out altogether instead of sending an empty text.
        if (m.value) wire.fields.emplace_back("value", std::to_string(*m.value));
        return wire;
    }
    WireMessage operator()(const LudoTokenMoved& m) const {
        return {"MoveToken", {{"playerId", m.playerId}, {"tokenId", std::to_string(m.tokenId)}}};
    }
    WireMessage operator()(const LudoTurnFinished& m) const { return {"Turn_Finished2", {{"playerId", m.playerId}}}; }
    WireMessage operator()(const LudoTurnMissed& m) const { return {"Turn_Missed", {{"playerId", m.playerId}}}; }
    WireMessage operator()(const LudoVerdict& m) const {
        return {"Game_Finished", {{"playerId", m.playerId}, {"reason", ReasonText(m.reason)}, {"board", m.board}}};
    }
    WireMessage operator()(const LudoEmojiSent& m) const {
        return {"emoji_sent", {{"playerId", m.playerId}, {"value", std::to_string(m.value)}}};
    }
    // The final `true` sets `null`, which makes SocketServer::Send emit JSON null instead of an
    // empty object.
    WireMessage operator()(const LudoPlayerReady&) const { return {"player_ready", {}, true}; }
    WireMessage operator()(const LudoMatchCancelled&) const { return {"Match_Cancelled", {}, true}; }
};

}  // namespace

WireMessage ToWire(const LudoOutgoing& message) {
    return std::visit(Writer{}, message);
}

}  // namespace zt
