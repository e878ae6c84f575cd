/*
 * Mixes a fixed set of mono voices into interleaved stereo 16-bit output. A voice is busy exactly
 * while its samples are set: Play fills the slot, and Stop, or Mix on reaching the end, resets it
 * for reuse. Mix also advances the positions and frame limits from which FramesUntilSilent works
 * out how much sound remains.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace zt {

void Mixer::Play(int voice, Samples samples, float volume, bool loop, int64_t frames) {
    if (voice < 0 || voice >= kVoices) return;
    Voice& v = voices_[voice];
    // Reset before the checks, so an empty clip or zero frames still ends what the voice was
    // playing.
    v = Voice{};
    if (!samples || samples->empty() || frames == 0) return;
    v.samples = std::move(samples);
    v.loop = loop;
    // Any negative count becomes -1, meaning no limit.
    v.framesLeft = frames < 0 ? -1 : frames;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
}

int Mixer::PlayOneShot(Samples samples, float volume) {
    // Searches only above the effect player, so a one-shot never cuts off another sound; with
    // every slot busy it is dropped.
    for (int voice = kEffectPlayer + 1; voice < kVoices; ++voice) {
        if (voices_[voice].samples) continue;
        Play(voice, std::move(samples), volume, false);
        return voice;
    }
    return -1;
}

void Mixer::Stop(int voice) {
    if (voice >= 0 && voice < kVoices) voices_[voice] = Voice{};
}

void Mixer::StopAll() {
    for (Voice& v : voices_) v = Voice{};
}

bool Mixer::Playing(int voice) const {
    return voice >= 0 && voice < kVoices && voices_[voice].samples != nullptr;
}

bool Mixer::Silent() const {
    return std::none_of(std::begin(voices_), std::end(voices_), [](const Voice& v) { return v.samples != nullptr; });
}

std::optional<int64_t> Mixer::FramesUntilSilent() const {
    int64_t longest = 0;
    for (const Voice& v : voices_) {
        if (!v.samples) continue;
        int64_t toEnd = v.loop ? -1 : static_cast<int64_t>(v.samples->size() - v.position);
        // A looping 100-frame clip limited to 250 frames gives 250; unlooped, it gives 100.
        if (v.framesLeft >= 0) toEnd = toEnd < 0 ? v.framesLeft : std::min(toEnd, v.framesLeft);
        if (toEnd < 0) return std::nullopt;
        longest = std::max(longest, toEnd);
    }
    return longest;
}

void Mixer::Mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    sum_.assign(static_cast<size_t>(frames), 0);
    for (int index = 0; index < kVoices; ++index) {
        Voice& v = voices_[index];
        if (!v.samples) continue;
        const std::vector<int16_t>& clip = *v.samples;
        // Volumes in 1/65536 steps: the sum stays in integers and one clip at full volume is copied exactly.
        const int32_t gain = Muted(index) ? 0 : static_cast<int32_t>(std::lround(v.volume * 65536.0f));
        int done = 0;
        while (done < frames && v.samples) {
            // A run ends at the nearest of buffer end, clip end and limit: a looping 100-frame
            // clip fills 256 frames as 100, 100, 56.
            int64_t run = std::min<int64_t>(frames - done, static_cast<int64_t>(clip.size() - v.position));
            if (v.framesLeft >= 0) run = std::min(run, v.framesLeft);
            // A muted voice adds nothing but still advances, so its limit expires on time.
            if (gain != 0) {
                for (int64_t i = 0; i < run; ++i)
                    sum_[static_cast<size_t>(done + i)] += static_cast<int32_t>(
                        (static_cast<int64_t>(clip[v.position + static_cast<size_t>(i)]) * gain) >> 16);
            }
            done += static_cast<int>(run);
            v.position += static_cast<size_t>(run);
            if (v.framesLeft >= 0) v.framesLeft -= run;
            if (v.framesLeft == 0) {
                v = Voice{};
            } else if (v.position >= clip.size()) {
                if (v.loop)
                    v.position = 0;
                else
                    v = Voice{};
            }
        }
    }
    for (int i = 0; i < frames; ++i) {
        // Clamped after summing, so 30000 + 10000 gives 32767 instead of wrapping.
        auto sample = static_cast<int16_t>(std::clamp<int32_t>(sum_[static_cast<size_t>(i)], -32768, 32767));
        out[2 * i] = sample;
        out[2 * i + 1] = sample;
    }
}

}  // namespace zt
