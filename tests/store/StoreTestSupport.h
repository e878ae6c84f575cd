/*
 * Gives store tests a gtest fixture. SetUp makes the folder and points the log sink at lines_, a
 * test works in the folder and reads the log through the helpers, and TearDown undoes both. A
 * derived fixture that overrides SetUp or TearDown has to call these versions itself.
 */
#pragma once
// A fresh temporary data folder per test, and a capture of every log line written meanwhile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace zt::test {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zt-store-XXXXXX").string();
        // mkdtemp writes the real name over the six X in place, so pattern must be writable and is
        // copied to folder_ only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        Log::SetSink([this](LogLevel level, const std::string& line) { lines_.push_back({level, line}); });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture is destroyed.
        Log::SetSink({});
        std::error_code ec;
        // With an error_code, a failed removal neither throws nor fails the test.
        std::filesystem::remove_all(folder_, ec);
    }

    [[nodiscard]] int WarningCount() const {
        int count = 0;
        for (const auto& line : lines_) count += line.level == LogLevel::Warning;
        return count;
    }
    [[nodiscard]] std::string AllLogText() const {
        std::string text;
        for (const auto& line : lines_) text += line.text + "\n";
        return text;
    }

    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::filesystem::path folder_;
    std::vector<Line> lines_;
};

}  // namespace zt::test
