/*
 * Compares dotted versions, masks phone numbers, and rounds and formats amounts, keeping no state
 * between calls. A version check parses both texts first and answers false if either fails. A
 * double with decimals is rounded half to even before it is printed, so printf only lays out a
 * value already rounded. Non-finite numbers count as 0.
 */
#include "core/Extentions.h"

#include <sodium.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zt {

std::optional<std::vector<int>> Extentions::ParseVersion(std::string_view version) {
    std::vector<int> parts;
    size_t at = 0;
    if (version.empty()) return std::nullopt;
    while (true) {
        size_t dot = version.find('.', at);
        std::string_view part = version.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        // An empty part covers a leading, doubled or trailing dot ("1..2", "1."). Six digits at
        // most keeps the value far inside int.
        if (part.empty() || part.size() > 6) return std::nullopt;
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use, so the end check is what rejects
        // "2a"; it also accepts a minus, hence the test for negatives.
        if (ec != std::errc{} || end != part.data() + part.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        at = dot + 1;
        // A dot after the fourth number means a fifth part follows, so "1.2.3.4.5" is refused
        // here.
        if (parts.size() >= 4) return std::nullopt;
    }
    // A version has two to four numbers (major.minor[.build[.revision]]).
    if (parts.size() < 2) return std::nullopt;
    return parts;
}

bool Extentions::CheckNewVersion(std::string_view appVersion, std::string_view cloudVersion) {
    auto app = ParseVersion(appVersion);
    auto cloud = ParseVersion(cloudVersion);
    if (!app || !cloud) return false;
    size_t n = std::max(app->size(), cloud->size());
    for (size_t i = 0; i < n; ++i) {
        // A missing part counts lower than any number: 1.2 is older than 1.2.0.
        int a = i < app->size() ? (*app)[i] : -1;
        int c = i < cloud->size() ? (*cloud)[i] : -1;
        // The first differing part decides: for "1.2" against "1.10" the 1s match, then 2 < 10
        // gives true. Equal versions fall through to false.
        if (a != c) return a < c;
    }
    return false;
}

std::string Extentions::MaskMobile(const std::string& mobileNumber) {
    size_t length = mobileNumber.size();
    if (length < 4) return mobileNumber;
    std::string head = mobileNumber.substr(0, 2);
    std::string tail = mobileNumber.substr(length - 2);
    std::string changed = mobileNumber;
    if (length > 4) {
        if (sodium_init() < 0) return head + std::string(length - 4, 'X') + tail;
        // The masked run starts at a random index from 2 to length - 3. With ten digits and a
        // start of 3, 9876543210 becomes 987XXXX210. The first and last two digits come from the
        // unmasked text, so a run that reaches the tail leaves it unchanged.
        size_t a = 2 + randombytes_uniform(static_cast<uint32_t>(length - 4));
        for (size_t i = a; i < a + 4 && i < length; ++i) changed[i] = 'X';
    }
    return head + changed.substr(2, length - 4) + tail;
}

std::string Extentions::ToTwoDecimalString(double value, bool forced) {
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    // Unforced whole amounts drop their decimals: 12 gives "12", while 12.5 gives "12.50" and a
    // forced 12 gives "12.00".
    if (!forced && value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", ToTwoDecimals(value));
    }
    return buffer;
}

std::string Extentions::ToTwoDecimalString(int value) {
    return std::to_string(value) + ".00";
}

double Extentions::ToTwoDecimals(double value) {
    if (!std::isfinite(value)) return 0;
    // Scale, then round half to even, on the decimal value the user sees (12.345 -> 12.34, 12.355 -> 12.36).
    double scaled = value * 100.0;
    double nearest = std::nearbyint(scaled);
    // Treat values within rounding noise of a half as exact halves.
    double fraction = scaled - std::floor(scaled);
    // Products such as 12.345 * 100 may land just beside the half, where nearbyint would see no
    // tie. Choosing the even one of floor and floor + 1 also works below zero: -0.025 scales to
    // -2.5, its floor -3 is odd, so the result is -0.02.
    if (std::fabs(fraction - 0.5) < 1e-9) {
        double down = std::floor(scaled);
        nearest = std::fmod(down, 2.0) == 0 ? down : down + 1;
    }
    return nearest / 100.0;
}

int Extentions::ToInt(double value) {
    if (!std::isfinite(value)) return 0;
    double rounded = std::nearbyint(value);  // the default rounding mode sends halves to the even integer
    // Clamp before the cast, because converting an out-of-range double to int is undefined
    // behaviour.
    if (rounded > 2147483647.0) return 2147483647;
    if (rounded < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(rounded);
}

}  // namespace zt
