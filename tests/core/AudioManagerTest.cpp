/*
 * Drives the shared AudioManager by name and checks what arrives at a NullAudioBackend behind an
 * AudioPlayer. The player is built before the first call, and mute switches flipped on the manager
 * must read the same on the player.
 */
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/App.h"

namespace zt {
namespace {

TEST(AudioManager, NamesAreLookedUpAndMuteSwitchesReachThePlayer) {
    App app;
    auto backend = std::make_unique<NullAudioBackend>();
    // The player takes ownership of the backend in the next line, so this plain pointer is valid
    // only while the player lives.
    NullAudioBackend* sink = backend.get();
    AudioPlayer player(std::move(backend));
    auto& audio = AudioManager::Instance();
    audio.PlayMusic("MainMenu");
    EXPECT_EQ(sink->Music(), "MainMenu");
    audio.PlayMusic("Nope");  // not configured: the current music goes on
    EXPECT_EQ(sink->Music(), "MainMenu");
    EXPECT_EQ(audio.CurrentMusic(), "MainMenu");
    audio.PlayEffect("Jump");
    audio.PlayEffect("Unknown");
    // Of the two names only Jump is configured, so one effect arrives.
    EXPECT_EQ(sink->Effects().size(), 1u);
    EXPECT_FALSE(audio.IsSFXMuted());
    audio.ToggleSFX();
    audio.ToggleMusic();
    EXPECT_TRUE(audio.IsSFXMuted());
    EXPECT_TRUE(audio.IsMusicMuted());
    EXPECT_TRUE(player.IsSFXMuted());
    EXPECT_TRUE(player.IsMusicMuted());
    audio.StopMusic();
    EXPECT_EQ(audio.CurrentMusic(), "");
}

}  // namespace
}  // namespace zt
