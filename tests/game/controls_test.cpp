// controls_test.cpp - HandleInput over a fake DirectInput keyboard with a
// clock the test moves, the game's real sounds on SDL's dummy driver, and
// ApplyThrust.

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "AudioManager/source/AudioManager2.h"
#include "InputManager/InputManager.h"
#include "game/Controls.h"
#include "game/Game.h"
#include "game/Thrust.h"
#include "platform/win32/platform.h"
#include "tests/game/fake_game_keyboard.h"
#include "tests/game/view_fixture.h"

namespace {

constexpr float kQuarterTurn = 1.5707963f;

class ControlsTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        keys = std::make_unique<FakeGameKeyboard>();
        ASSERT_NE(engineSystems.keyboard, nullptr);

        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engineSystems.audio = new AudioManager2(soundCount, 8, "audio\\");
        engineSystems.audio->Load(&soundLaser, "sfx_laser_01.wav", false);
        engineSystems.audio->Load(&soundSpread, "sfx_spread.wav", false);
        engineSystems.audio->Load(&soundThrust, "sfx_thrust.wav", false);
        engineSystems.audio->Load(&soundShield, "sfx_shield.wav", false);
        engineSystems.audio->Load(&soundShieldStart, "sfx_shield_start.wav", false);
        engineSystems.audio->Load(&soundFlamethrower, "sfx_flamethrower.wav", false);
        engineSystems.audio->Load(&soundShockwave, "sfx_shockwave.wav", false);
    }
    void TearDown() override {
        delete engineSystems.audio;
        engineSystems.audio = nullptr;
        keys.reset();
        ViewTest::TearDown();
    }

    // One frame with exactly these keys down, a second after the last one,
    // so every key held counts as pressed again.
    void Frame(std::initializer_list<int> down, float dt = 0.016f) {
        keys->Hold(down);
        keys->now += 1000;
        playerShip->turnInput = 0.0f;  // as UpdateGame does before the input step
        if (!paused) playerShip->thrusting = false;
        HandleInput(dt);
    }
    bool Playing(int handle) { return engineSystems.audio->IsPlaying(handle); }
    float Speed() {
        D3DXVECTOR3 v;
        playerShip->GetVelocity(&v);
        return D3DXVec3Length(&v);
    }

    std::unique_ptr<FakeGameKeyboard> keys;
    PlayerShip*& ship = playerShip;
};

TEST_F(ControlsTest, NoKeyboardOrAFailedUpdateTakesNoInput) {
    Keyboard* keyboard = engineSystems.keyboard;
    engineSystems.keyboard = nullptr;
    Frame({0x58});
    EXPECT_EQ(gameState, 1);
    engineSystems.keyboard = keyboard;
    Frame({0x58});
    EXPECT_EQ(gameState, 3);
}

// F1 makes the input objects again in the middle of the frame: the keys
// after it are read from the new keyboard, which has seen none yet, never
// from the one just deleted (a sanitizer build reports that read).
TEST_F(ControlsTest, DeviceResetReadsTheRestOfTheFrameFromTheNewKeyboard) {
    Game application;
    game = &application;
    const std::string logBefore = logText.CStr();
    Frame({0x3B, 0x19});  // F1 and P together
    // The fake input has no mouse: a recoverable failure, logged between.
    EXPECT_EQ(std::string(logText.CStr()).substr(logBefore.size()).rfind("Initing input...", 0), 0u);
    EXPECT_NE(engineSystems.keyboard, nullptr);
    EXPECT_FALSE(paused);  // the reset unpauses; P was not seen after it
    game = nullptr;
}

TEST_F(ControlsTest, LevelSkipPauseAndStatisticsWorkWhilePausedAndWhileDying) {
    Frame({0x19, 0x17});
    EXPECT_TRUE(paused);
    EXPECT_TRUE(showStats);
    // Paused: the ship's keys do nothing, the fixed keys still work.
    Frame({0x17, 0x16, 0xC8, 0x03});
    EXPECT_FALSE(showStats);
    EXPECT_EQ(ship->hull, 100.0f);
    EXPECT_EQ(ship->weapon, 0);
    EXPECT_EQ(Speed(), 0.0f);
    Frame({0x19});
    EXPECT_FALSE(paused);

    controlsEnabled = false;
    Frame({0x58, 0x16, 0xCD, 0x03});
    EXPECT_EQ(gameState, 3);
    EXPECT_EQ(ship->hull, 100.0f);
    EXPECT_EQ(ship->turnInput, 0.0f);
    EXPECT_EQ(ship->weapon, 0);
}

