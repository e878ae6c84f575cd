#pragma once
// SodiumRandom draws from libsodium's randombytes_uniform (the operating system's random source, no modulo bias).
// One instance may be shared by every consumer; libsodium is initialised once, on the first construction.
#include "platform/random/IUniformRandom.h"

namespace zt {

class SodiumRandom final : public IUniformRandom {
  public:
    SodiumRandom();
    [[nodiscard]] std::uint32_t Uniform(std::uint32_t upperBound) override;
};

}  // namespace zt
