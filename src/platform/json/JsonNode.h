#pragma once
// JsonNode is a read-only view of one value inside a parsed JsonDocument: what kind it is, its scalar value, its
// entries. It is a pointer and an index, cheap to copy, valid while its document lives. A default JsonNode is
// "absent" (a key that was not there). Used by the model reader; main thread or any one thread at a time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt::json {

namespace detail {
struct JsonTree;
}

enum class JsonKind { Absent, Null, Bool, Integer, Float, String, Array, Object };

// "integer", "string", ... for messages.
[[nodiscard]] std::string_view KindName(JsonKind kind);

class JsonNode {
  public:
    JsonNode() = default;
    JsonNode(const detail::JsonTree* tree, std::uint32_t index) : tree_(tree), index_(index) {}

    [[nodiscard]] JsonKind Kind() const;
    [[nodiscard]] bool IsAbsent() const { return tree_ == nullptr; }
    [[nodiscard]] bool IsNull() const { return Kind() == JsonKind::Null; }

    // Scalars. Each yields nothing when the value is of another kind or does not fit.
    [[nodiscard]] std::optional<bool> AsBool() const;
    // An integer, or a number with no fraction (3.0, 3e2), inside the 32-bit range.
    [[nodiscard]] std::optional<int> AsInt32() const;
    // Any number; a huge integer is rounded to the nearest double.
    [[nodiscard]] std::optional<double> AsDouble() const;
    // The text of a string value.
    [[nodiscard]] std::optional<std::string_view> AsString() const;
    // A string's text, or a number or bool as written in JSON (5, 12.50, true); nothing for null and containers.
    [[nodiscard]] std::optional<std::string> AsText() const;

    // Arrays and objects: number of entries (0 for anything else), an entry, an object member's key.
    [[nodiscard]] std::size_t Size() const;
    [[nodiscard]] JsonNode At(std::size_t i) const;
    [[nodiscard]] std::string_view KeyAt(std::size_t i) const;

    // The member for `key` by the reading rules for a lone member: every key equal to it ignoring ASCII case
    // matches, and the last one in the document wins. Absent when none matches or this is not an object.
    [[nodiscard]] JsonNode Member(std::string_view key) const;

    // The value as compact JSON text.
    [[nodiscard]] std::string Dump() const;

  private:
    const detail::JsonTree* tree_ = nullptr;
    std::uint32_t index_ = 0;
};

// ASCII case-insensitive equality, the comparison the reading rules use for keys.
[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zt::json
