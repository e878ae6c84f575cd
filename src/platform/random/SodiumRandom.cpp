#include "platform/random/SodiumRandom.h"

#include <sodium.h>

#include "platform/log/Log.h"

namespace zt {
namespace {

void InitialiseSodiumOnce() {
    static const bool ready = [] {
        if (sodium_init() < 0) {
            // randombytes_uniform still works without sodium_init on Linux (it falls back to getrandom), but say so.
            Log::Error("SodiumRandom: sodium_init failed");
            return false;
        }
        return true;
    }();
    (void)ready;
}

}  // namespace

SodiumRandom::SodiumRandom() {
    InitialiseSodiumOnce();
}

std::uint32_t SodiumRandom::Uniform(std::uint32_t upperBound) {
    if (upperBound < 2) return 0;
    return randombytes_uniform(upperBound);
}

}  // namespace zt
