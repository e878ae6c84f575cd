#pragma once
// Reading and writing the ISO 8601 date-times the server sends ("2024-01-31T18:30:00.000Z").
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonTypes.h"

namespace zt {

// Accepts "YYYY-MM-DD", optionally followed by "T" and "HH:MM", ":SS" and a fraction of any length (digits beyond
// milliseconds are dropped), then "Z", an offset "+HH:MM", "+HHMM" or "+HH" (or "-"), or nothing. A text without a
// zone is taken as UTC: the server only ever writes UTC, and guessing a device zone would shift every date.
// Anything else, including impossible dates such as 2023-02-29, yields nothing.
[[nodiscard]] std::optional<DateTime> ParseIsoDateTime(std::string_view text);

// Writes "YYYY-MM-DDTHH:MM:SS.mmmZ", the form the server writes and ParseIsoDateTime reads back exactly.
[[nodiscard]] std::string FormatIsoDateTime(DateTime time);

}  // namespace zt
