/*
 * Plays clips through SDL_mixer on fixed channel roles. Load wraps the samples in a WAV image,
 * lets the mixer decode it and keeps the chunk under the clip's name; the play methods look that
 * name up and do nothing when it is not there. Requested volumes are stored apart from the mute
 * flags, so unmuting brings back the right level. Create opens the subsystem, then the device, and
 * the destructor undoes both in reverse after releasing the chunks.
 */
#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/log/Log.h"

namespace zt {
namespace {

// kChannels has to match the length of channelVolume_ in the header, since channel numbers index
// that array.
constexpr int kMusicChannel = 0;
constexpr int kEffectChannel = 1;
constexpr int kChannels = 16;

// Appends the low `bytes` bytes of value, lowest first, as RIFF requires on any host. For example
// 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A RIFF/WAVE file in memory holding the clip as 16-bit mono PCM.
std::vector<uint8_t> ToWav(const AudioClip& clip) {
    std::vector<uint8_t> wav;
    uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows its own field: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples. A clip of 1000 samples has 2000 data bytes
    // and gets 2036 here.
    PutLE(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(wav, 16, 4);
    PutLE(wav, 1, 2);  // PCM
    PutLE(wav, 1, 2);  // mono
    PutLE(wav, static_cast<uint32_t>(clip.sampleRate), 4);
    // Bytes per second: one channel of two bytes a sample, so a rate of 22050 gives 44100.
    PutLE(wav, static_cast<uint32_t>(clip.sampleRate * 2), 4);
    PutLE(wav, 2, 2);
    PutLE(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutLE(wav, dataBytes, 4);
    // Going through uint16_t keeps the bit pattern of negative samples: -2 becomes 0xFFFE and is
    // written FE FF.
    for (int16_t s : clip.samples) PutLE(wav, static_cast<uint16_t>(s), 2);
    return wav;
}

// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64 and 1.5 is held at 128. The lower bound
// matters because Mix_Volume takes a negative value as a query and would leave the volume as it
// was.
int MixVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Create(std::string* error) {
    auto fail = [error](const std::string& what) -> std::unique_ptr<SdlMixerBackend> {
        Log::Warning("Audio: " + what + "; sound is off");
        if (error) *error = what;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio subsystem: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the subsystem is shut down, so that the shutdown cannot
        // alter it.
        std::string what = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(what);
    }
    // The constructor is private, which rules out make_unique. From here on the destructor closes
    // the device.
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    backend->channels_ = Mix_AllocateChannels(kChannels);
    // A request for any free channel skips the reserved ones, which leaves one-shots channels 2 to
    // 15.
    Mix_ReserveChannels(2);  // music and the effect player never take one-shots
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Everything stops first, so that no channel is still playing a chunk when it is freed.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Load(const AudioClip& clip) {
    if (clip.name.empty() || clip.samples.empty()) return false;
    std::vector<uint8_t> wav = ToWav(clip);
    SDL_RWops* io = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 makes the mixer close io itself, on failure too. The chunk holds its own converted
    // samples, so wav may go away when this function returns.
    Mix_Chunk* chunk = io ? Mix_LoadWAV_RW(io, 1) : nullptr;
    if (!chunk) {
        Log::Error("Audio: cannot load the clip " + clip.name + ": " + Mix_GetError());
        return false;
    }
    // A clip loaded again under the same name replaces the old chunk, which may be playing, so all
    // channels are halted before it is freed; music stops as well and is not restarted. Because
    // the new chunk already exists here, a failed reload keeps the old one.
    if (auto it = chunks_.find(clip.name); it != chunks_.end()) {
        Mix_HaltChannel(-1);
        Mix_FreeChunk(it->second);
    }
    chunks_[clip.name] = chunk;
    return true;
}

void SdlMixerBackend::PlayMusic(const std::string& name, float volume) {
    auto it = chunks_.find(name);
    if (it == chunks_.end()) return;
    musicVolume_ = volume;
    Mix_HaltChannel(kMusicChannel);
    // The volume is set before playback starts, so the music does not begin at the channel's
    // former level. The -1 below loops it without end.
    Mix_Volume(kMusicChannel, musicMuted_ ? 0 : MixVolume(volume));
    Mix_PlayChannel(kMusicChannel, it->second, -1);
}

void SdlMixerBackend::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

void SdlMixerBackend::PlayOneShot(const std::string& name, float volume) {
    auto it = chunks_.find(name);
    if (it == chunks_.end()) return;
    // With no free channel this returns -1 and the sound is dropped. The channel is only known
    // afterwards, so its volume is set after the start.
    int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel >= 0 && channel < kChannels) {
        channelVolume_[channel] = volume;
        Mix_Volume(channel, effectsMuted_ ? 0 : MixVolume(volume));
    }
}

void SdlMixerBackend::PlayOnEffectPlayer(const std::string& name, float volume, double stopAfter) {
    auto it = chunks_.find(name);
    if (it == chunks_.end()) return;
    Mix_HaltChannel(kEffectChannel);
    channelVolume_[kEffectChannel] = volume;
    Mix_Volume(kEffectChannel, effectsMuted_ ? 0 : MixVolume(volume));
    // A timed effect loops until its time is up, so a short clip can fill it: 2.5 becomes 2500 ms.
    // With zero or less the clip plays once to its end.
    if (stopAfter > 0) {
        Mix_PlayChannelTimed(kEffectChannel, it->second, -1, static_cast<int>(std::lround(stopAfter * 1000)));
    } else {
        Mix_PlayChannel(kEffectChannel, it->second, 0);
    }
}

void SdlMixerBackend::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    Mix_Volume(kMusicChannel, muted ? 0 : MixVolume(musicVolume_));
}

void SdlMixerBackend::SetEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    ApplyEffectVolumes();
}

// Starts at the effect channel, so music keeps its own mute state. The bound respects both the
// channels the mixer granted and the size of channelVolume_.
void SdlMixerBackend::ApplyEffectVolumes() {
    // Muting silences the effects already playing too (they run on, unheard, as a muted player does).
    for (int channel = kEffectChannel; channel < std::min(channels_, kChannels); ++channel)
        Mix_Volume(channel, effectsMuted_ ? 0 : MixVolume(channelVolume_[channel]));
}

}  // namespace zt
