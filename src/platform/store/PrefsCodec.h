#pragma once
// PrefsCodec turns a preference map into text and back. The text is line based and survives any key or value:
//
//   zentaro-prefs 1
//   <key>=<value>        one line per entry, sorted by key
//   end
//
// In keys and values a backslash is written "\\", an "=" is written "\=", and every control byte (and DEL) is
// written "\xHH", so each entry stays on one line and the first bare "=" splits it. The closing "end" line shows
// that the file was not cut short. Stateless.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class PrefsCodec {
  public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    [[nodiscard]] static std::string Encode(const Entries& entries);
    // Nothing when the text is not a whole, well-formed preference text (wrong header, bad escape, missing "end").
    [[nodiscard]] static std::optional<Entries> Decode(std::string_view text);
};

}  // namespace zt
