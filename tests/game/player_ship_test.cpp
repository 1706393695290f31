// The ship's own update: turning, energy budget, slow motion, speed limit,
// shield timer; and its life in the scene.

#include <gtest/gtest.h>

#include "foundation/Timer.h"
#include "game/GameTypes.h"
#include "tests/game/objects_fixture.h"

namespace objectstest {
namespace {

// Steps a bare ship by hand through Update, with seconds chosen so that the expected energy, spin,
// position and timer values can be worked out on paper. The fixture owns the ship and keeps it out
// of the scene, so nothing but the test's own calls moves it. The last test lends it to the scene
// and has to take it out again, because TearDown deletes it before the scene goes.
class PlayerShipTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        ship = MakeShip();
    }
    void TearDown() override {
        delete ship;
        World::TearDown();
    }
    PlayerShip* ship = nullptr;
};

TEST_F(PlayerShipTest, InitMakesItsTimersAndKeys) {
    EXPECT_EQ(ship->GetGameType(), kGameTypePlayerShip);
    EXPECT_EQ(ship->GetKind(), SceneObject::kObject3D);
    EXPECT_TRUE(ship->IsVisible() && ship->IsCollidable() && ship->IsUpdatable() && ship->IsActive());
    ASSERT_NE(ship->fireTimer, nullptr);
    ASSERT_NE(ship->shieldTimer, nullptr);
    ASSERT_NE(ship->keys, nullptr);
    EXPECT_FALSE(ship->fireTimer->IsRunning());
}

TEST_F(PlayerShipTest, TurnInputIsCutToTheTurnRate) {
    const float rate = ship->turnRate;
    struct Case {
        float input, applied;
    } cases[] = {{3 * rate, rate}, {-3 * rate, -rate}, {rate / 2, rate / 2}, {0, 0}};
    for (const Case& c : cases) {
        ship->turnInput = c.input;
        // Zero seconds apply the input as spin without turning the ship, so the cases do not build
        // on one another.
        ship->Update(0.0f);
        D3DXVECTOR3 spin;
        ship->GetAngularVelocity(&spin);
        EXPECT_FLOAT_EQ(spin.x, c.applied) << c.input;
        EXPECT_FLOAT_EQ(spin.y, 0.0f);
        EXPECT_FLOAT_EQ(spin.z, 0.0f);
    }
}

TEST_F(PlayerShipTest, EnergyDrainsTogetherAndStopsAtZeroAndRegainsToTheCap) {
    ship->energy = 50.0f;
    ship->shieldOn = ship->boosting = true;
    ship->Update(0.5f);
    // Shield and boost cost 25 a second each and 10 comes back: 40 x 0.5 = 20, leaving 30.
    EXPECT_FLOAT_EQ(ship->energy, 50.0f - (25.0f + 25.0f - 10.0f) * 0.5f);
    // Five seconds would cost 200 of the remaining 30, so the result must stop at zero.
    ship->Update(5.0f);
    EXPECT_FLOAT_EQ(ship->energy, 0.0f);

    ship->shieldOn = ship->boosting = false;
    ship->energy = 99.0f;
    ship->Update(0.05f);
    EXPECT_FLOAT_EQ(ship->energy, 99.5f);
    // At 10 a second this would reach 109.5; the cap holds it at 100.
    ship->Update(1.0f);
    EXPECT_FLOAT_EQ(ship->energy, 100.0f);
}

TEST_F(PlayerShipTest, SlowMotionKeepsTheShipInRealTime) {
    ship->slowMotion = true;
    ship->shieldOn = true;
    ship->energy = 100.0f;
    ship->SetVelocity(10.0f, 0.0f, 0.0f);
    ship->fireTimer->Start();
    ship->shieldTimer->Start();
    ship->Update(0.01f);  // the world's eighth of 0.08 s
    // Slow motion costs 25 a second like the boost, and over real time: 40 x 0.08 = 3.2 is spent,
    // not 0.4.
    EXPECT_FLOAT_EQ(ship->energy, 100.0f - (25.0f + 25.0f - 10.0f) * 0.08f);
    EXPECT_FLOAT_EQ(PositionOf(ship).x, 0.8f);
    EXPECT_EQ(ship->fireTimer->GetElapsed(), 80u);
    EXPECT_EQ(ship->shieldTimer->GetElapsed(), 80u);
}

TEST_F(PlayerShipTest, SpeedLimitSinksBackTowardsTheTopSpeed) {
    ship->speedLimit = 400.0f;
    ship->Update(0.1f);
    EXPECT_FLOAT_EQ(ship->speedLimit, 370.0f);
    // A limit already below the top speed must not be pulled up to it.
    ship->speedLimit = 100.0f;
    ship->Update(0.1f);
    EXPECT_FLOAT_EQ(ship->speedLimit, 100.0f);
}

TEST_F(PlayerShipTest, ShieldTimerCountsWhileOnAndRestartsFromZero) {
    ship->shieldTimer->Start();
    ship->shieldOn = true;
    ship->Update(0.2f);
    ship->Update(0.1f);
    EXPECT_EQ(ship->shieldTimer->GetElapsed(), 300u);
    ship->shieldOn = false;
    ship->Update(0.1f);
    EXPECT_EQ(ship->shieldTimer->GetElapsed(), 0u);
    ship->shieldOn = true;
    ship->Update(0.05f);
    EXPECT_EQ(ship->shieldTimer->GetElapsed(), 50u);
}

TEST_F(PlayerShipTest, UpdateMovesWrapsAndSpinsTheShells) {
    ship->SetPosition(279.0f, 0.0f, 0.0f);
    ship->SetVelocity(100.0f, 0.0f, 0.0f);
    ship->shieldShell1->SetAngularVelocity(1.0f, 0.0f, 0.0f);
    ship->Update(0.3f);  // 309 - 20 > 280: back at -299
    // The ship returns one unit inside -280 - 20 = -300. Its near edge is then at -279, so the
    // next update does not send it back.
    EXPECT_FLOAT_EQ(PositionOf(ship).x, -299.0f);
    D3DXMATRIX turned, still;
    ship->shieldShell1->GetRotationMatrix(&turned);
    D3DXMatrixIdentity(&still);
    EXPECT_NE(turned, still);
}

TEST_F(PlayerShipTest, EveryAddRestartsBothTimers) {
    Add(new LightSequence());  // the sun holds slot 0, which Set cannot clear
    for (int level = 0; level < 2; ++level) {
        ship->fireTimer->Start();
        // A full second on the timer makes the zero below proof of a restart.
        ship->fireTimer->Advance(1.0f);
        int id = -1;
        scene->Add(id, ship);
        EXPECT_TRUE(ship->fireTimer->IsRunning());
        EXPECT_EQ(ship->fireTimer->GetElapsed(), 0u);
        EXPECT_TRUE(ship->shieldTimer->IsRunning());
        EXPECT_EQ(ship->shieldTimer->GetElapsed(), 0u);
        // Taken out again as at a level reset; the fixture deletes it.
        scene->Set(id, nullptr);
    }
}

}  // namespace
}  // namespace objectstest
