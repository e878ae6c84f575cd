/*
 * Writes a finished game's table as one line of JSON, with the keys in the order they are added,
 * and holds the process-wide slot for the last report.
 */
#include "ludo/LudoTableReport.h"

#include <nlohmann/json.hpp>

namespace zt::ludo {

std::string LudoTableReport::ToJson(const std::vector<std::string>& winnersShown) const {
    nlohmann::ordered_json json;
    json["matchId"] = matchId;
    json["mode"] = mode;
    // Starting from an empty object makes a table without players write {} and not null.
    nlohmann::ordered_json players = nlohmann::ordered_json::object();
    for (const LudoPlayerReport& player : this->players) {
        players[player.id] = {
            {"tokens", player.tokens}, {"points", player.points}, {"moves", player.moves}, {"misses", player.misses}};
    }
    json["players"] = players;
    json["winners"] = winnersShown;
    nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
    for (const Outage& outage : outages) gaps.push_back({{"down", outage.down}, {"catchUp", outage.catchUp}});
    json["outages"] = gaps;
    if (!connectionLost.empty()) {
        json["connectionLost"] = connectionLost;
        json["result"] = resultShown;
    }
    return json.dump();
}

std::optional<LudoTableReport>& LudoTableReport::Last() {
    // Empty until a report is stored; callers get the slot itself, so assigning to it replaces the
    // report.
    static std::optional<LudoTableReport> last;
    return last;
}

}  // namespace zt::ludo
