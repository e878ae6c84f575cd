#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zt {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct ClipSpec {
    std::string_view name;
    double seconds;
};

// Music loops are whole bars (16 beats) so they repeat without a seam.
constexpr ClipSpec kClips[] = {
    {"MainMenu", 16 * 0.6}, {"BG", 16 * 0.5},    {"Dice_Roll", 0.5}, {"Jump", 0.14},  {"Bite", 0.32},
    {"Extra_Roll", 0.62},   {"Beep", 0.2},       {"Warning", 0.4},   {"Click", 0.05}, {"Card_Pick", 0.12},
    {"Card_Drop", 0.1},     {"Card_Flip", 0.09}, {"Medal", 0.9},
};

// A small deterministic noise source (xorshift), so every start makes the same clip.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ / 4294967295.0) * 2 - 1;
    }

  private:
    uint32_t state_;
};

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Triangle(double phase) {
    double t = phase - std::floor(phase);
    return 4 * std::fabs(t - 0.5) - 1;
}

// Mixes samples into a float buffer; writing past the end wraps to the start (music loops) or is dropped.
class Buffer {
  public:
    Buffer(double seconds, int rate, bool wrap)
        : rate_(rate), wrap_(wrap), data_(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}
    [[nodiscard]] int Rate() const { return rate_; }
    [[nodiscard]] size_t Size() const { return data_.size(); }
    void Add(long index, double value) {
        if (data_.empty()) return;
        if (wrap_) {
            long n = static_cast<long>(data_.size());
            index = ((index % n) + n) % n;
        } else if (index < 0 || index >= static_cast<long>(data_.size())) {
            return;
        }
        data_[static_cast<size_t>(index)] += value;
    }
    // A note of `seconds` at `start` seconds: `wave(phase, t)` shaped by an attack and an exponential decay.
    template <class Wave>
    void Note(double start, double seconds, double hz, double gain, double attack, double decay, Wave wave) {
        long first = std::lround(start * rate_);
        long count = std::lround(seconds * rate_);
        double fall = std::exp(-1.0 / (decay * rate_)), level = 1.0;  // exp(-t / decay), one step per sample
        for (long i = 0; i < count; ++i, level *= fall) {
            double t = static_cast<double>(i) / rate_;
            double env = std::min(1.0, t / std::max(attack, 1e-4)) * level;
            double release = std::min(1.0, (seconds - t) / 0.01);  // no click at the end
            Add(first + i, wave(hz * t, t) * env * release * gain);
        }
    }
    AudioClip ToClip(std::string_view name) const {
        AudioClip clip;
        clip.name = std::string(name);
        clip.sampleRate = rate_;
        clip.samples.resize(data_.size());
        double peak = 0;
        for (double v : data_) peak = std::max(peak, std::fabs(v));
        double scale = peak > 0.9 ? 0.9 / peak : 1.0;
        for (size_t i = 0; i < data_.size(); ++i)
            clip.samples[i] = static_cast<int16_t>(std::lround(std::clamp(data_[i] * scale, -1.0, 1.0) * 32000));
        return clip;
    }

  private:
    int rate_;
    bool wrap_;
    std::vector<double> data_;
};

auto Sine = [](double phase, double) { return std::sin(2 * kPi * phase); };
auto Soft = [](double phase, double) { return 0.7 * Triangle(phase) + 0.3 * std::sin(4 * kPi * phase); };
auto Bell = [](double phase, double t) {
    return std::sin(2 * kPi * phase) + 0.35 * std::sin(4 * kPi * phase) * std::exp(-t * 12);
};

void MainMenuMusic(Buffer& b) {
    // I - V - vi - IV in C, an unhurried arpeggio over a warm pad and a bass on each beat (100 beats a minute).
    constexpr double beat = 0.6;
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const int* chord = chords[bar];
        double start = bar * 4 * beat;
        for (int n = 0; n < 3; ++n) b.Note(start, 4 * beat, NoteHz(chord[n]), 0.06, 0.4, 3.0, Sine);
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex)
            b.Note(start + beatIndex * beat, beat, NoteHz(chord[0] - 12), 0.22, 0.01, 0.35, Sine);
        for (int step = 0; step < 8; ++step)
            b.Note(start + step * beat / 2, 0.9, NoteHz(chord[pattern[step]] + 12), 0.16, 0.005, 0.28, Soft);
    }
}

