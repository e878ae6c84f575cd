// Time to read the two answers the client reads most: the contest list (200 tables) and the user profile.
// BM_Nlohmann* parse the same bodies into nlohmann::json only, as a yardstick for the cost of the reading rules.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "../../tests/platform/json/ContestTableAnswer.h"
#include "core/models/ContestTable.h"
#include "core/models/User.h"
#include "platform/json/JsonRead.h"

namespace {

using zt::test::ContestTableAnswer;

// The raw string keeps its line breaks and indentation. They are legal JSON whitespace, so both
// parsers skip them, but they still count in size() and so in the reported bytes per second.
const std::string kUserAnswer = R"({"success":true,"message":"User Profile","data":{
  "_id":"64f0c2a1b9e77c0012ab34cd","mobileNumber":"9876543210","username":"Ravi","status":"active","type":"user",
  "verified":1,"emailVerified":0,"kycVerified":"approved","mobileVerified":1,"refercode":null,"cashBonus":25,
  "totalBalance":1520.75,"winningBalance":1020.5,"depositBalance":500.25,"fcmToken":"","fcmDevice":{"os":"android"},
  "firsttime":false,"totalCoins":0,"profilePhotoIndex":3,"backdropIndex":1,"TwoPlayer_Win":12,"FourPlayer_Win":4,
  "createdAt":"2024-01-31T18:30:00.000Z","updatedAt":"2024-02-01T10:00:00.000Z","__v":0}})";

void BM_ReadContestTable200(benchmark::State& state) {
    // Built once before the loop, so the timing covers reading and not generating the text.
    const std::string body = ContestTableAnswer(200);
    for (auto _ : state) {
        auto table = zt::ReadJson<zt::ContestTable>(body);
        // A row count other than the 200 requested marks the run as an error, so a partial read
        // cannot pass as a fast one.
        if (!table || table->data->size() != 200) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table);
    }
    // The library divides this total by the elapsed time: 1,000 iterations over a 50,000-byte body
    // count as 50 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ReadContestTable200)->Unit(benchmark::kMicrosecond);

void BM_ReadUser(benchmark::State& state) {
    for (auto _ : state) {
        auto user = zt::ReadJson<zt::User>(kUserAnswer);
        // The result is tested before its data, since an empty result must not be dereferenced.
        if (!user || !user->data) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(user);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kUserAnswer.size()));
}
BENCHMARK(BM_ReadUser)->Unit(benchmark::kMicrosecond);

void BM_NlohmannParseContestTable200(benchmark::State& state) {
    const std::string body = ContestTableAnswer(200);
    // The parsed tree is a temporary, so each iteration also pays for freeing it. Malformed text
    // would throw here.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_NlohmannParseContestTable200)->Unit(benchmark::kMicrosecond);

void BM_NlohmannParseUser(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(kUserAnswer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kUserAnswer.size()));
}
BENCHMARK(BM_NlohmannParseUser)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main(), which runs the benchmarks registered above during static initialisation.
BENCHMARK_MAIN();
