#pragma once
// JsonArrayWriter builds a JSON array, entries in the order they are added, with the same escaping and number
// forms as JsonObjectWriter (e.g. the argument list of a socket event, or a list member of a model).
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zt {

class JsonArrayWriter {
  public:
    JsonArrayWriter& Add(std::string_view text);
    JsonArrayWriter& Add(const char* text) { return Add(std::string_view(text)); }
    JsonArrayWriter& Add(double value);
    JsonArrayWriter& Add(bool value);
    template <std::integral I>
    requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>) JsonArrayWriter& Add(I value) {
        if constexpr (std::is_signed_v<I>)
            return AddInteger(static_cast<std::int64_t>(value));
        else
            return AddUnsigned(static_cast<std::uint64_t>(value));
    }
    JsonArrayWriter& AddNull();
    // `json` must already be valid JSON text.
    JsonArrayWriter& AddRaw(std::string_view json);

    [[nodiscard]] bool Empty() const { return body_.empty(); }
    // The array, "[]" when nothing was added.
    [[nodiscard]] std::string Str() const;

  private:
    JsonArrayWriter& AddInteger(std::int64_t value);
    JsonArrayWriter& AddUnsigned(std::uint64_t value);
    void Separator();

    std::string body_;
};

}  // namespace zt
