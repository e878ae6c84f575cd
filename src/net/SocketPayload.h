#pragma once
// SocketPayload reads and writes the one argument that every game-server event carries: a JSON object whose
// members are texts (numbers travel as decimal text), or JSON null when there is nothing to send. The three
// real-time connections use it to turn wire text into the maps their signals carry, and to drop payloads that do
// not have the shape a handler needs. Stateless; any thread.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

// A socket payload as the tables see it: member name to text.
using TextMap = std::map<std::string, std::string, std::less<>>;

class SocketPayload {
  public:
    // The object's members as texts: strings as they are, numbers and bools as written; null and nested values
    // are left out. JSON null reads as an empty map. Nothing for anything that is not an object or null.
    [[nodiscard]] static std::optional<TextMap> ReadTextMap(std::string_view json);
    // The member's text, or nothing when it is absent.
    [[nodiscard]] static std::optional<std::string> Text(const TextMap& map, std::string_view key);
    // The member as a 32-bit integer written in plain decimal ("6", "-1"), or nothing (absent, "6.5", "six", "").
    [[nodiscard]] static std::optional<int> Integer(const TextMap& map, std::string_view key);
    // The argument to emit: the map as an object of strings, or "null" without one.
    [[nodiscard]] static std::string Write(const std::optional<TextMap>& data);
    // The CONNECT packet's auth object: {"token":"..."}.
    [[nodiscard]] static std::string AuthJson(std::string_view token);
};

}  // namespace zt