void TableMusic(Buffer& b, Noise& noise) {
    // A lighter, quicker loop for the table (120 beats a minute): plucked arpeggio, soft kick and hi-hat.
    constexpr double beat = 0.5;
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const int* chord = chords[bar];
        double start = bar * 4 * beat;
        for (int step = 0; step < 8; ++step) {
            int note = chord[step % 3] + (step >= 4 ? 12 : 0) + 12;
            b.Note(start + step * beat / 2, 0.5, NoteHz(note), 0.13, 0.003, 0.12, Soft);
        }
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
            double t0 = start + beatIndex * beat;
            // Kick: a falling sine.
            b.Note(t0, 0.18, 1, 0.35, 0.002, 0.06,
                   [](double, double t) { return std::sin(2 * kPi * (90 * t - 60 * t * t)); });
            b.Note(t0, beat, NoteHz(chord[0] - 12), 0.16, 0.01, 0.25, Sine);
            // Hi-hat on the off-beat: a short burst of bright noise.
            long first = std::lround((t0 + beat / 2) * b.Rate());
            double last = 0;
            for (long i = 0; i < std::lround(0.04 * b.Rate()); ++i) {
                double n = noise.Next();
                double bright = n - last;  // crude high-pass
                last = n;
                b.Add(first + i, bright * 0.05 * std::exp(-static_cast<double>(i) / (0.012 * b.Rate())));
            }
        }
    }
}

void DiceRoll(Buffer& b, Noise& noise) {
    // Dice tumbling: a run of clicks, each a short resonant noise burst, thinning and softening.
    const double times[] = {0.0, 0.045, 0.1, 0.14, 0.21, 0.27, 0.35, 0.42};
    int k = 0;
    for (double t0 : times) {
        double gain = 0.9 - k * 0.08;
        double hz = 1800 + 400 * (k % 3);
        long first = std::lround(t0 * b.Rate());
        for (long i = 0; i < std::lround(0.03 * b.Rate()); ++i) {
            double t = static_cast<double>(i) / b.Rate();
            double env = std::exp(-t / 0.006);
            b.Add(first + i, (0.6 * noise.Next() + 0.4 * std::sin(2 * kPi * hz * t)) * env * gain);
        }
        ++k;
    }
}

void Jump(Buffer& b) {
    // A quick upward blip.
    b.Note(0, 0.14, 1, 0.7, 0.004, 0.06, [](double, double t) { return std::sin(2 * kPi * (420 * t + 2200 * t * t)); });
}

void Bite(Buffer& b, Noise& noise) {
    // A falling growl with a crunch of noise: a token is sent home.
    b.Note(0, 0.32, 1, 0.55, 0.005, 0.12, [](double, double t) {
        double phase = 620 * t - 700 * t * t;
        return std::tanh(3 * std::sin(2 * kPi * phase));
    });
    long count = std::lround(0.12 * b.Rate());
    for (long i = 0; i < count; ++i)
        b.Add(i, noise.Next() * 0.35 * std::exp(-static_cast<double>(i) / (0.03 * b.Rate())));
}

void ExtraRoll(Buffer& b) {
    // A rising three-note chime: another turn.
    const int notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) b.Note(i * 0.12, 0.62 - i * 0.12, NoteHz(notes[i]), 0.45, 0.003, 0.18, Bell);
}

void Beep(Buffer& b) {
    b.Note(0, 0.2, 1000, 0.6, 0.005, 1.0, Sine);
}

void Warning(Buffer& b) {
    // Two tones, high then low: a turn is about to run out.
    auto square = [](double phase, double) { return std::tanh(4 * std::sin(2 * kPi * phase)) * 0.6; };
    b.Note(0, 0.19, 880, 0.55, 0.004, 1.0, square);
    b.Note(0.2, 0.19, 660, 0.55, 0.004, 1.0, square);
}

void Click(Buffer& b, Noise& noise) {
    // The interface's tap: a soft, short tick (a damped high sine with a breath of noise), quiet beside the table.
    long count = static_cast<long>(b.Size());
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / b.Rate();
        double env = std::min(1.0, t / 0.0015) * std::exp(-t / 0.008);
        b.Add(i, (0.8 * std::sin(2 * kPi * 1900 * t) + 0.2 * noise.Next()) * env * 0.45);
    }
}

