#pragma once
// A contest-list answer as the server writes it, with `tables` entries of varied modes, fees and games: read by the
// model tests and timed by the JSON benchmark.
#include <string>

namespace zt::test {

inline std::string ContestTableAnswer(int tables) {
    std::string body = R"({"success":true,"message":"All Tables","data":[)";
    for (int i = 0; i < tables; ++i) {
        if (i > 0) body += ",";
        bool ludo = i % 3 != 2;
        body += R"({"_id":"65a1)" + std::to_string(100000 + i) + R"(","bet":)" + std::to_string(10 * (i % 7 + 1)) +
                R"(,"totalBet":)" + std::to_string(20 * (i % 7 + 1)) + R"(,"rake":2.5,"rakePercentage":12.5,)" +
                R"("wonCoin":)" + std::to_string(17.5 * (i % 7 + 1)) + R"(,"isActive":)" +
                (i % 5 == 4 ? "false" : "true") + R"(,"gameMode":")" + (ludo ? "Classic" : "Points") +
                R"(","gameType":")" + (i % 2 ? "4 Player" : "2 Player") + R"(","game":")" + (ludo ? "Ludo" : "Rummy") +
                R"(","pointValue":)" + (ludo ? "0" : "0.25") +
                R"(,"createdAt":"2024-01-31T18:30:00.000Z","updatedAt":"2024-02-01T10:00:00.000Z","__v":0})";
    }
    return body + "]}";
}

}  // namespace zt::test
