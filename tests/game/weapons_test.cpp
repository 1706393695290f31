// The four weapons: the fire gate, muzzles, power levels, ammunition and
// the shockwave's damage walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/Timer.h"
#include "game/Bullet.h"
#include "game/Flame.h"
#include "game/GameTypes.h"
#include "game/Shockwave.h"
#include "tests/game/objects_fixture.h"

namespace objectstest {
namespace {

// Puts a ship in a scene, fires its weapons and reads the outcome back from the objects that
// appear there. A test chooses the weapon, ammunition and power level on the ship, moves the
// ship's timer past the fire interval with Wait, calls Fire, and then gathers the live shots with
// All to check position, velocity, scale and damage. The order matters: a shot restarts the timer,
// so without a new Wait the next Fire is refused. The pause flag and the fire interval are not
// part of the ship, so tests set them separately.
class WeaponsTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Add(new LightSequence());  // the sun
        ship = SpawnShip();
    }
    // Lets the fire interval pass on the ship's timer.
    void Wait(float seconds = 0.31f) { ship->fireTimer->Advance(seconds); }
    // Walks the scene by slot, so the result is in slot order, not in order of firing. Free slots
    // come back as null and are skipped, as are objects already killed but still in the scene. The
    // cast is unchecked: gameType must be a type whose objects really are T.
    template <class T>
    static std::vector<T*> All(int gameType) {
        std::vector<T*> found;
        for (int i = 0; i < scene->GetCount(); ++i) {
            SceneObject* object = nullptr;
            scene->Get(i, object);
            if (object && object->GetGameType() == gameType && !object->IsDead())
                found.push_back(static_cast<T*>(object));
        }
        return found;
    }
    static void ExpectNear(D3DXVECTOR3 got, D3DXVECTOR3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    static D3DXVECTOR3 ScaleOf(Object3D* object) {
        D3DXVECTOR3 s;
        object->GetScale(&s.x, &s.y, &s.z);
        return s;
    }
    PlayerShip* ship = nullptr;
};

TEST_F(WeaponsTest, TheLaserFiresPairsFromAlternatingGunsOncePerInterval) {
    ship->SetPosition(10.0f, 0.0f, 20.0f);
    Fire(ship);  // the spawn restarted the timer: too soon
    EXPECT_TRUE(All<Bullet>(kGameTypeLaser).empty());
    // Exactly 300 ms have now passed, which pins the gate as a strict comparison: 300 is refused
    // and 301 fires.
    ship->fireTimer->Advance(0.3f);
    Fire(ship);  // 300 is not more than 300
    EXPECT_TRUE(All<Bullet>(kGameTypeLaser).empty());

    ship->fireTimer->Advance(0.001f);
    Fire(ship);
    auto first = All<Bullet>(kGameTypeLaser);
    ASSERT_EQ(first.size(), 2u);
    // The ship stands at x = 10, z = 20, and the muzzle lies 12.45 to the side and 1.6 ahead,
    // giving 22.45 and 21.6. Its partner mirrors it: 10 - 12.45 = -2.45.
    ExpectNear(PositionOf(first[0]), {22.45f, 0.0f, 21.6f});  // gun 1
    ExpectNear(PositionOf(first[1]), {-2.45f, 0.0f, 21.6f});  // gun 2
    EXPECT_EQ(ship->fireTimer->GetElapsed(), 0u);
    for (Bullet* b : first) {
        EXPECT_FLOAT_EQ(b->damage, 10.0f);
        EXPECT_EQ(ScaleOf(b), D3DXVECTOR3(6, 6, 20));
        EXPECT_FLOAT_EQ(b->GetRadius(), 0.3f * 20.0f);
        EXPECT_EQ(b->shooterId, ship->GetId());
        EXPECT_EQ(VelocityOf(b), D3DXVECTOR3(0, 0, 1000.0f));  // the ship's speed not added
    }
    // With the first pair out of the scene, All returns the second pair alone; otherwise the count
    // below would be 4.
    for (Bullet* b : first) scene->Remove(b->GetId());

    ship->fireTimer->Advance(0.301f);
    Fire(ship);
    auto second = All<Bullet>(kGameTypeLaser);
    ASSERT_EQ(second.size(), 2u);
    // The second shot comes from the other two guns, 14.532 to either side and 0.655 ahead of the
    // ship, so the pairs take turns.
    ExpectNear(PositionOf(second[0]), {10.0f - 14.532f, 0.0f, 20.655f});  // gun 3
    ExpectNear(PositionOf(second[1]), {10.0f + 14.532f, 0.0f, 20.655f});  // gun 0
}

TEST_F(WeaponsTest, ShotsLeaveAlongTheShipsHeading) {
    ship->SetRotation(DegToRad(90.0f), 0.0f, 0.0f);  // facing +x
    Wait();
    Fire(ship);
    for (Bullet* b : All<Bullet>(kGameTypeLaser)) {
        EXPECT_NEAR(VelocityOf(b).x, 1000.0f, 1e-3f);
        EXPECT_NEAR(VelocityOf(b).z, 0.0f, 1e-3f);
    }
}

TEST_F(WeaponsTest, LaserLevelsAndTheCapAtThree) {
    struct Case {
        int32_t level, stored;
        float damage, width;
    } cases[] = {{1, 1, 10.0f, 6.0f}, {2, 2, 15.0f, 9.0f}, {3, 3, 25.0f, 12.0f}, {4, 3, 25.0f, 12.0f}};
    for (const Case& c : cases) {
        // The level is written without a limit, and firing brings it back into range: 4 is stored
        // as 3 and shoots with the damage and width of level 3.
        ship->powerLevel[0] = c.level;
        Wait();
        Fire(ship);
        EXPECT_EQ(ship->powerLevel[0], c.stored);
        auto bullets = All<Bullet>(kGameTypeLaser);
        ASSERT_GE(bullets.size(), 2u);
        Bullet* last = bullets.back();
        EXPECT_FLOAT_EQ(last->damage, c.damage) << c.level;
        EXPECT_EQ(ScaleOf(last), D3DXVECTOR3(c.width, c.width, 20)) << c.level;
        // Killed bullets drop out of All, so on the next round back() is a bullet of the new
        // level.
        for (Bullet* b : bullets) b->Kill();
    }
}

TEST_F(WeaponsTest, NothingFiresWhilePaused) {
    paused = true;
    Wait();
    Fire(ship);
    EXPECT_TRUE(All<Bullet>(kGameTypeLaser).empty());
    // A refused shot must not restart the timer. The 310 ms from Wait are still there, so the ship
    // could fire as soon as the pause ends.
    EXPECT_GT(ship->fireTimer->GetElapsed(), 300u);
    // The flag is a global that outlives the fixture, so it is cleared by hand.
    paused = false;
}

TEST_F(WeaponsTest, TheSpreadGunFansOutAndEmptiesItsAmmunition) {
    ship->weapon = 2;
    // Fewer rounds than the fan has shots: the volley is not cut down to two, and the count must
    // not go negative.
    ship->ammo[2] = 2;
    Wait();
    Fire(ship);
    auto fan = All<Bullet>(kGameTypeSpread);
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_EQ(spreadShotCount, 3);
    EXPECT_EQ(ship->ammo[2], 0);  // 2 - 3, raised to 0
    std::vector<float> sideways;
    for (Bullet* b : fan) {
        EXPECT_FLOAT_EQ(b->damage, 10.0f);
        EXPECT_EQ(ScaleOf(b), D3DXVECTOR3(6, 6, 6));
        EXPECT_EQ(PositionOf(b), D3DXVECTOR3(0, 0, 0.655f));
        D3DXVECTOR3 v = VelocityOf(b);
        EXPECT_NEAR(D3DXVec3Length(&v), 500.0f, 1e-3f);
        sideways.push_back(VelocityOf(b).x);
    }
    // The fan is spread by turning the heading 0.22 rad to either side at a constant speed of 500,
    // so the outer shots drift sideways at 500 * sin(0.22), about 109, with opposite signs.
    EXPECT_NEAR(sideways[0], 500.0f * std::sin(0.22f), 1e-3f);
    EXPECT_NEAR(sideways[1], 0.0f, 1e-3f);
    EXPECT_NEAR(sideways[2], -500.0f * std::sin(0.22f), 1e-3f);

    // Empty: nothing more, but the timer restarts.
    Wait();
    Fire(ship);
    // These three are the first fan, still alive; the empty gun added none.
    EXPECT_EQ(All<Bullet>(kGameTypeSpread).size(), 3u);
    EXPECT_EQ(ship->fireTimer->GetElapsed(), 0u);
}

TEST_F(WeaponsTest, SpreadLevelsGiveFiveShotsAndMoreDamage) {
    ship->weapon = 2;
    ship->powerLevel[2] = 3;
    Wait();
    Fire(ship);
    auto fan = All<Bullet>(kGameTypeSpread);
    ASSERT_EQ(fan.size(), 5u);
    EXPECT_FLOAT_EQ(fan[0]->damage, 20.0f);
    // A round is spent for each shot of the fan: five shots leave 95 of the 100 the ship started
    // with.
    EXPECT_EQ(ship->ammo[2], 95);
    // The three of level 1, then one halfway out on each side.
    const float angles[] = {0.22f, 0.0f, -0.22f, 0.11f, -0.11f};
    for (size_t i = 0; i < fan.size(); ++i)
        EXPECT_NEAR(VelocityOf(fan[i]).x, 500.0f * std::sin(angles[i]), 1e-3f) << "shot " << i;
}

TEST_F(WeaponsTest, TheFlamethrowerBurnsItsAmmunition) {
    ship->weapon = 1;
    ship->ammo[1] = 1;
    ship->powerLevel[1] = 2;
    ship->SetVelocity(0.0f, 0.0f, 30.0f);
    // With the interval at 40 ms, the waits of 50 ms below are enough to open the gate.
    fireInterval = 40.0f;
    Wait(0.05f);
    Fire(ship);
    auto flames = All<Flame>(kGameTypeFlame);
    ASSERT_EQ(flames.size(), 1u);
    EXPECT_EQ(ship->ammo[1], 0);
    EXPECT_FLOAT_EQ(flames[0]->damage, 20.0f);
    EXPECT_EQ(flames[0]->lifetime, 1250u);
    EXPECT_EQ(ScaleOf(flames[0]), D3DXVECTOR3(6, 6, 20));
    // 100 ahead (turned by at most 0.05 rad) plus the ship's own speed.
    D3DXVECTOR3 v = VelocityOf(flames[0]);
    // Unlike the laser, the flame inherits the ship's motion. At the widest turn the forward part
    // is 100 * cos(0.05) + 30, about 129.88, which the tolerance of 0.2 still admits.
    EXPECT_NEAR(v.z, 130.0f, 0.2f);
    EXPECT_LE(std::fabs(v.x), 100.0f * std::sin(0.05f) + 1e-3f);

    Wait(0.05f);
    Fire(ship);
    EXPECT_EQ(All<Flame>(kGameTypeFlame).size(), 1u);
}

TEST_F(WeaponsTest, FlameLevels) {
    ship->weapon = 1;
    fireInterval = 40.0f;
    struct Case {
        int32_t level;
        float damage;
        uint32_t lifetime;
    } cases[] = {{1, 10.0f, 1000}, {2, 20.0f, 1250}, {3, 30.0f, 1500}, {7, 30.0f, 1500}};
    for (const Case& c : cases) {
        ship->powerLevel[1] = c.level;
        Wait(0.05f);
        Fire(ship);
        Flame* flame = All<Flame>(kGameTypeFlame).back();
        EXPECT_FLOAT_EQ(flame->damage, c.damage);
        EXPECT_EQ(flame->lifetime, c.lifetime);
        flame->Kill();
    }
}

TEST_F(WeaponsTest, TheShockwaveHitsStrictlyWithinItsRadius) {
    ship->weapon = 3;
    // The level 1 radius is 120. This asteroid's centre is 0.1 inside it, while the other lies
    // exactly on it and must stay unharmed, so the comparison is strict.
    Asteroid* inside = AddAsteroid({119.9f, 0, 0}, 20.0f, 0, 20.0f);
    Asteroid* outside = AddAsteroid({0, 0, -120.0f}, 20.0f, 0, 20.0f);
    Wait();
    Fire(ship);
    EXPECT_TRUE(inside->IsDead());
    EXPECT_FALSE(outside->IsDead());
    EXPECT_FLOAT_EQ(outside->health, 20.0f);
    EXPECT_EQ(ship->ammo[3], 0);
    EXPECT_GE(ship->score, 20);  // its fragments may be caught too
    EXPECT_TRUE(shakeActive);
    EXPECT_FLOAT_EQ(shakeMagnitude, 10.0f);
    EXPECT_EQ(CountGameType(kGameTypePowerUp), 0);
    auto rings = All<Shockwave>(kGameTypeShockwave);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->lifetime, 450u);
    EXPECT_EQ(rings[0]->shooterId, ship->GetId());
    auto events = TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].second, kEventShakeOff);

    // No shockwave left: nothing happens.
    Wait();
    Fire(ship);
    EXPECT_FLOAT_EQ(outside->health, 20.0f);
}

