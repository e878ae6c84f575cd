/*
 * Computes each delay from the attempts counted since the last reset, then shifts it at random and
 * applies the ceiling.
 */
#include "platform/net/socketio/ReconnectBackoff.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace zt::socketio {

// max_ is computed from first_, which must stay declared before it; a ceiling below the first
// delay is raised to it.
ReconnectBackoff::ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds max, double randomization,
                                   Random random)
    : first_(std::max(first, std::chrono::milliseconds{0})),
      max_(std::max(max, first_)),
      randomization_(std::clamp(randomization, 0.0, 1.0)),
      random_(std::move(random)) {
    if (!random_) {
        random_ = [engine = std::minstd_rand(std::random_device{}())]() mutable {
            return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
        };
    }
}

std::chrono::milliseconds ReconnectBackoff::Next() {
    // Doubling stops mattering once past the ceiling; capping the exponent keeps the arithmetic finite.
    double ms = static_cast<double>(first_.count()) * std::pow(2.0, std::min(attempts_, 30));
    ++attempts_;
    if (randomization_ > 0) {
        double r = random_();
        double deviation = std::floor(r * randomization_ * ms);
        // The first decimal digit of r picks the direction. With first_ 1000, two earlier
        // attempts, factor 0.5 and r 0.75, 4000 deviates by 1500, and the odd 7 adds it: 5500.
        ms = (static_cast<int>(std::floor(r * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    // Applied after the deviation, so a ceiling of 5000 cuts that 5500 to 5000.
    ms = std::min(ms, static_cast<double>(max_.count()));
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::max(ms, 0.0)));
}

}  // namespace zt::socketio
