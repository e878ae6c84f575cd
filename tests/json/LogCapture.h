/*
 * Routes log lines into a list while an object lives, so that tests can count the errors or quote
 * them in a failure message.
 */
#pragma once
// Captures what the code under test logs, for the life of the object.
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace zt::test {

class LogCapture {
  public:
    LogCapture() {
        // The sink holds this, so the object must not be copied or moved while installed; the
        // destructor unhooks it.
        Log::SetSink([this](LogLevel level, const std::string& line) { lines.push_back({level, line}); });
    }
    ~LogCapture() { Log::SetSink(nullptr); }

    [[nodiscard]] std::string ErrorText() const {
        std::string all;
        for (const auto& [level, line] : lines) {
            if (level == LogLevel::Error) all += line + "\n";
        }
        return all;
    }
    [[nodiscard]] int Errors() const {
        int count = 0;
        for (const auto& entry : lines) count += entry.first == LogLevel::Error;
        return count;
    }

    std::vector<std::pair<LogLevel, std::string>> lines;
};

}  // namespace zt::test
