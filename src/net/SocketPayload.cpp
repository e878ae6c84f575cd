/*
 * Converts an event's JSON argument to a flat text map and back, and picks single members out of
 * that map. Input of the wrong shape comes back as an empty optional, which the caller must test
 * before using the value.
 */
#include "net/SocketPayload.h"

#include <charconv>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonObjectWriter.h"

namespace zt {

std::optional<TextMap> SocketPayload::ReadTextMap(std::string_view json) {
    std::string error;
    auto document = json::JsonDocument::Parse(json, error);
    // The parser's message in `error` goes no further; the caller learns only that there is no
    // map.
    if (!document) return std::nullopt;
    json::JsonNode root = document->Root();
    if (root.IsNull()) return TextMap{};
    if (root.Kind() != json::JsonKind::Object) return std::nullopt;
    TextMap map;
    for (std::size_t i = 0; i < root.Size(); ++i) {
        // AsText leaves out null and nested values; a repeated key keeps its last value.
        if (auto text = root.At(i).AsText()) map.insert_or_assign(std::string(root.KeyAt(i)), std::move(*text));
    }
    return map;
}

std::optional<std::string> SocketPayload::Text(const TextMap& map, std::string_view key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::optional<int> SocketPayload::Integer(const TextMap& map, std::string_view key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.empty()) return std::nullopt;
    const std::string& text = it->second;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // trailing text: "12x" yields 12 but ends one character early. A number too large for int,
    // such as "3000000000", sets `ec` instead.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string SocketPayload::Write(const std::optional<TextMap>& data) {
    if (!data) return "null";
    return JsonObjectWriter::FromTextMap(*data);
}

std::string SocketPayload::AuthJson(std::string_view token) {
    return JsonObjectWriter().Add("token", token).Str();
}

}  // namespace zt
