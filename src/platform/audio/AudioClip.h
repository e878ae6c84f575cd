#pragma once
// AudioClip is a sound in memory: 16-bit signed mono samples at a sample rate, made at start-up by ClipSynth.
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    [[nodiscard]] double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace zt
