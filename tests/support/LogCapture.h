#pragma once
// LogCapture collects every line the code under test logs while it lives (it installs itself as the log's sink and
// restores the default when it goes), so a test can check what was said, at which level, and that nothing was
// said. One at a time; main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace zt::test {

class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        Log::SetSink([this](LogLevel level, const std::string& text) { lines.push_back({level, text}); });
    }
    ~LogCapture() { Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] int Count(LogLevel level) const {
        int count = 0;
        for (const Line& line : lines) count += line.level == level;
        return count;
    }
    [[nodiscard]] int Errors() const { return Count(LogLevel::Error); }
    [[nodiscard]] int Warnings() const { return Count(LogLevel::Warning); }

    // The lines of one level, in order.
    [[nodiscard]] std::vector<std::string> Texts(LogLevel level) const {
        std::vector<std::string> texts;
        for (const Line& line : lines) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }
    // Every line (or those of one level), each followed by a newline: for failure messages and substring checks.
    [[nodiscard]] std::string Text() const {
        std::string all;
        for (const Line& line : lines) all += line.text + "\n";
        return all;
    }
    [[nodiscard]] std::string Text(LogLevel level) const {
        std::string all;
        for (const Line& line : lines) {
            if (line.level == level) all += line.text + "\n";
        }
        return all;
    }
    [[nodiscard]] std::string ErrorText() const { return Text(LogLevel::Error); }
    // Whether some line holds `part`.
    [[nodiscard]] bool Contains(std::string_view part) const {
        for (const Line& line : lines) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() { lines.clear(); }

    std::vector<Line> lines;
};

}  // namespace zt::test
