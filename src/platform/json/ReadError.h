#pragma once
// ReadError records why reading a model failed and where: the first failure wins, and each enclosing level adds its
// key or list index on the way out ("data[3].bet: expected integer, got string"). It never holds a value from the
// body, only keys and kinds, so it is safe to log whatever the body carried. Local to one read.
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/json/JsonNode.h"

namespace zt::json {

class ReadError {
  public:
    [[nodiscard]] bool Failed() const { return failed_; }

    // Records a failure; returns false so readers can `return error.Fail(...)`.
    bool Fail(std::string what);
    bool Expected(std::string_view wanted, JsonKind got);

    void AddKey(std::string_view key);
    void AddIndex(std::size_t index);

    // The path from the body's root to the failing value, empty for the root itself.
    [[nodiscard]] std::string Where() const;
    [[nodiscard]] const std::string& What() const { return what_; }

  private:
    bool failed_ = false;
    std::string what_;
    std::vector<std::string> path_;  // innermost first
};

// Logs one error line naming the model type, the place and the cause.
void LogReadFailure(const std::type_info& type, std::string_view where, std::string_view what);

}  // namespace zt::json