TEST_F(WeaponsTest, ShockwaveRadiusAndLifetimeByLevel) {
    ship->weapon = 3;
    struct Case {
        int32_t level;
        uint32_t lifetime;
    } cases[] = {{1, 450}, {2, 562}, {3, 675}};
    for (const Case& c : cases) {
        // A shockwave uses up the stock, so it is refilled for each level.
        ship->ammo[3] = 1;
        ship->powerLevel[3] = c.level;
        Wait();
        Fire(ship);
        Shockwave* ring = All<Shockwave>(kGameTypeShockwave).back();
        EXPECT_EQ(ring->lifetime, c.lifetime);
        ring->Kill();
    }
}

TEST_F(WeaponsTest, ABigAsteroidGetsItsSparkBurstsBeforeItsDamage) {
    ship->weapon = 3;
    // A type outside the table takes only the first damage step, so it
    // survives and shows the bursts alone.
    Asteroid* big = AddAsteroid({0, 0, 60.0f}, 54.0f, 9, 1000.0f);
    Wait();
    Fire(ship);
    EXPECT_EQ(ParticleSystems(), 10);
    // The first step takes 990 of the 1000, leaving 10. The health is chosen so that the asteroid
    // outlives it and no break-up adds particle systems to the ten counted above.
    EXPECT_FLOAT_EQ(big->health, 10.0f);
    EXPECT_FALSE(big->IsDead());
}

