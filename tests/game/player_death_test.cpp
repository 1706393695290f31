// The ship's death sequence, respawn and level start.

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "graphics/Light.h"
#include "graphics/TexturedMode.h"
#include "tests/game/objects_fixture.h"

namespace objectstest {
namespace {

class PlayerDeathTest : public World {
protected:
    // The sun goes in before the ship, which puts the ship in slot 1 as the spawn test expects.
    // World::TearDown deletes the ship, so the pointer kept here does not own it.
    void SetUp() override {
        World::SetUp();
        Add(new LightSequence());  // the level's sun in slot 0
        ship = SpawnShip();
    }
    // Frames of the playing step as far as the death sequence goes.
    void Frames(float seconds, float dt = 0.1f) {
        // Adding 0.1f repeatedly gathers rounding error; the small margin keeps it from adding a
        // frame, so 5.0 seconds gives 50 frames. The time advances first, so each update sees the
        // new value.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            deathTimer.Advance(dt);
            UpdatePlayerDeath();
        }
    }
    PlayerShip* ship = nullptr;
};

TEST_F(PlayerDeathTest, SpawnPutsTheShipAndItsLightIntoTheScene) {
    SceneObject* held = nullptr;
    scene->Get(shipSceneId, held);
    EXPECT_EQ(held, ship);
    EXPECT_EQ(shipSceneId, 1);
    SceneObject* light = nullptr;
    scene->Get(ship->lightId, light);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetKind(), SceneObject::kLightSequence);
    ASSERT_NE(shipRenderMode, nullptr);
    EXPECT_EQ(ship->GetRenderMode(), shipRenderMode);
    EXPECT_NE(dynamic_cast<TexturedMode*>(shipRenderMode), nullptr);

