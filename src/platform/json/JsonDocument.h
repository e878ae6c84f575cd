#pragma once
// JsonDocument owns one parsed JSON text. Parsing is strict (one value, nothing after it, valid UTF-8, no
// comments), never throws, and refuses nesting deeper than kMaxDepth so hostile bodies cannot exhaust the stack of
// anyone who walks the result. Owned by whoever parsed it; one thread at a time.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonNode.h"

namespace zt::json {

class JsonDocument {
  public:
    static constexpr std::size_t kMaxDepth = 64;

    // The document, or nothing with the reason in `error` (position and cause; never the body itself).
    [[nodiscard]] static std::optional<JsonDocument> Parse(std::string_view body, std::string& error);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    [[nodiscard]] JsonNode Root() const;

  private:
    explicit JsonDocument(std::unique_ptr<detail::JsonTree> tree);

    std::unique_ptr<detail::JsonTree> tree_;
};

}  // namespace zt::json
