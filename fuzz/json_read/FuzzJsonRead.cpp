// Feeds arbitrary bodies to the readers exactly as the client does with server answers and socket payloads: the
// first byte picks the model, the rest is the body. Whatever is read must hold its invariants: a raw member is one
// JSON value of its own, a date-time read back from its written form is the same instant, the parsed tree accepts
// what nlohmann accepts and writes back the same value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/models/Models.h"
#include "platform/json/IsoDateTime.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

namespace {

template <class T>
void Read(std::string_view body) {
    (void)zt::ReadJson<T>(body);
}

using Reader = void (*)(std::string_view);

// A spread of shapes: envelopes with lists and objects, dates, optional numbers, nested models.
constexpr Reader kReaders[] = {
    Read<zt::User>,
    Read<zt::ContestTable>,
    Read<zt::Match>,
    Read<zt::Wallet>,
    Read<zt::Transactions>,
    Read<zt::Banners>,
    Read<zt::UserProfile>,
    Read<zt::PaymentSettings>,
    Read<zt::CoinList>,
    Read<zt::PaymentAccounts>,
    Read<zt::PlayerCardsReponce>,
    Read<zt::ServerReachablity>,
    Read<zt::UserVerification>,
    Read<zt::PayPage2>,
    Read<zt::FetchedCardData>,
    Read<zt::SimpleBaseModel>,
    Read<zt::CardDropped>,
    Read<zt::PileShuffled>,
    Read<zt::LeaderboardData>,
    Read<zt::aadharOTP>,
    Read<zt::BaseModel<std::vector<zt::GameHistoryData>>>,
    Read<zt::Transaction>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        zt::Log::SetSink([](zt::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    kReaders[data[0] % std::size(kReaders)](body);

    // The parsed tree against nlohmann as the reference: the same texts are JSON (apart from the NUL bytes and the
    // nesting beyond 64 levels that the reader refuses on purpose), and the tree written back is the same value.
    std::string error;
    std::optional<zt::json::JsonDocument> document = zt::json::JsonDocument::Parse(body, error);
    bool reference = nlohmann::json::accept(body);
    bool refusedOnPurpose =
        error.find("NUL byte") != std::string::npos || error.find("nesting deeper") != std::string::npos;
    if (document.has_value() != reference && !(reference && refusedOnPurpose)) std::abort();
    if (document && nlohmann::json::parse(document->Root().Dump()) != nlohmann::json::parse(body)) std::abort();

    for (std::string_view key : {"value", "playerId", "data", "createdAt"}) {
        (void)zt::GetStringMember(body, key);
        (void)zt::GetIntMember(body, key);
        if (auto raw = zt::GetRawMember(body, key)) {
            if (nlohmann::json::parse(*raw, nullptr, false).is_discarded()) std::abort();
        }
    }
    if (auto time = zt::ParseIsoDateTime(body)) {
        auto again = zt::ParseIsoDateTime(zt::FormatIsoDateTime(*time));
        if (!again || zt::FormatIsoDateTime(*again) != zt::FormatIsoDateTime(*time)) std::abort();
    }
    return 0;
}
