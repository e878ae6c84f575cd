#pragma once
// Value types shared by the JSON reader and writer that models use as members. Deliberately light: models include
// this header, so it must never pull in a JSON library.
#include <chrono>
#include <string>

namespace zt {

// A date-time read from an ISO 8601 text, as a UTC time point with millisecond resolution (what the server writes).
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// A member of no fixed shape, kept as its compact JSON text ("null", "[1,2]", "{\"a\":\"b\"}", "\"text\"").
// Nothing in the client interprets these; keeping the text lets a model be written back unchanged.
struct JsonAny {
    std::string text;

    friend bool operator==(const JsonAny&, const JsonAny&) = default;
};

}  // namespace zt
