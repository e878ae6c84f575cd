/*
 * Converts between ISO 8601 text and a UTC time point. The parser moves one position through the
 * text with two small helpers, checks the date and time ranges, and subtracts the zone offset at
 * the end; a failed step yields nothing rather than a partial result. The formatter splits the
 * time into a day and a clock and prints both with fixed widths.
 */
#include "platform/json/IsoDateTime.h"

#include <cstdio>

namespace zt {
namespace {

// Reads exactly `count` decimal digits at `at`, advancing it.
bool ReadDigits(std::string_view text, size_t& at, size_t count, int& out) {
    // On failure neither the position nor the output has changed.
    if (at + count > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    out = value;
    return true;
}

// Leaves the position alone on a mismatch, so a caller may ignore the result to make a character
// optional.
bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

std::optional<DateTime> ParseIsoDateTime(std::string_view text) {
    using namespace std::chrono;
    size_t at = 0;
    int year = 0, month = 0, day = 0;
    if (!ReadDigits(text, at, 4, year) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, month) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, day)) {
        return std::nullopt;
    }
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    // Catches month 13, day 0 and 29 February in a common year before the date is turned into
    // days.
    if (!date.ok()) return std::nullopt;
    milliseconds timeOfDay{0};
    minutes offset{0};
    if (at < text.size()) {
        if (!Expect(text, at, 'T')) return std::nullopt;
        int hour = 0, minute = 0, second = 0;
        if (!ReadDigits(text, at, 2, hour) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, minute)) {
            return std::nullopt;
        }
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!ReadDigits(text, at, 2, second)) return std::nullopt;
            if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
                ++at;
                size_t digits = 0;
                int millis = 0;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    // Later digits are dropped, not rounded: .1239 gives 123. Stopping at three
                    // also keeps a long fraction from overflowing the int.
                    if (digits < 3) millis = millis * 10 + (text[at] - '0');
                    ++digits;
                    ++at;
                }
                if (digits == 0) return std::nullopt;
                // Scales a short fraction up to milliseconds: .5 becomes 500.
                for (size_t d = digits; d < 3; ++d) millis *= 10;
                timeOfDay += milliseconds{millis};
            }
        }
        // This also refuses 24:00 and a leap second written as 60.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        timeOfDay += hours{hour} + minutes{minute} + seconds{second};
        if (at < text.size()) {
            char zone = text[at++];
            if (zone == 'Z') {
                // UTC.
            } else if (zone == '+' || zone == '-') {
                int offsetHours = 0, offsetMinutes = 0;
                if (!ReadDigits(text, at, 2, offsetHours)) return std::nullopt;
                if (at < text.size()) {
                    // The result is ignored because the colon is optional; once it is there, two
                    // digits must follow.
                    Expect(text, at, ':');
                    if (!ReadDigits(text, at, 2, offsetMinutes)) return std::nullopt;
                }
                if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
                offset = hours{offsetHours} + minutes{offsetMinutes};
                // For -05:30 the offset is -330 minutes, and subtracting that below moves the time
                // later.
                if (zone == '-') offset = -offset;
            } else {
                return std::nullopt;
            }
        }
        if (at != text.size()) return std::nullopt;
    }
    // A local time of +05:30 is 5 h 30 min ahead of UTC, so UTC is the local time minus the offset.
    return DateTime{sys_days{date}} + timeOfDay - offset;
}

std::string FormatIsoDateTime(DateTime time) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps the clock part non-negative before 1970: one
    // millisecond before the epoch is 23:59:59.999 on 1969-12-31.
    sys_days day = floor<days>(time);
    year_month_day date{day};
    hh_mm_ss<milliseconds> clock{time - day};
    char buffer[40];
    // The parser reads exactly four year digits, so the round trip holds for years 0 to 9999.
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return buffer;
}

}  // namespace zt