TEST_F(WeaponsTest, FragmentsInHigherSlotsTakeTheSameShockwave) {
    ship->weapon = 3;
    // Three holes below the target: the ring and its light take two, the
    // first fragment the third; the second fragment lands above.
    Asteroid* holes[3];
    for (Asteroid*& hole : holes) hole = AddAsteroid({250, 0, 0}, 10.0f, 0, 10.0f);
    Asteroid* target = AddAsteroid({0, 0, 30.0f}, 40.0f, 0, 40.0f);
    // The holes are emptied after the target has its slot; freed earlier, the first of them would
    // have gone to the target itself.
    for (Asteroid* hole : holes) scene->Remove(hole->GetId());
    Wait();
    Fire(ship);
    EXPECT_TRUE(target->IsDead());
    // One fragment fills the hole below the target: the walk has passed it.
    // The other, above, is walked, destroyed and split in turn.
    int alive = 0, dead = 0;
    for (int i = 0; i < scene->GetCount(); ++i) {
        SceneObject* object = nullptr;
        scene->Get(i, object);
        if (!object || object->GetGameType() != kGameTypeAsteroid || object == target) continue;
        // Ids are slot numbers. If the holes were 5, 6 and 7 and the target 8, the ring and light
        // would take 5 and 6, the first fragment 7, and the second a slot above 8 that the walk
        // has yet to reach.
        if (i < target->GetId()) {
            EXPECT_FALSE(object->IsDead()) << i;
            ++alive;
        } else if (object->IsDead()) {
            ++dead;
        }
    }
    EXPECT_EQ(alive, 1);
    // The count is a lower bound because the destroyed fragment splits too, and its own pieces may
    // be caught by the same walk.
    EXPECT_GE(dead, 1);
}

}  // namespace
}  // namespace objectstest
