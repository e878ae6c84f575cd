// ReadJson and WriteJson for the rummy models.
#include "core/models/Models.h"
#include "platform/json/JsonReadImpl.h"
#include "platform/json/JsonWriteImpl.h"

// Explicitly instantiates both templates for one model, so their bodies are compiled in this
// translation unit. The variadic parameter keeps a type whose template arguments contain commas in
// one piece.
#define ZT_JSON_MODEL(...)                                                           \
    template std::optional<__VA_ARGS__> zt::ReadJson<__VA_ARGS__>(std::string_view); \
    template std::string zt::WriteJson<__VA_ARGS__>(const __VA_ARGS__&);

ZT_JSON_MODEL(zt::Images)
ZT_JSON_MODEL(zt::CardData)
ZT_JSON_MODEL(zt::CardDropped)
ZT_JSON_MODEL(zt::PlayersData)
ZT_JSON_MODEL(zt::PlayerCardsReponce)
ZT_JSON_MODEL(zt::FetchedCardData)
ZT_JSON_MODEL(zt::PileShuffled)
ZT_JSON_MODEL(zt::GameEndedData)
ZT_JSON_MODEL(zt::RoundEndedData)
