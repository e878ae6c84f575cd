#pragma once
// IUniformRandom is the client's source of uniformly distributed integers: the Ludo dice draws and the Turbo drawer
// shuffle take one so that the shipped build uses the operating system's random source and tests script the values.
// Implementations are used from the main thread only.
#include <cstdint>

namespace zt {

class IUniformRandom {
  public:
    virtual ~IUniformRandom() = default;
    // A value in [0, upperBound), every value equally likely; 0 when upperBound is 0 or 1.
    [[nodiscard]] virtual std::uint32_t Uniform(std::uint32_t upperBound) = 0;
};

}  // namespace zt
