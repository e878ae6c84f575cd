#pragma once
// JsonObjectWriter builds the JSON object of a request body or socket payload, keys in the order they are added:
//   JsonObjectWriter w; w.Add("phone", text).Add("amount", 5); w.Str()  ->  {"phone":"...","amount":5}
// Strings get standard JSON escaping; numbers are written as the server expects (5 and 5.0 both as 5, 12.5 as
// 12.5). Keys are written as given: adding a key twice writes it twice. Owned by the code building the body.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zt {

class JsonObjectWriter {
  public:
    JsonObjectWriter& Add(std::string_view key, std::string_view text);
    JsonObjectWriter& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
    JsonObjectWriter& Add(std::string_view key, const std::string& text) { return Add(key, std::string_view(text)); }
    // Absent text is written as null.
    JsonObjectWriter& Add(std::string_view key, const std::optional<std::string>& text);
    JsonObjectWriter& Add(std::string_view key, double value);
    JsonObjectWriter& Add(std::string_view key, bool value);
    template <std::integral I>
    requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>) JsonObjectWriter& Add(std::string_view key,
                                                                                         I value) {
        if constexpr (std::is_signed_v<I>)
            return AddInteger(key, static_cast<std::int64_t>(value));
        else
            return AddUnsigned(key, static_cast<std::uint64_t>(value));
    }
    JsonObjectWriter& AddNull(std::string_view key);
    // `json` must already be valid JSON text (a nested object or array built by another writer).
    JsonObjectWriter& AddRaw(std::string_view key, std::string_view json);

    [[nodiscard]] bool Empty() const { return body_.empty(); }
    // The object, "{}" when nothing was added.
    [[nodiscard]] std::string Str() const;

    // A map of texts as a JSON object of strings, in the map's iteration order (socket payloads are such maps).
    template <class Map>
    [[nodiscard]] static std::string FromTextMap(const Map& map) {
        JsonObjectWriter writer;
        for (const auto& [key, value] : map) writer.Add(std::string_view(key), std::string_view(value));
        return writer.Str();
    }

  private:
    JsonObjectWriter& AddInteger(std::string_view key, std::int64_t value);
    JsonObjectWriter& AddUnsigned(std::string_view key, std::uint64_t value);
    void Key(std::string_view key);

    std::string body_;  // the members without the braces
};

}  // namespace zt
