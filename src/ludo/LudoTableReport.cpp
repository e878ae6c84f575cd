/*
 * Writes a game's table out as one JSON string, finds a player in it by id, and holds the latest
 * table in an optional that outlives the scenes. Verdict, called-off and lost-connection keys
 * appear just when they apply, so a reader has to test for them.
 */
#include "ludo/LudoTableReport.h"

#include <nlohmann/json.hpp>

namespace zt::ludo {

std::string LudoTableReport::ToJson(const std::vector<std::string>& winnersShown) const {
    nlohmann::ordered_json json;
    json["matchId"] = matchId;
    json["mode"] = mode;
    nlohmann::ordered_json players = nlohmann::ordered_json::object();
    for (const LudoPlayerReport& player : this->players) {
        // Keyed by id, so a second entry with the same id would overwrite the first.
        players[player.id] = {
            {"tokens", player.tokens}, {"points", player.points}, {"moves", player.moves}, {"misses", player.misses}};
    }
    json["players"] = players;
    json["winners"] = winnersShown;
    // Starts as an array so that a game without outages gives [] rather than null.
    nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
    for (const Outage& outage : outages) gaps.push_back({{"down", outage.down}, {"catchUp", outage.catchUp}});
    json["outages"] = gaps;
    // The reason and the tie flag go out only with a finishing order. Entry i of points belongs to
    // entry i of order.
    if (!standings.empty()) {
        nlohmann::ordered_json order = nlohmann::ordered_json::array();
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (const Standing& standing : standings) {
            order.push_back(standing.id);
            points.push_back(standing.points);
        }
        json["verdict"] = {{"reason", reason}, {"order", order}, {"points", points}, {"tie", tie}};
    }
    if (calledOff) json["calledOff"] = true;
    if (!connectionLost.empty()) {
        json["connectionLost"] = connectionLost;
        json["result"] = resultShown;
    }
    return json.dump();
}

// The pointer leads into the players vector and must not be kept once that vector changes.
const LudoPlayerReport* LudoTableReport::Player(const std::string& id) const {
    for (const LudoPlayerReport& player : players) {
        if (player.id == id) return &player;
    }
    return nullptr;
}

// Empty until a table is assigned through the returned reference.
std::optional<LudoTableReport>& LudoTableReport::Last() {
    static std::optional<LudoTableReport> last;
    return last;
}

}  // namespace zt::ludo