TEST_F(ControlsTest, OneShotKeysReportOncePerRepeatDelay) {
    Frame({0x19});
    EXPECT_TRUE(paused);
    keys->now += 100;  // held on 100 ms later: no second report
    HandleInput(0.016f);
    EXPECT_TRUE(paused);
    keys->now += 200;  // 300 ms after the report
    HandleInput(0.016f);
    EXPECT_FALSE(paused);
}

TEST_F(ControlsTest, WeaponKeysSetTheWeaponAndItsSettingsLaterKeyWinning) {
    struct Case {
        int key, weapon;
        float interval;
        int shots;
    } cases[] = {{0x03, 1, 40.0f, 1}, {0x04, 2, 300.0f, 3}, {0x05, 3, 300.0f, 1}, {0x02, 0, 300.0f, 2}};
    for (const Case& c : cases) {
        Frame({c.key});
        EXPECT_EQ(ship->weapon, c.weapon);
        EXPECT_EQ(fireInterval, c.interval);
        EXPECT_EQ(spreadShotCount, c.shots);
    }
    // Whatever the ammunition; keys 5 to 8 are not read.
    ship->ammo[3] = 0;
    Frame({0x03, 0x05});
    EXPECT_EQ(ship->weapon, 3);
    Frame({0x06, 0x07, 0x08, 0x09});
    EXPECT_EQ(ship->weapon, 3);
}

TEST_F(ControlsTest, ShieldNeedsMoreThanTenEnergyAndStaysOnWhileAnyIsLeft) {
    ship->energy = 10.0f;
    Frame({0xD0});
    EXPECT_FALSE(ship->shieldOn);
    EXPECT_FALSE(Playing(soundShield));

    ship->energy = 10.5f;
    ship->shieldShell1->SetRotation(1.0f, 0.0f, 0.0f);
    Frame({0xD0});
    EXPECT_TRUE(ship->shieldOn);
    EXPECT_TRUE(Playing(soundShield));
    D3DXMATRIX expected, got;
    D3DXMatrixRotationYawPitchRoll(&expected, 0.0f, 1.57f, 0.0f);
    ship->shieldShell1->GetRotationMatrix(&got);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(got.m[i / 4][i % 4], expected.m[i / 4][i % 4]);

    ship->energy = 0.01f;
    Frame({0xD0});
    EXPECT_TRUE(ship->shieldOn);
    ship->energy = 0.0f;
    Frame({0xD0});
    EXPECT_FALSE(ship->shieldOn);
    EXPECT_FALSE(Playing(soundShield));

    ship->energy = 50.0f;
    Frame({0xD0});
    EXPECT_TRUE(ship->shieldOn);
    Frame({});
    EXPECT_FALSE(ship->shieldOn);
    EXPECT_FALSE(Playing(soundShield));
}

TEST_F(ControlsTest, SlowMotionIsHeldWithEnergyAndResetsTheShakeWidth) {
    shakeMagnitude = 30.0f;
    Frame({0x14});
    EXPECT_TRUE(ship->slowMotion);
    EXPECT_TRUE(slowMotionActive);
    EXPECT_EQ(shakeMagnitude, 10.0f);
    ship->energy = 0.0f;
    Frame({0x14});
    EXPECT_FALSE(ship->slowMotion);
    EXPECT_FALSE(slowMotionActive);
}

TEST_F(ControlsTest, SelfDestructSetsTheHullBelowZero) {
    Frame({0x16});
    EXPECT_EQ(ship->hull, -1.0f);
}

TEST_F(ControlsTest, BoostWithEnergyRaisesTheLimitAndFallsBackToThrustWithout) {
    Frame({0x0F}, 0.5f);
    EXPECT_TRUE(ship->boosting);
    EXPECT_TRUE(ship->thrusting);
    EXPECT_EQ(ship->speedLimit, 400.0f);
    EXPECT_FLOAT_EQ(Speed(), 200.0f);  // 400 x 0.5
    EXPECT_TRUE(thrustSoundPlaying);
    EXPECT_TRUE(Playing(soundThrust));

    // No energy: boost and thrust together are plain thrust at the current limit.
    ship->energy = 0.0f;
    ship->speedLimit = 100.0f;
    ship->SetVelocity(0, 0, 0);
    Frame({0x0F, 0xC8}, 0.5f);
    EXPECT_FALSE(ship->boosting);
    EXPECT_TRUE(ship->thrusting);
    EXPECT_EQ(ship->speedLimit, 100.0f);
    EXPECT_FLOAT_EQ(Speed(), 50.0f);

    // Boost alone without energy: no thrust, and the sound stops.
    Frame({0x0F}, 0.5f);
    EXPECT_FALSE(ship->thrusting);
    EXPECT_FALSE(ship->boosting);
    EXPECT_FALSE(thrustSoundPlaying);
    EXPECT_FALSE(Playing(soundThrust));
    EXPECT_FLOAT_EQ(Speed(), 50.0f);
}

