/*
 * Plays named clips by handing them to a mixer that an SDL device drains from its own thread. A
 * play call finds the clip, opens the device if it is closed, and starts a voice; Fill then pulls
 * the mixed sound in the callback. The mixer is shared between the two threads, so the calls that
 * touch it here go through Change. CloseIfIdle has to be called again and again by the owner, as
 * nothing in this code runs it on a timer. The mixer outlives the device, so mute settings carry
 * over from one opening to the next.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <cmath>
#include <utility>

#include "platform/log/Log.h"

namespace zt {
namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;  // 23 ms: a click still follows the tap

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(double idleSeconds) {
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(idleSeconds));
}

SdlAudioBackend::~SdlAudioBackend() {
    Close();
    // The subsystem is given back after Close, and not at all when its start failed or no sound
    // was ever asked for.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    if (device_) return true;
    if (missing_) return false;
    auto fail = [this](const std::string& what) {
        missing_ = true;
        Log::Warning("Audio: " + what + "; sound is off");
        return false;
    };
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio subsystem: ") + SDL_GetError());
        subsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes, so the mixer always writes this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return fail(std::string("no audio device: ") + SDL_GetError());
    // A fresh device starts its idle count from nothing, not from the silence before it was
    // opened.
    silentSince_.reset();
    // SDL opens a device paused; without this call the callback would not run.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the audio thread to end
    device_ = 0;
    silentSince_.reset();
}

// A stereo frame of 16-bit samples takes 4 bytes, so a 4096-byte buffer asks the mixer for 1024
// frames.
void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    // SDL holds the device's lock around this call.
    static_cast<SdlAudioBackend*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

template <class F>
void SdlAudioBackend::Change(F&& change) {
    // With no device there is no audio thread to race with, so the change runs without a lock.
    // Muting and stopping therefore work while the device is closed.
    if (!device_) return change();
    SDL_LockAudioDevice(device_);
    change();
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudioBackend::Load(const AudioClip& clip) {
    if (clip.name.empty() || clip.samples.empty()) return false;
    // The mixer does not resample, so a clip at another rate would play at the wrong speed and
    // pitch.
    if (clip.sampleRate != kRate) {
        Log::Error("Audio: the clip " + clip.name + " is at " + std::to_string(clip.sampleRate) + " Hz, not " +
                   std::to_string(kRate));
        return false;
    }
    // A voice playing the clip it replaces keeps the old samples until it ends.
    clips_[clip.name] = std::make_shared<const std::vector<int16_t>>(clip.samples);
    return true;
}

void SdlAudioBackend::PlayMusic(const std::string& name, float volume) {
    // The lookup comes before Open, so an unknown name does not open the device.
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    Open();
    Change([&] { mixer_.Play(Mixer::kMusic, it->second, volume, true); });
}

void SdlAudioBackend::StopMusic() {
    Change([&] { mixer_.Stop(Mixer::kMusic); });
}

void SdlAudioBackend::PlayOneShot(const std::string& name, float volume) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    Open();
    Change([&] { mixer_.PlayOneShot(it->second, volume); });
}

void SdlAudioBackend::PlayOnEffectPlayer(const std::string& name, float volume, double stopAfter) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    Open();
    // A stopAfter of 2.5 gives 110250 frames, and the clip loops to fill them if it is shorter.
    // Zero or less gives -1 without looping, so the clip plays once to its end.
    int64_t frames = stopAfter > 0 ? static_cast<int64_t>(std::llround(stopAfter * kRate)) : -1;
    Change([&] { mixer_.Play(Mixer::kEffectPlayer, it->second, volume, stopAfter > 0, frames); });
}

void SdlAudioBackend::SetMusicMuted(bool muted) {
    Change([&] { mixer_.SetMusicMuted(muted); });
}

void SdlAudioBackend::SetEffectsMuted(bool muted) {
    Change([&] { mixer_.SetEffectsMuted(muted); });
}

// Returns the seconds until the device may be due to close, or nothing when it is closed or a
// voice loops without end. With 44100 frames left and a limit of 10 seconds, silence is set 1
// second ahead, quiet is -1, and the answer is 11.
std::optional<double> SdlAudioBackend::CloseIfIdle() {
    if (!device_) return std::nullopt;
    std::optional<int64_t> left;
    Change([&] { left = mixer_.FramesUntilSilent(); });
    Clock::time_point now = Clock::now();
    if (!left) {  // music loops: the device stays open while it plays, muted or not
        silentSince_.reset();
        return std::nullopt;
    }
    // While sound remains, the moment it will end is worked out anew on each call. Once silent,
    // the stored moment is kept so that quiet can grow up to the limit.
    if (*left > 0 || !silentSince_)
        silentSince_ = now + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(static_cast<double>(*left) / kRate));
    double quiet = std::chrono::duration<double>(now - *silentSince_).count();
    if (quiet >= idleSeconds_) {
        Close();
        return std::nullopt;
    }
    return idleSeconds_ - quiet;
}

}  // namespace zt
