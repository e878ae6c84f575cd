/*
 * Pulls a single member out of a JSON text by parsing the whole text on each call. The three
 * getters share WithMember for parsing, lookup and logging, and differ only in the function that
 * converts the member found.
 */
#include "platform/json/JsonRead.h"

#include <charconv>

#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"

namespace zt {
namespace {

// Runs `pick` on the member `key` of the object `json`; nothing when the text is no object or the key is absent.
template <class Pick>
auto WithMember(std::string_view json, std::string_view key, Pick pick) -> decltype(pick(json::JsonNode{})) {
    // Parse reports bad text through `error`; the catch below is for exceptions such as
    // std::bad_alloc while strings are built.
    try {
        std::string error;
        auto document = json::JsonDocument::Parse(json, error);
        if (!document) {
            Log::Error("JSON payload unreadable while looking for '" + std::string(key) + "': " + error);
            return std::nullopt;
        }
        json::JsonNode root = document->Root();
        if (root.Kind() != json::JsonKind::Object) {
            Log::Error("JSON payload is not an object while looking for '" + std::string(key) + "'");
            return std::nullopt;
        }
        json::JsonNode member = root.Member(key);
        if (member.IsAbsent()) return std::nullopt;
        // The member points into `document`, which dies on return, so `pick` must return owned
        // values and never a view.
        return pick(member);
    } catch (const std::exception& e) {
        Log::Error("JSON payload unreadable while looking for '" + std::string(key) + "': " + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> GetStringMember(std::string_view json, std::string_view key) {
    return WithMember(json, key, [](json::JsonNode member) { return member.AsText(); });
}

std::optional<int> GetIntMember(std::string_view json, std::string_view key) {
    return WithMember(json, key, [](json::JsonNode member) -> std::optional<int> {
        // Numbers go first, so 6 and 6.0 both give 6; only then is a string tried.
        if (auto value = member.AsInt32()) return value;
        auto text = member.AsString();
        if (!text || text->empty()) return std::nullopt;
        int value = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The whole string must be the number: "6" gives 6, while "6 ", "6.0" and "+6" give
        // nothing.
        if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
        return value;
    });
}

std::optional<std::string> GetRawMember(std::string_view json, std::string_view key) {
    return WithMember(json, key, [](json::JsonNode member) -> std::optional<std::string> { return member.Dump(); });
}

}  // namespace zt