// The card table's sounds: a card slid off a pile (a rising swish of filtered noise), laid down (a soft thud with a
// papery tick), turned over (two quick ticks) and the winner's medal (a bright arpeggio with a shimmer).
void CardSwish(Buffer& b, Noise& noise, double fromHz, double toHz) {
    long count = static_cast<long>(b.Size());
    double low = 0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / b.Rate();
        double progress = t / (static_cast<double>(count) / b.Rate());
        double cutoff = fromHz + (toHz - fromHz) * progress;
        double alpha = std::min(1.0, 2 * kPi * cutoff / b.Rate());
        low += alpha * (noise.Next() - low);
        double env = std::sin(kPi * std::min(1.0, progress)) * 0.5;
        b.Add(i, low * env);
    }
}

void CardDrop(Buffer& b, Noise& noise) {
    long count = static_cast<long>(b.Size());
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / b.Rate();
        double thud = std::sin(2 * kPi * 140 * t) * std::exp(-t / 0.025) * 0.45;
        double tick = noise.Next() * std::exp(-t / 0.006) * 0.25;
        b.Add(i, thud + tick);
    }
}

void CardFlip(Buffer& b, Noise& noise) {
    long count = static_cast<long>(b.Size());
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / b.Rate();
        double first = std::exp(-t / 0.004);
        double second = t > 0.045 ? std::exp(-(t - 0.045) / 0.004) : 0;
        b.Add(i, noise.Next() * (first + 0.8 * second) * 0.3);
    }
}

void Medal(Buffer& b) {
    const int notes[] = {72, 76, 79, 84};
    for (int n = 0; n < 4; ++n) {
        double start = n * 0.12;
        long first = std::lround(start * b.Rate());
        long length = static_cast<long>(b.Size()) - first;
        for (long i = 0; i < length; ++i) {
            double t = static_cast<double>(i) / b.Rate();
            double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.25);
            double hz = NoteHz(notes[n]);
            b.Add(first + i, (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(2 * kPi * 2 * hz * t)) * env * 0.18);
        }
    }
}

}  // namespace

const std::vector<std::string_view>& ClipSynth::MusicNames() {
    static const std::vector<std::string_view> names = {"MainMenu", "BG"};
    return names;
}

const std::vector<std::string_view>& ClipSynth::EffectNames() {
    static const std::vector<std::string_view> names = {"Dice_Roll", "Jump",      "Bite",  "Extra_Roll",
                                                        "Beep",      "Warning",   "Click", "Card_Pick",
                                                        "Card_Drop", "Card_Flip", "Medal"};
    return names;
}

double ClipSynth::LengthOf(std::string_view name) {
    for (const ClipSpec& spec : kClips)
        if (spec.name == name) return spec.seconds;
    return 0;
}

std::optional<AudioClip> ClipSynth::Make(std::string_view name, int sampleRate) {
    double seconds = LengthOf(name);
    if (seconds <= 0 || sampleRate < 8000 || sampleRate > 192000) return std::nullopt;
    bool music = std::find(MusicNames().begin(), MusicNames().end(), name) != MusicNames().end();
    Buffer buffer(seconds, sampleRate, music);
    Noise noise(0x5EED + static_cast<uint32_t>(name.size()));
    if (name == "MainMenu")
        MainMenuMusic(buffer);
    else if (name == "BG")
        TableMusic(buffer, noise);
    else if (name == "Dice_Roll")
        DiceRoll(buffer, noise);
    else if (name == "Jump")
        Jump(buffer);
    else if (name == "Bite")
        Bite(buffer, noise);
    else if (name == "Extra_Roll")
        ExtraRoll(buffer);
    else if (name == "Beep")
        Beep(buffer);
    else if (name == "Warning")
        Warning(buffer);
    else if (name == "Click")
        Click(buffer, noise);
    else if (name == "Card_Pick")
        CardSwish(buffer, noise, 800, 5000);
    else if (name == "Card_Drop")
        CardDrop(buffer, noise);
    else if (name == "Card_Flip")
        CardFlip(buffer, noise);
    else if (name == "Medal")
        Medal(buffer);
    return buffer.ToClip(name);
}

}  // namespace zt
