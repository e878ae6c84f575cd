#pragma once
// ScriptedRandom replays a fixed list of numbers, for tests that need known dice values or shuffles. Each call
// returns the next scripted number reduced modulo the requested bound, cycling through the list; an empty list
// always gives 0. The bounds asked for are recorded so a test can check how the source was used.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/random/IUniformRandom.h"

namespace zt {

class ScriptedRandom final : public IUniformRandom {
  public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<std::uint32_t> values) : values_(std::move(values)) {}

    [[nodiscard]] std::uint32_t Uniform(std::uint32_t upperBound) override;

    // Appends numbers to the end of the script.
    void Push(std::uint32_t value) { values_.push_back(value); }
    [[nodiscard]] const std::vector<std::uint32_t>& Bounds() const { return bounds_; }
    [[nodiscard]] std::size_t Calls() const { return bounds_.size(); }

  private:
    std::vector<std::uint32_t> values_;
    std::vector<std::uint32_t> bounds_;
    std::size_t next_ = 0;
};

}  // namespace zt