TEST_F(ControlsTest, ReleasingBoostClearsBoosting) {
    Frame({0x0F});
    ASSERT_TRUE(ship->boosting);
    Frame({});
    EXPECT_FALSE(ship->boosting);
    EXPECT_FALSE(thrustSoundPlaying);
}

TEST_F(ControlsTest, TurnKeysAddTheTurnRateHalvedByFineTurnAndCancelOut) {
    const float rate = ship->turnRate;
    struct Case {
        std::initializer_list<int> keys;
        float turn;
    } cases[] = {
        {{0xCD}, rate}, {{0xCB}, -rate}, {{0xCD, 0x2A}, rate / 2}, {{0xCB, 0x2A}, -rate / 2},
        {{0xCB, 0xCD}, 0.0f}, {{0xCB, 0xCD, 0x2A}, 0.0f}, {{0x2A}, 0.0f},
    };
    for (const Case& c : cases) {
        Frame(c.keys);
        EXPECT_FLOAT_EQ(ship->turnInput, c.turn);
    }
}

TEST_F(ControlsTest, FlameSoundStartsAfterAShotThatLeavesAmmunitionAndStopsOnRelease) {
    ship->weapon = 1;
    fireInterval = 40.0f;
    ship->fireTimer->Start();
    ship->fireTimer->Advance(1.0f);
    Frame({0x39});
    EXPECT_EQ(ship->ammo[1], 99);
    EXPECT_TRUE(flameSoundPlaying);
    EXPECT_TRUE(Playing(soundFlamethrower));

    Frame({});
    EXPECT_FALSE(flameSoundPlaying);
    EXPECT_FALSE(Playing(soundFlamethrower));

    // The last flame leaves nothing: no sound.
    ship->ammo[1] = 1;
    ship->fireTimer->Advance(1.0f);
    Frame({0x39});
    EXPECT_EQ(ship->ammo[1], 0);
    EXPECT_FALSE(flameSoundPlaying);
}

// ---------------------------------------------------------------------------
// ApplyThrust
// ---------------------------------------------------------------------------

TEST_F(ControlsTest, ThrustFollowsTheShipsHeading) {
    ship->SetRotation(kQuarterTurn, 0.0f, 0.0f);  // yaw a quarter turn: nose to +x
    ApplyThrust(ship, 0, 0, 0, 100.0f, 0.5f, 1000.0f);
    D3DXVECTOR3 v;
    ship->GetVelocity(&v);
    EXPECT_NEAR(v.x, 50.0f, 1e-4);
    EXPECT_NEAR(v.y, 0.0f, 1e-4);
    EXPECT_NEAR(v.z, 0.0f, 1e-4);
}

TEST_F(ControlsTest, ThrustCapsTheSpeedKeepingTheDirection) {
    struct Case {
        D3DXVECTOR3 start;
        float acceleration;
        D3DXVECTOR3 expected;
    } cases[] = {
        // Along the motion at the limit: stays exactly at the limit.
        {{0, 0, 100}, 100.0f, {0, 0, 100}},
        // Against it: slower, not scaled.
        {{0, 0, 100}, -100.0f, {0, 0, 90}},
        // Sideways over the limit: scaled back along the new direction.
        {{100, 0, 0}, 100.0f, {100.0f * 100 / std::sqrt(10100.0f), 0, 10.0f * 100 / std::sqrt(10100.0f)}},
        // A speed equal to the limit after thrust is left alone.
        {{0, 0, 90}, 100.0f, {0, 0, 100}},
    };
    for (const Case& c : cases) {
        ship->SetRotation(0, 0, 0);
        ship->StoreVelocity(c.start.x, c.start.y, c.start.z);
        ApplyThrust(ship, 0, 0, 0, c.acceleration, 0.1f, 100.0f);
        D3DXVECTOR3 v;
        ship->GetVelocity(&v);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3);
    }
}

TEST_F(ControlsTest, ThrustExtraAnglesTurnTheHeadingBeforeTheShipsRotation) {
    ship->SetRotation(kQuarterTurn, 0.0f, 0.0f);
    ApplyThrust(ship, kQuarterTurn, 0, 0, 10.0f, 1.0f, 1000.0f);  // two quarter turns: -z
    D3DXVECTOR3 v;
    ship->GetVelocity(&v);
    EXPECT_NEAR(v.x, 0.0f, 1e-4);
    EXPECT_NEAR(v.z, -10.0f, 1e-4);
}

}  // namespace
