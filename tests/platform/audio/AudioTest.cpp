#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"

namespace zt {
namespace {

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
        EXPECT_EQ(clip->samples.size(), static_cast<size_t>(std::lround(c.seconds * 44100)));
        EXPECT_NEAR(clip->Seconds(), c.seconds, 1e-4);
        EXPECT_GT(Rms(*clip, 0, clip->samples.size()), 0.02) << "audible";
        int16_t peak = 0;
        for (int16_t s : clip->samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        EXPECT_LT(peak, 32767) << "no clipping";
        EXPECT_EQ(clip->samples, ClipSynth::Make(c.name)->samples) << "the same every start";
    }
    EXPECT_EQ(ClipSynth::MusicNames().size() + ClipSynth::EffectNames().size(), std::size(cases));
    EXPECT_FALSE(ClipSynth::Make("dice_roll")) << "names are exact";
    EXPECT_FALSE(ClipSynth::Make(""));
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
    player->ToggleSFX();
    EXPECT_TRUE(player->IsSFXMuted());
    EXPECT_TRUE(backend->EffectsMuted());
    player->ToggleMusic();
    player->ToggleSFX();
    EXPECT_FALSE(player->IsMusicMuted() || player->IsSFXMuted());
    EXPECT_FALSE(backend->MusicMuted() || backend->EffectsMuted());
}

TEST(SdlMixerBackend, PlaysThroughTheDummyDevice) {
    // SDL's dummy audio driver accepts sound without a sound card; this checks the clips load and play calls hold.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = SdlMixerBackend::Create();
    if (!backend) GTEST_SKIP() << "no SDL audio driver at all";
    AudioPlayer player(std::move(backend));
    ASSERT_EQ(player.MusicSounds().size(), 2u);
    ASSERT_EQ(player.EffectSounds().size(), 11u);
    player.PlayMusic("BG");
    player.PlayEffect("Dice_Roll");
    player.PlayEffect("Warning", 3);
    player.SetEffectsMuted(true);
    player.SetMusicMuted(true);
    EXPECT_NEAR(player.ClipLength("Warning"), 0.4, 1e-4);
}

}  // namespace
}  // namespace zt
