// ReadJson and WriteJson for the lobby models.
#include "core/models/Models.h"
#include "platform/json/JsonReadImpl.h"
#include "platform/json/JsonWriteImpl.h"

// Explicitly instantiates both templates for one type, so their code is emitted here and users
// need only the declarations. The macro is variadic so that a type with commas in its template
// arguments stays in one piece.
#define ZT_JSON_MODEL(...)                                                           \
    template std::optional<__VA_ARGS__> zt::ReadJson<__VA_ARGS__>(std::string_view); \
    template std::string zt::WriteJson<__VA_ARGS__>(const __VA_ARGS__&);

// Payloads and envelopes are distinct types, so each has its own line.
ZT_JSON_MODEL(zt::TableData)
ZT_JSON_MODEL(zt::OnlinePlayerData)
ZT_JSON_MODEL(zt::MatchData)
ZT_JSON_MODEL(zt::BannerItem)
ZT_JSON_MODEL(zt::ServerReachablityData)
ZT_JSON_MODEL(zt::GameHistoryData)
ZT_JSON_MODEL(zt::ContestTable)
ZT_JSON_MODEL(zt::OnlinePlayers)
ZT_JSON_MODEL(zt::Match)
ZT_JSON_MODEL(zt::Banners)
ZT_JSON_MODEL(zt::ServerReachablity)
ZT_JSON_MODEL(zt::BaseModel<std::vector<zt::GameHistoryData>>)
