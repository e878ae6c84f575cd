/*
 * Records the requested bound, then replays the script modulo that bound; a bound below 2 still
 * uses up a number.
 */
#include "platform/random/ScriptedRandom.h"

namespace zt {

std::uint32_t ScriptedRandom::Uniform(std::uint32_t upperBound) {
    bounds_.push_back(upperBound);
    if (values_.empty() || upperBound < 2) {
        if (!values_.empty()) next_ = (next_ + 1) % values_.size();
        return 0;
    }
    const std::uint32_t value = values_[next_];
    next_ = (next_ + 1) % values_.size();
    return value % upperBound;
}

}  // namespace zt
