#pragma once
// Reading JSON texts: whole bodies into models, and single members out of arbitrary payloads. Light on purpose:
// no JSON library behind it, so any module may include it.
//
// The reading rules, for every model:
// - A key fills the member of the same name; when no member has exactly that name, the member whose name equals it
//   ignoring case. Keys that fill no member are ignored. When several keys fill one member, the last one wins.
// - An absent key leaves its member at the default: absent text, list, object, date-time or any; 0; false.
// - null leaves text, list, object, date-time, any and optional-number members absent; null for a plain number or
//   bool member makes the whole body unparsable.
// - Conversions and what a wrong kind does: see JsonScalarRead.h (a string for a number is unparsable, 3.0 fills an
//   integer but 3.5 does not, 32-bit overflow is unparsable, a number or bool fills text as written).
// - Any failure (not JSON, invalid UTF-8, nesting deeper than 64, root of the wrong kind, a member that does not
//   convert) yields no result, with one error line in the log naming the type and the key; never a half-filled
//   model, never an exception.
#include <optional>
#include <string>
#include <string_view>

namespace zt {

// The model read from `body`, or nothing. Instantiated for every model and envelope in zt_models.
template <class T>
[[nodiscard]] std::optional<T> ReadJson(std::string_view body);

// One member of the JSON object `json`, found by the same key rules (case-insensitive, last one wins). Nothing
// when the text is not a JSON object (logged), when the key is absent or null, or the value has another kind.
// GetStringMember takes a number or bool as written ("6" for 6); GetIntMember takes 32-bit integers, and strings
// holding one ("6"), since socket payloads are often maps of strings. GetRawMember gives any value as compact JSON
// text (null included), ready for ReadJson.
[[nodiscard]] std::optional<std::string> GetStringMember(std::string_view json, std::string_view key);
[[nodiscard]] std::optional<int> GetIntMember(std::string_view json, std::string_view key);
[[nodiscard]] std::optional<std::string> GetRawMember(std::string_view json, std::string_view key);

}  // namespace zt
