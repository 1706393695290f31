// sounds_test.cpp - LoadSounds: the load order gives each sound handle its
// slot and each slot its file; a file that cannot be loaded ends the game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Resources.h"
#include "tests/game/fake_game_audio.h"
#include "tests/game/kept_sound_handles.h"
#include "tests/game/working_folder.h"

namespace {

// LoadSounds on its own, with recording DirectMusic: the load order gives
// each handle its slot, and each slot holds its file.
class SoundSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game();
        logText = "";
    }
    void TearDown() override {
        delete engineSystems.audio;
        engineSystems.audio = nullptr;
        delete game;
        game = nullptr;
        logText = "";
    }
    KeptSoundHandles kept;
    WorkingFolder folder;  // for the log file
    FakeGameAudio audio;
};

TEST_F(SoundSlotsTest, EachHandleHoldsItsFileInLoadOrder) {
    LoadSounds();
    EXPECT_STREQ(logText.CStr(), "Loading audio...DONE!\n");
    EXPECT_FALSE(game->IsQuitting());
    struct Slot {
        int32_t handle;
        int slot;
        const char* file;
        bool is3D;
    } table[] = {
        {musicIntro, 0, "music_intro.wav", false},
        {soundLaser, 1, "sfx_laser_01.wav", false},
        {soundSpread, 2, "sfx_spread.wav", false},
        {soundThrust, 3, "sfx_thrust.wav", false},
        {soundExplosion, 4, "sfx_explosion_01.wav", true},
        {soundCollision, 5, "sfx_collision_01.wav", false},
        {soundShield, 6, "sfx_shield.wav", false},
        {soundShieldStart, 7, "sfx_shield_start.wav", false},
        {soundFlamethrower, 8, "sfx_flamethrower.wav", false},
        {soundShockwave, 9, "sfx_shockwave.wav", false},
        {soundPowerUp, 10, "sfx_powerup.wav", false},
        {soundAmmoUp, 11, "sfx_ammoup.wav", false},
        {soundExtraLife, 12, "sfx_extra_life.wav", false},
    };
    for (const Slot& s : table) {
        EXPECT_EQ(s.handle, s.slot) << s.file;
        audio.Forget();
        engineSystems.audio->Play(s.handle);
        EXPECT_EQ(audio.performance.played, std::vector<std::string>{s.file}) << s.slot;
        // Only a clip loaded as 3D plays at a position.
        engineSystems.audio->Play3D(s.handle, 1.0f, 2.0f, 3.0f, 1.0f);
        EXPECT_EQ(audio.performance.played3D.size(), s.is3D ? 1u : 0u) << s.file;
    }
}

// A sound that cannot be loaded, with the real loader: the game is asked to
// quit before its first frame, and the load stops there.
TEST(SoundLoadFailureTest, AMissingSoundAsksTheGameToQuit) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    KeptSoundHandles kept;
    WorkingFolder folder;
    folder.CopyFromGame("audio");
    folder.Remove("audio/sfx_shield.wav");
    game = new Game();
    logText = "";
    soundShieldStart = 77;
    LoadSounds();
    EXPECT_TRUE(game->IsQuitting());
    std::string log = logText.CStr();
    EXPECT_EQ(log.rfind("Loading audio...", 0), 0u) << log;
    EXPECT_EQ(log.find("DONE!"), std::string::npos) << log;
    EXPECT_EQ(soundShield, 6);          // the slot it was given, left empty
    EXPECT_EQ(soundShieldStart, 77);    // never reached
    delete engineSystems.audio;
    engineSystems.audio = nullptr;
    delete game;
    game = nullptr;
    logText = "";
}

}  // namespace