    // A second level start resets the ship's state and makes a new mode.
    scene->Set(shipSceneId, nullptr);
    // The scene deletes what it holds. The ship's slot was emptied just before, so the ship
    // survives to be spawned again.
    scene->DeleteAll();
    ship->SetPosition(50.0f, 0.0f, 0.0f);
    ship->SetRotation(1.0f, 0.0f, 0.0f);
    ship->SetVelocity(3.0f, 0.0f, 0.0f);
    // These values all differ from a fresh ship, so the checks below can pass only if the spawn
    // resets them.
    ship->hull = 5.0f;
    ship->energy = 1.0f;
    ship->shieldOn = ship->boosting = ship->thrusting = ship->slowMotion = true;
    Add(new LightSequence());
    SpawnPlayerShip();
    EXPECT_EQ(PositionOf(ship), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(VelocityOf(ship), D3DXVECTOR3(0, 0, 0));
    D3DXVECTOR3 forward;
    ship->GetForward(&forward);
    EXPECT_FLOAT_EQ(forward.z, 1.0f);
    EXPECT_FLOAT_EQ(ship->hull, 100.0f);
    EXPECT_FLOAT_EQ(ship->energy, 100.0f);
    EXPECT_FALSE(ship->shieldOn || ship->boosting || ship->thrusting || ship->slowMotion);
    EXPECT_EQ(ship->GetRenderMode(), shipRenderMode);
}

TEST_F(PlayerDeathTest, AHullBelowOneStartsDyingAtExactlyOneNot) {
    ship->hull = 1.0f;
    UpdatePlayerDeath();
    EXPECT_EQ(dying, 0);
    EXPECT_FALSE(deathTimer.IsRunning());

    ship->hull = 0.5f;
    // Stopped first, so the speed of 50 found below has to come from the start of the sequence.
    ship->SetVelocity(0.0f, 0.0f, 0.0f);
    UpdatePlayerDeath();
    EXPECT_FLOAT_EQ(ship->hull, 0.0f);
    EXPECT_EQ(dying, 1);
    EXPECT_TRUE(deathTimer.IsRunning());
    EXPECT_FALSE(controlsEnabled);
    // It drifts on along its heading at 50.
    EXPECT_EQ(VelocityOf(ship), D3DXVECTOR3(0, 0, 50.0f));
    EXPECT_EQ(ParticleSystems(), 5);
    EXPECT_EQ(Lights("Dying Effect Lightsource").size(), 5u);
}

TEST_F(PlayerDeathTest, SelfDestructStartsDyingWithTheHullAtZero) {
    // A hull already below zero takes the same path and is raised to 0.
    ship->hull = -1.0f;
    UpdatePlayerDeath();
    EXPECT_FLOAT_EQ(ship->hull, 0.0f);
    EXPECT_EQ(dying, 1);
}

TEST_F(PlayerDeathTest, WhileDyingNothingRestartsTheSequence) {
    ship->hull = 0.0f;
    UpdatePlayerDeath();
    Frames(2.0f);
    ship->hull = -30.0f;  // another collision
    UpdatePlayerDeath();
    EXPECT_FLOAT_EQ(ship->hull, 0.0f);
    // Still the 20 frames of 100 ms from above: the second hit neither restarted the timer nor
    // added to the five particle systems.
    EXPECT_EQ(deathTimer.GetElapsed(), 2000u);
    EXPECT_EQ(ParticleSystems(), 5);
}

TEST_F(PlayerDeathTest, AfterFiveSecondsOneLifeGoesAndTheShipIsBack) {
    ship->lives = 2;
    ship->SetPosition(40.0f, 0.0f, 10.0f);
    ship->hull = 0.0f;
    // Neither 0 nor the full 100, so it shows that a respawn leaves energy alone, whereas a level
    // start fills it.
    ship->energy = 37.0f;
    UpdatePlayerDeath();
    ship->Hide();
    ship->DisableCollision();  // as the render step does while dying
    Frames(5.0f);
    EXPECT_EQ(ship->lives, 2);  // 5000 exactly is not over
    EXPECT_EQ(dying, 1);
    // The end needs more than 5000 ms, so this one frame, reaching 5100, takes the life.
    Frames(0.1f);
    EXPECT_EQ(ship->lives, 1);
    EXPECT_FLOAT_EQ(ship->hull, 100.0f);
    EXPECT_FLOAT_EQ(ship->energy, 37.0f);  // kept
    EXPECT_EQ(dying, 0);
    EXPECT_TRUE(controlsEnabled);
    EXPECT_TRUE(ship->IsVisible());
    EXPECT_TRUE(ship->IsCollidable());
    EXPECT_EQ(PositionOf(ship), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(VelocityOf(ship), D3DXVECTOR3(0, 0, 0));
    EXPECT_FALSE(deathTimer.IsRunning());
    EXPECT_EQ(deathTimer.GetElapsed(), 0u);
    EXPECT_EQ(gameState, 1);
    // Another 100 frames with the timer stopped must not take a second life.
    Frames(10.0f);
    EXPECT_EQ(ship->lives, 1);  // exactly one life per death
}

TEST_F(PlayerDeathTest, TheLastLifeLeadsToTheDeathScreen) {
    ship->lives = 1;
    ship->hull = 0.0f;
    UpdatePlayerDeath();
    ship->Hide();
    // 51 frames reach 5100 ms. With no life left there is no respawn: dying stays 1 and the ship
    // stays hidden, but the controls come back.
    Frames(5.1f);
    EXPECT_EQ(ship->lives, 0);
    EXPECT_EQ(gameState, 2);
    EXPECT_EQ(dying, 1);
    EXPECT_FALSE(ship->IsVisible());
    EXPECT_TRUE(controlsEnabled);
}

TEST_F(PlayerDeathTest, ADyingSequenceCarriesIntoTheNextLevel) {
    ship->lives = 3;
    ship->hull = 0.0f;
    UpdatePlayerDeath();
    Frames(1.0f);
    // The level reset: dying cleared, the ship spawned with a full hull.
    scene->Set(shipSceneId, nullptr);
    scene->DeleteAll();
    Add(new LightSequence());
    // Clearing dying does not stop deathTimer, and neither does the spawn, so the countdown goes
    // on under a ship with a full hull.
    dying = 0;
    SpawnPlayerShip();
    EXPECT_TRUE(deathTimer.IsRunning());
    EXPECT_FALSE(controlsEnabled);
    // 1000 ms before the reset and 4100 after it make 5100, past the limit, so a life goes from 3
    // to 2 although the hull was full.
    Frames(4.1f);
    EXPECT_EQ(ship->lives, 2);
    EXPECT_FLOAT_EQ(ship->hull, 100.0f);
    EXPECT_TRUE(controlsEnabled);
}

}  // namespace
}  // namespace objectstest
