#pragma once
// ClipSynth makes the client's sounds from code at start-up, so the program ships no sound files: the two music
// loops ("MainMenu" for the lobby, "BG" for the Ludo table) and the table's effects ("Dice_Roll", "Jump", "Bite",
// "Extra_Roll", "Beep", "Warning") and the interface's "Click" for taps. Each clip is deterministic (its noise comes
// from a fixed seed). Pure functions.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zt {

class ClipSynth {
  public:
    static constexpr int kSampleRate = 44100;

    // The names of the music clips and of the effect clips, in a fixed order.
    static const std::vector<std::string_view>& MusicNames();
    static const std::vector<std::string_view>& EffectNames();
    // The clip of that name; nothing for a name that is not one of ours.
    static std::optional<AudioClip> Make(std::string_view name, int sampleRate = kSampleRate);
    // The intended length of a clip in seconds (0 for an unknown name).
    static double LengthOf(std::string_view name);
};

}  // namespace zt
