/*
 * Tests sound from the samples up to the device. Synthesised clips are checked for length,
 * loudness and repeatability, and the player is checked through a backend that records what it was
 * asked to play. The mixer is fed ramps whose sample values reveal the exact playing position, so
 * looping, muting and cut-offs can be checked frame by frame. The SDL backend runs on a driver
 * that writes to a file, which shows when the device opens and closes and whether sound reached
 * it. Those tests choose the driver through environment variables, which must be set before the
 * device is opened and put back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace zt {
namespace {

// Root mean square of a stretch of samples as a fraction of full scale, so 0.02 is two per cent. A
// stretch that runs past the end of the clip is still divided by the full count, so the absent
// samples weigh as silence.
double Rms(const AudioClip& clip, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < clip.samples.size(); ++i)
        sum += double(clip.samples[i]) * clip.samples[i];
    return std::sqrt(sum / std::max<size_t>(1, count)) / 32768.0;
}

TEST(ClipSynth, MakesEveryNamedClipAtItsLength) {
    struct Case {
        const char* name;
        double seconds;
    };
    // Music loops are whole bars; effects are short enough to follow the play.
    const Case cases[] = {{"MainMenu", 9.6}, {"BG", 8.0},          {"Dice_Roll", 0.5}, {"Jump", 0.14},
                          {"Bite", 0.32},    {"Extra_Roll", 0.62}, {"Beep", 0.2},      {"Warning", 0.4},
                          {"Click", 0.05},   {"Card_Pick", 0.12},  {"Card_Drop", 0.1}, {"Card_Flip", 0.09},
                          {"Medal", 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = ClipSynth::Make(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->sampleRate, 44100);
        // Lengths are rounded to the nearest sample: 0.14 s at 44100 a second is 6174 samples.
        EXPECT_EQ(clip->samples.size(), static_cast<size_t>(std::lround(c.seconds * 44100)));
        EXPECT_NEAR(clip->Seconds(), c.seconds, 1e-4);
        EXPECT_GT(Rms(*clip, 0, clip->samples.size()), 0.02) << "audible";
        int16_t peak = 0;
        for (int16_t s : clip->samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        EXPECT_LT(peak, 32767) << "no clipping";
        EXPECT_EQ(clip->samples, ClipSynth::Make(c.name)->samples) << "the same every start";
    }
    // Ties the table to the catalogue: 2 music names and 11 effects make its 13 rows, so a clip
    // added without a row here fails the test.
    EXPECT_EQ(ClipSynth::MusicNames().size() + ClipSynth::EffectNames().size(), std::size(cases));
    EXPECT_FALSE(ClipSynth::Make("dice_roll")) << "names are exact";
    EXPECT_FALSE(ClipSynth::Make(""));
    // The same 0.2 s at half the rate gives half the samples: 0.2 * 22050 = 4410.
    EXPECT_EQ(ClipSynth::Make("Beep", 22050)->samples.size(), 4410u);
}

TEST(ClipSynth, MusicLoopsWithoutAGap) {
    // The loop's last and first moments both carry sound, so repeating it has no silent seam.
    for (const char* name : {"MainMenu", "BG"}) {
        auto clip = ClipSynth::Make(name);
        ASSERT_TRUE(clip);
        size_t window = 2205;  // 50 ms
        EXPECT_GT(Rms(*clip, 0, window), 0.01) << name;
        EXPECT_GT(Rms(*clip, clip->samples.size() - window, window), 0.01) << name;
    }
}

struct AudioPlayerTest : ::testing::Test {
    // Borrowed from the player, which owns the backend, so it is valid only while the player
    // lives. SetUp takes the pointer before the move empties its unique_ptr.
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioPlayer> player;
    void SetUp() override {
        auto owned = std::make_unique<NullAudioBackend>();
        backend = owned.get();
        player = std::make_unique<AudioPlayer>(std::move(owned));
    }
};

TEST_F(AudioPlayerTest, PlaysByNameAndUnknownMusicLeavesTheCurrentPlaying) {
    EXPECT_EQ(AudioPlayer::Current(), player.get());
    player->PlayMusic("MainMenu");
    EXPECT_EQ(backend->Music(), "MainMenu");
    player->PlayMusic("Lobby");
    EXPECT_EQ(backend->Music(), "MainMenu");
    EXPECT_EQ(player->CurrentMusic(), "MainMenu");
    player->PlayMusic("BG");
    EXPECT_EQ(backend->Music(), "BG");
    player->StopMusic();
    EXPECT_EQ(backend->Music(), "");

    player->PlayEffect("Jump");
    player->PlayEffect("Jump");  // layered
    player->PlayEffect("Nope");
    player->PlayEffect("Warning", 3);
    // A repeat count turns into a looped play with a time limit of count times clip length: 3
    // rounds of the 0.4 s Warning last 1.2 s, and 0 rounds give a limit of 0. Without a count the
    // clip is played once, unlooped. The unknown name leaves no record.
    player->PlayEffect("Bite", 0);
    using P = NullAudioBackend::Played;
    EXPECT_EQ(backend->Effects(), (std::vector<P>{{"Jump", 0.5f, 0, false},
                                                  {"Jump", 0.5f, 0, false},
                                                  {"Warning", 0.5f, 3 * 0.4, true},
                                                  {"Bite", 0.5f, 0, true}}));
}

TEST_F(AudioPlayerTest, MuteSwitchesSilenceWithoutStopping) {
    player->PlayMusic("MainMenu");
    player->ToggleMusic();
    EXPECT_TRUE(player->IsMusicMuted());
    EXPECT_TRUE(backend->MusicMuted());
    EXPECT_EQ(backend->Music(), "MainMenu") << "muted, still playing";
    // Music and effects have separate switches, so each is flipped and checked on its own before
    // both are turned back.
    player->ToggleSFX();
    EXPECT_TRUE(player->IsSFXMuted());
    EXPECT_TRUE(backend->EffectsMuted());
    player->ToggleMusic();
    player->ToggleSFX();
    EXPECT_FALSE(player->IsMusicMuted() || player->IsSFXMuted());
    EXPECT_FALSE(backend->MusicMuted() || backend->EffectsMuted());
}

// A clip whose every sample differs: sample i is (i + 1) * step.
Mixer::Samples Ramp(int frames, int step = 100) {
    auto samples = std::make_shared<std::vector<int16_t>>();
    // Samples are 16 bits wide, so at the default step a ramp may have at most 327 frames, ending
    // at 32700.
    for (int i = 0; i < frames; ++i) samples->push_back(static_cast<int16_t>((i + 1) * step));
    return samples;
}

// Mixes `frames` and returns the left channel, checking the right one carries the same.
std::vector<int16_t> MixLeft(Mixer& mixer, int frames) {
    // The filler value makes frames that Mix failed to write stand out, since a zeroed buffer
    // would pass for silence.
    std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2, 12345);
    mixer.Mix(stereo.data(), frames);
    std::vector<int16_t> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
        left.push_back(stereo[2 * i]);
    }
    return left;
}

TEST(Mixer, MusicLoopsSeamlesslyAtItsVolumeAndMutingKeepsItsPlace) {
    Mixer mixer;
    auto clip = Ramp(100);
    mixer.Play(Mixer::kMusic, clip, 1.0f, true);
    // 250 frames of a 100-frame clip play it two and a half times, which leaves the position at
    // frame 50.
    std::vector<int16_t> out = MixLeft(mixer, 250);
    for (int i = 0; i < 250; ++i) ASSERT_EQ(out[i], (*clip)[i % 100]) << "frame " << i;
    EXPECT_FALSE(mixer.FramesUntilSilent()) << "looping music never ends by itself";

    mixer.SetMusicMuted(true);
    // The position still moves on by 30 while muted, from 50 to 80, which is where the sound must
    // resume below.
    for (int16_t s : MixLeft(mixer, 30)) ASSERT_EQ(s, 0);
    mixer.SetMusicMuted(false);
    mixer.SetEffectsMuted(true);  // the other group
    out = MixLeft(mixer, 1);
    EXPECT_EQ(out[0], (*clip)[80]) << "muted music went on playing underneath";

    mixer.Play(Mixer::kMusic, clip, 0.5f, true);
    out = MixLeft(mixer, 3);
    EXPECT_EQ(out, (std::vector<int16_t>{50, 100, 150})) << "a new start begins at the top, at its volume";
    mixer.Stop(Mixer::kMusic);
    EXPECT_TRUE(mixer.Silent());
    for (int16_t s : MixLeft(mixer, 10)) ASSERT_EQ(s, 0) << "the buffer is overwritten, not left as it was";
}

TEST(Mixer, EffectsEndWithTheirClipOrTheirTime) {
    struct Case {
        const char* what;
        bool loop;
        // Limit on the play in frames, where -1 means none and the clip's own end decides.
        int64_t frames;
        int audible;  // frames of sound out of 400
    };
    const Case cases[] = {
        {"once", false, -1, 100},
        {"looped, stopped after 250 frames", true, 250, 250},
        {"once, cut at 60 frames", false, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        auto clip = Ramp(100);
        mixer.Play(Mixer::kEffectPlayer, clip, 1.0f, c.loop, c.frames);
        // The answer is whichever end comes first: 100 for the clip alone, 60 when the limit cuts
        // it short, 250 when looping leaves only the limit.
        EXPECT_EQ(mixer.FramesUntilSilent(), std::optional<int64_t>(c.audible));
        // Mixing in two uneven parts shows that position and time left carry over between calls;
        // the looped case ends 100 frames into the second part.
        std::vector<int16_t> out = MixLeft(mixer, 150);
        std::vector<int16_t> rest = MixLeft(mixer, 250);
        out.insert(out.end(), rest.begin(), rest.end());
        for (int i = 0; i < 400; ++i) ASSERT_EQ(out[i], i < c.audible ? (*clip)[i % 100] : 0) << "frame " << i;
        EXPECT_TRUE(mixer.Silent());
        // Silence is a definite 0, unlike endless music, which has no value at all.
        EXPECT_EQ(mixer.FramesUntilSilent(), std::optional<int64_t>(0));
    }
}

TEST(Mixer, OneShotsLayerClampAndAFullMixerDropsTheNewSound) {
    Mixer mixer;
    auto loud = std::make_shared<std::vector<int16_t>>(50, int16_t{30000});
    auto low = std::make_shared<std::vector<int16_t>>(50, int16_t{-30000});
    // One-shots take the voices after the effect player's own, starting with the lowest free one.
    EXPECT_EQ(mixer.PlayOneShot(loud, 1.0f), Mixer::kEffectPlayer + 1);
    EXPECT_EQ(mixer.PlayOneShot(loud, 1.0f), Mixer::kEffectPlayer + 2);
    // 30000 + 30000 = 60000 is held at 32767; stored in 16 bits unchecked it would turn into
    // -5536.
    EXPECT_EQ(MixLeft(mixer, 1)[0], 32767) << "the sum clips instead of wrapping round";
    mixer.StopAll();
    for (int i = 0; i < 3; ++i) mixer.PlayOneShot(low, 1.0f);
    EXPECT_EQ(MixLeft(mixer, 1)[0], -32768);
    mixer.StopAll();

    mixer.Play(Mixer::kMusic, Ramp(10), 1.0f, true);
    mixer.Play(Mixer::kEffectPlayer, Ramp(10), 1.0f, false);
    // Fills the remaining voices. Nothing is mixed in between, so no sound can end and free its
    // voice before the mixer is full.
    for (int voice = Mixer::kEffectPlayer + 1; voice < Mixer::kVoices; ++voice)
        EXPECT_EQ(mixer.PlayOneShot(Ramp(10), 0.1f), voice);
    EXPECT_EQ(mixer.PlayOneShot(Ramp(10), 0.1f), -1);
    EXPECT_TRUE(mixer.Playing(Mixer::kMusic) && mixer.Playing(Mixer::kEffectPlayer)) << "one-shots never take them";
    // Starting a missing or empty clip on a voice acts as a stop, so the sound already there does
    // not go on under the new request.
    mixer.Play(Mixer::kMusic, nullptr, 1.0f, true);
    mixer.Play(Mixer::kEffectPlayer, std::make_shared<std::vector<int16_t>>(), 1.0f, false);
    EXPECT_FALSE(mixer.Playing(Mixer::kMusic) || mixer.Playing(Mixer::kEffectPlayer)) << "nothing to play stops";
}

// The SDL backend on SDL's disk driver, which writes what the device plays into a file (opened afresh by each
// opening of the device), or on a driver that does not exist.
struct SdlAudioBackendTest : ::testing::Test {
    test::TempFolder folder;
    // Built from folder, so it has to be declared after it: members are initialised in order of
    // declaration.
    std::string file = (folder.Path() / "out.raw").string();
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // The wait between buffers in milliseconds, which lets the file fill faster than real
        // time.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void TearDown() override {
        // The variables belong to the whole process, so later tests would otherwise go on writing
        // to a folder that is gone.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    // The loudest sample the device was given so far.
    [[nodiscard]] int Loudest() const {
        // Reads raw 16-bit samples two bytes at a time. A file that does not exist yet reads as
        // nothing and gives 0, so this can be polled early. Widening to int before abs keeps
        // -32768 correct.
        std::ifstream in(file, std::ios::binary);
        int loudest = 0;
        for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) loudest = std::max(loudest, std::abs(int{s}));
        return loudest;
    }
    // Calls CloseIfIdle as the frame loop does until `done` holds (or 5 s pass).
    static bool Until(SdlAudioBackend& backend, const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            backend.CloseIfIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asks once more, so a condition met during the last sleep still counts.
        return done();
    }
};

TEST_F(SdlAudioBackendTest, OpensOnTheFirstSoundClosesWhenQuietAndTheNextSoundStillPlays) {
    // The 0.3 is how many seconds of quiet must pass before the device may be closed.
    auto owned = SdlAudioBackend::Create(0.3);
    SdlAudioBackend* backend = owned.get();
    AudioPlayer player(std::move(owned));
    ASSERT_EQ(player.MusicSounds().size(), 2u);
    ASSERT_EQ(player.EffectSounds().size(), 11u);
    EXPECT_FALSE(backend->DeviceOpen()) << "loading the clips opens no device";
    EXPECT_FALSE(backend->CloseIfIdle()) << "a closed device needs no wake-up";

    player.PlayEffect("Click");
    // Whether the driver exists is known only once a sound has tried to open the device, so this
    // check cannot come earlier.
    if (backend->DeviceMissing()) GTEST_SKIP() << "this SDL has no disk audio driver";
    ASSERT_TRUE(backend->DeviceOpen());
    // Seconds until closing falls due: what is left of the 0.05 s click plus the 0.3 s of quiet.
    std::optional<double> due = backend->CloseIfIdle();
    ASSERT_TRUE(due);
    EXPECT_GT(*due, 0.3) << "the click plays out first, then the quiet while";
    ASSERT_TRUE(Until(*backend, [&] { return !backend->DeviceOpen(); })) << "the device stays open when quiet";
    EXPECT_GT(Loudest(), 1000) << "the click reached the device";

    player.PlayMusic("MainMenu");  // looping music holds the device open, muted or not
    player.SetMusicMuted(true);
    // Longer than the 0.3 s limit, so a device that counted muted music as quiet would be due to
    // close by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(backend->CloseIfIdle());
    EXPECT_TRUE(backend->DeviceOpen());
    player.StopMusic();
    player.SetMusicMuted(false);
    ASSERT_TRUE(Until(*backend, [&] { return !backend->DeviceOpen(); }));

    player.PlayEffect("Warning", 2);  // the device was closed: this opens it again and writes a fresh file
    ASSERT_TRUE(backend->DeviceOpen());
    // The fresh file no longer holds the earlier click, so a loud sample here can only come from
    // this Warning.
    ASSERT_TRUE(Until(*backend, [&] { return Loudest() > 1000; })) << "the first sound after a quiet while is lost";
}

TEST(SdlAudioBackend, WithoutASoundDeviceItSaysSoOnceAndPlaysNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::LogCapture log;
    {
        // The inner block destroys the player before the driver is put back and the log is
        // counted. Three sounds are asked for, yet just one warning may appear.
        AudioPlayer player(SdlAudioBackend::Create());
        auto& backend = static_cast<SdlAudioBackend&>(player.Backend());
        player.PlayMusic("BG");
        player.PlayEffect("Dice_Roll");
        player.PlayEffect("Warning", 3);
        player.SetEffectsMuted(true);
        EXPECT_TRUE(backend.DeviceMissing());
        EXPECT_FALSE(backend.DeviceOpen());
        EXPECT_FALSE(backend.CloseIfIdle());
        // Clip lengths come from the loaded clips, so they stay available without a device.
        EXPECT_NEAR(player.ClipLength("Warning"), 0.4, 1e-4);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(log.Warnings(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("sound is off")) << log.Text();
}

TEST(SdlAudioBackend, TakesOnlyClipsAtTheDeviceRate) {
    auto backend = SdlAudioBackend::Create();
    test::LogCapture log;
    EXPECT_FALSE(backend->Load(AudioClip{"Half", 22050, std::vector<int16_t>(100, 1)}));
    EXPECT_FALSE(backend->Load(AudioClip{"Empty", 44100, {}}));
    EXPECT_TRUE(backend->Load(AudioClip{"Good", 44100, std::vector<int16_t>(100, 1)}));
    EXPECT_TRUE(backend->Has("Good"));
    EXPECT_FALSE(backend->Has("Half"));
    // Two loads are refused but only one error is logged, so a refusal does not always count as an
    // error.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_FALSE(backend->DeviceOpen());
}

}  // namespace
}  // namespace zt
