// Asteroids: damage by type, score, look, the type-6 pull, hits by shots,
// ramming and splitting.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Timer.h"
#include "game/AsteroidCollisions.h"
#include "game/AsteroidRules.h"
#include "game/Bullet.h"
#include "game/Flame.h"
#include "game/GameTypes.h"
#include "game/Resources.h"
#include "game/SplitAsteroid.h"
#include "graphics/Light.h"
#include "tests/game/objects_fixture.h"

namespace objectstest {
namespace {

class AsteroidTest : public World {
protected:
    // The live asteroids other than the one given.
    static std::vector<Asteroid*> Fragments(Asteroid* parent) {
        std::vector<Asteroid*> found;
        for (int i = 0; i < scene->GetCount(); ++i) {
            // Reset for each slot, so that one yielding no object stays null. dynamic_cast passes
            // null through, and it filters out bullets, ships and lights as well.
            SceneObject* object = nullptr;
            scene->Get(i, object);
            Asteroid* a = dynamic_cast<Asteroid*>(object);
            if (a && a != parent) found.push_back(a);
        }
        return found;
    }
    static Bullet* AddBullet(D3DXVECTOR3 at, float damage, int32_t shooterId) {
        // Handed to the scene through Add, so tests keep only a pointer for looking at it. The
        // shooter is stored as an id and not as a pointer, which lets a test name a ship that does
        // not exist.
        Bullet* bullet = new Bullet();
        bullet->SetRadius(0.3f);
        bullet->SetPositionVector(at);
        bullet->SetVelocity(0.0f, 0.0f, 1000.0f);
        bullet->damage = damage;
        bullet->shooterId = shooterId;
        return Add(bullet);
    }
};

// Above the threshold a hit first sets health to the damage, and then the type's share is taken
// off: 150 becomes 10, then 0. Health of 100 does not trigger that step. The table fixes the
// shares: type 3 takes 0.5 of the damage, types 7 and 8 take 0.15, and type 6 takes 0.25.
TEST_F(AsteroidTest, DamageByTypeAfterTheFirstBigHit) {
    struct Case {
        float health;
        int32_t type;
        float damage, after;
    } cases[] = {
        {150.0f, 0, 10.0f, 0.0f},  // 10 first, then 10 off
        {100.0f, 0, 10.0f, 90.0f},
        {50.0f, 3, 10.0f, 45.0f},
        {50.0f, 8, 10.0f, 48.5f},
        {50.0f, 7, 10.0f, 48.5f},
        {50.0f, 6, 4.0f, 49.0f},
        {50.0f, 9, 10.0f, 50.0f},   // unknown type: no damage
        {150.0f, -1, 10.0f, 10.0f},  // only the first step
        {5.0f, 0, 20.0f, -15.0f},   // never clamped
    };
    for (const Case& c : cases) {
        // A plain local asteroid, not in the scene, so nothing but the damage rule touches its
        // health.
        Asteroid asteroid;
        asteroid.health = c.health;
        asteroid.type = c.type;
        DamageAsteroid(&asteroid, c.damage);
        EXPECT_FLOAT_EQ(asteroid.health, c.after) << c.health << " type " << c.type;
    }
}

// Radius 30 with type 8 gives 30 x 8 = 240, while types outside the table score 0. Added to
// 2147483000 this still fits as 2147483240, but 2147483500 + 240 would pass INT32_MAX and stops
// there.
TEST_F(AsteroidTest, ScoreIsRadiusTimesTheTypeFactorTruncated) {
    PlayerShip* ship = MakeShip();
    // A level's absurd size, and a sum past the range, saturate instead of
    // wrapping.
    struct Case {
        float radius;
        int32_t type;
        int32_t before;
        int32_t score;
    } cases[] = {{30.0f, 8, 0, 240},
                 {10.9f, 1, 0, 13},
                 {20.0f, 0, 0, 20},
                 {20.0f, 9, 0, 0},
                 {20.0f, -1, 0, 0},
                 {30.0f, 8, 1000, 1240},
                 {1e30f, 0, 0, INT32_MAX},
                 {30.0f, 8, 2147483000, 2147483240},
                 {30.0f, 8, 2147483500, INT32_MAX},
                 {1e30f, 8, INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        Asteroid asteroid;
        asteroid.SetRadius(c.radius);
        asteroid.type = c.type;
        // AddScore adds to what the ship has, so the starting score is set anew for each case.
        ship->score = c.before;
        AddScore(&asteroid, ship);
        EXPECT_EQ(ship->score, c.score) << c.radius << " type " << c.type << " after " << c.before;
    }
    // This ship was never added to the scene, so the test has to delete it.
    delete ship;
}

TEST_F(AsteroidTest, MeshByRadius) {
    struct Case {
        // The upper ends belong to the smaller mesh: 5, 25, 50 and 65 still take meshes 0 to 3,
        // and anything larger takes mesh 4. Zero and negative radii give handle 0 rather than the
        // smallest mesh.
        float radius;
        int32_t mesh;
    } cases[] = {{5.0f, meshAsteroid0},  {5.5f, meshAsteroid1},  {25.0f, meshAsteroid1},
                 {25.5f, meshAsteroid2}, {50.0f, meshAsteroid2}, {65.0f, meshAsteroid3},
                 {65.5f, meshAsteroid4}, {100.0f, meshAsteroid4}, {0.0f, 0},
                 {-3.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(AsteroidMeshHandle(c.radius), c.mesh) << c.radius;
}

TEST_F(AsteroidTest, TypesAndRenderModes) {
    EXPECT_EQ(AsteroidTypeFromInt(0), 0);
    EXPECT_EQ(AsteroidTypeFromInt(8), 8);
    // A number from outside falls back to type 0, whereas looking up a material for an unknown
    // type gives null. Callers should convert the number first if they need a material.
    EXPECT_EQ(AsteroidTypeFromInt(9), 0);
    EXPECT_EQ(AsteroidTypeFromInt(-1), 0);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(GetAsteroidMaterial(t), asteroidModes[t]);
    EXPECT_EQ(GetAsteroidMaterial(8), reflectionMode);
    EXPECT_EQ(GetAsteroidMaterial(9), nullptr);
    EXPECT_FLOAT_EQ(HullDamageFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(HullDamageFactor(3), 1.0f);
    // The checked values fit a third of the type that never drops below 1: types 0 and 3 give 1,
    // and type 7 gives 7/3.
    EXPECT_FLOAT_EQ(HullDamageFactor(7), 7.0f / 3.0f);
}

TEST_F(AsteroidTest, TypeSixPullsEveryShipInReach) {
    // Radius 10: reach 500.
    Asteroid* puller = AddAsteroid({0, 0, 0}, 10.0f, 6, 10.0f);
    PlayerShip* near = Add(MakeShip());
    near->SetRadius(10.0f);
    // The reach is exclusive: 499 is inside, while the ship at exactly 500 below keeps its zero
    // velocity.
    near->SetPosition(499.0f, 0.0f, 0.0f);
    PlayerShip* far = Add(MakeShip());
    far->SetRadius(10.0f);
    far->SetPosition(0.0f, 0.0f, -500.0f);
    PlayerShip* second = Add(MakeShip());
    second->SetRadius(10.0f);
    second->SetPosition(0.0f, 0.0f, 300.0f);

    puller->Update(0.5f);
    // Equal radii: each moves by dt towards the other.
    EXPECT_FLOAT_EQ(VelocityOf(near).x, -0.5f);
    EXPECT_FLOAT_EQ(VelocityOf(second).z, -0.5f);
    EXPECT_EQ(VelocityOf(far), D3DXVECTOR3(0, 0, 0));
    // The puller gathers a share from both ships in reach, along x from the first and along z from
    // the second, so the loop over ships must not stop at the first one found.
    EXPECT_FLOAT_EQ(VelocityOf(puller).x, 0.5f);
    EXPECT_FLOAT_EQ(VelocityOf(puller).z, 0.5f);

    // Other types pull nothing.
    Asteroid* plain = AddAsteroid({0, 0, 0}, 10.0f, 5, 10.0f);
    // The ship still carries the pull from the earlier update, so the test compares with that
    // velocity and not with zero.
    D3DXVECTOR3 before = VelocityOf(near);
    plain->Update(0.5f);
    EXPECT_EQ(VelocityOf(near), before);
}

TEST_F(AsteroidTest, TheHeavierBodyIsPulledLess) {
    // The velocity change of a body is the other's radius over its own, squared, times the elapsed
    // time. At twice the ship's radius, the asteroid gains a sixteenth of what the ship does.
    Asteroid* puller = AddAsteroid({0, 0, 0}, 40.0f, 6, 10.0f);
    PlayerShip* ship = Add(MakeShip());  // radius 20
    ship->SetPosition(100.0f, 0.0f, 0.0f);
    puller->Update(0.1f);
    EXPECT_FLOAT_EQ(VelocityOf(ship).x, -0.4f);       // (40 / 20)^2 x 0.1
    EXPECT_FLOAT_EQ(VelocityOf(puller).x, 0.025f);    // (20 / 40)^2 x 0.1
}

TEST_F(AsteroidTest, AsteroidsWrapAcrossTheField) {
    Asteroid* asteroid = AddAsteroid({-300.0f, 0, 0}, 10.0f, 0, 10.0f);
    // No time passes, so the change of place comes from the wrap alone and not from movement.
    asteroid->Update(0.0f);
    EXPECT_FLOAT_EQ(PositionOf(asteroid).x, 289.0f);
}

TEST_F(AsteroidTest, TheDestroyingShotScoresSplitsAndExplodesTheOtherChangesNothing) {
    PlayerShip* ship = SpawnShip();
    // Far enough away not to touch the asteroid, so the score comes from the shot and not from
    // ramming.
    ship->SetPosition(0.0f, 0.0f, -150.0f);  // out of reach
    Asteroid* asteroid = AddAsteroid({0, 0, 0}, 30.0f, 0, 10.0f);
    Bullet* first = AddBullet({0, 0, 0}, 15.0f, ship->GetId());
    Bullet* second = AddBullet({1, 0, 0}, 15.0f, ship->GetId());
    // Both shots overlap the asteroid in the same pass. The first takes it from 10 to -5; the
    // second finds it dead and leaves health, score and fragments alone, or health would be -20
    // and there would be four fragments.
    scene->Collide();
    EXPECT_TRUE(asteroid->IsDead());
    EXPECT_TRUE(first->IsDead());
    EXPECT_TRUE(second->IsDead());  // by its own Collide
    EXPECT_FLOAT_EQ(asteroid->health, -5.0f);
    // Radius 30 times the type 0 factor of 1, scored once.
    EXPECT_EQ(ship->score, 30);
    EXPECT_EQ(Fragments(asteroid).size(), 2u);
    EXPECT_EQ(Lights("Explosion Lightsource").size(), 1u);
    // Both shots make their own impact light, although only one explosion happens.
    EXPECT_EQ(Lights("Impact Effect Lightsource").size(), 2u);
}

TEST_F(AsteroidTest, AShotThatDoesNotDestroyOnlyDamages) {
    Asteroid* asteroid = AddAsteroid({0, 0, 0}, 30.0f, 2, 50.0f);
    Flame* flame = new Flame();
    flame->SetRadius(0.3f);
    flame->damage = 20.0f;
    Add(flame);
    scene->Collide();
    // 20 damage costs 13 health, so type 2 takes 0.65 of it.
    EXPECT_FLOAT_EQ(asteroid->health, 37.0f);
    EXPECT_FALSE(asteroid->IsDead());
    EXPECT_TRUE(flame->IsDead());  // its own Collide
    EXPECT_TRUE(Fragments(asteroid).empty());
}

TEST_F(AsteroidTest, AShotWithoutAShooterStillDestroysButScoresNothing) {
    Asteroid* asteroid = AddAsteroid({0, 0, 0}, 30.0f, 0, 1.0f);
    AddBullet({0, 0, 0}, 10.0f, 4000);  // no such object
    scene->Collide();
    EXPECT_TRUE(asteroid->IsDead());
    EXPECT_EQ(Fragments(asteroid).size(), 2u);
    // No power-up appears either when the shooter cannot be found.
    EXPECT_EQ(CountGameType(kGameTypePowerUp), 0);
}

TEST_F(AsteroidTest, RammingTakesHullOrEnergyByShield) {
    struct Case {
        bool shield;
        float hull, energy;
    } cases[] = {{false, 20.0f, 100.0f}, {true, 100.0f, 60.0f}};
    for (const Case& c : cases) {
        PlayerShip* ship = Add(MakeShip());
        ship->shieldOn = c.shield;
        ship->SetPosition(0.0f, 0.0f, 50.0f);
        // Type 6, radius 40: factor 2.
        Asteroid* asteroid = AddAsteroid({0, 0, 0}, 40.0f, 6, 40.0f);
        // Called directly rather than through a collision pass. The hit is radius 40 x 2 = 80:
        // without a shield the hull falls from 100 to 20, and with one the energy pays half, 40,
        // and the hull stays whole.
        OnShipAsteroidCollision(asteroid, ship);
        EXPECT_FLOAT_EQ(ship->hull, c.hull);
        EXPECT_FLOAT_EQ(ship->energy, c.energy);
        // The ship hits with its radius, 20, through armour 0.25.
        EXPECT_FLOAT_EQ(asteroid->health, 35.0f);
        EXPECT_TRUE(shakeActive);
        EXPECT_FLOAT_EQ(shakeMagnitude, 10.0f);
        EXPECT_TRUE(hitFlashTimer.IsRunning());
        // Taking the events also empties the queue, which is why the second case again finds
        // exactly one: the event that ends the shake 500 after the current clock time.
        auto events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].second, kEventShakeOff);
        EXPECT_EQ(events[0].first, gameClock.GetElapsed() + 500);
    }
}

TEST_F(AsteroidTest, RammingBouncesBothApart) {
    PlayerShip* ship = Add(MakeShip());
    ship->SetPosition(0.0f, 0.0f, 50.0f);
    ship->SetVelocity(0.0f, 0.0f, -30.0f);
    Asteroid* asteroid = AddAsteroid({0, 0, 0}, 40.0f, 0, 100.0f);  // survives
    asteroid->SetVelocity(0.0f, 0.0f, 10.0f);
    // Each body is moved out by a hundredth of the distance between them, 0.5 here. The new
    // velocity is the average of the old one and the push: the ship's is (-30 + 30) / 2 = 0, the
    // asteroid's (10 - 17.5) / 2 = -3.75.
    OnShipAsteroidCollision(asteroid, ship);

    // d = 50; the ship is pushed along +z, the asteroid along -z.
    EXPECT_FLOAT_EQ(PositionOf(ship).z, 50.5f);
    EXPECT_FLOAT_EQ(PositionOf(asteroid).z, -0.5f);
    // JS = (n(n(vA) + nAS) |vA| + nAS d / 10) (rA / rS) = (10 + 5) x 2 along +z.
    EXPECT_FLOAT_EQ(VelocityOf(ship).z, (-30.0f + 30.0f) / 2.0f);
    // JA = (n(n(vS) + nSA) |vS| + nSA d / 10) (rS / rA) = -(30 + 5) x 0.5.
    EXPECT_FLOAT_EQ(VelocityOf(asteroid).z, (10.0f - 17.5f) / 2.0f);
    // No x velocity before: no turn.
    D3DXVECTOR3 forward;
    ship->GetForward(&forward);
    EXPECT_FLOAT_EQ(forward.z, 1.0f);
}

TEST_F(AsteroidTest, RammingTurnsTheShipByItsSidewaysSpeed) {
    PlayerShip* ship = Add(MakeShip());
    ship->SetPosition(0.0f, 0.0f, 50.0f);
    // The turn in degrees is the sideways speed divided by 30, so 1350 gives 45 and the forward
    // vector ends with equal x and z parts.
    ship->SetVelocity(30.0f * 45.0f, 0.0f, 0.0f);  // 45 degrees
    Asteroid* asteroid = AddAsteroid({0, 0, 0}, 40.0f, 0, 1000.0f);
    OnShipAsteroidCollision(asteroid, ship);
    D3DXVECTOR3 forward;
    ship->GetForward(&forward);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5f);
}

TEST_F(AsteroidTest, AnAsteroidAShotDestroyedEarlierInThePassIsSplitAgainByTheShip) {
    // Slot order puts the shot's pair before the ship's.
    Asteroid* asteroid = AddAsteroid({0, 0, 0}, 30.0f, 0, 5.0f);
    // Added before the ship so that it gets the earlier slot. The ship's id is not known yet, so
    // the shooter starts as -1 and is filled in once the ship exists.
    Bullet* bullet = AddBullet({0, 0, 0}, 10.0f, -1);
    PlayerShip* ship = SpawnShip();
    ship->SetPosition(0.0f, 0.0f, 40.0f);
    bullet->shooterId = ship->GetId();
    scene->Collide();
    EXPECT_TRUE(asteroid->IsDead());
    EXPECT_EQ(ship->score, 30);  // the ramming scores nothing
    // Two from the shot and two from the ramming: the ship's handler does not skip an asteroid
    // that is already dead. The ship also pays in full, 100 - 30 = 70.
    EXPECT_EQ(Fragments(asteroid).size(), 4u);
    EXPECT_EQ(Lights("Explosion Lightsource").size(), 2u);
    EXPECT_FLOAT_EQ(ship->hull, 70.0f);
}

TEST_F(AsteroidTest, ADestroyedRammedAsteroidSplitsAndExplodesWithoutScore) {
    PlayerShip* ship = Add(MakeShip());
    ship->SetPosition(0.0f, 0.0f, 40.0f);
    Asteroid* asteroid = AddAsteroid({0, 0, 0}, 30.0f, 0, 10.0f);
    // Health 10 does not survive the ship's hit, so the bounce, the split and the explosion all
    // happen within this one call.
    OnShipAsteroidCollision(asteroid, ship);
    EXPECT_TRUE(asteroid->IsDead());
    EXPECT_EQ(ship->score, 0);
    EXPECT_EQ(Fragments(asteroid).size(), 2u);
    auto lights = Lights("Explosion Lightsource");
    // Asserted because the next check reads the first light. The distance was 40, so the asteroid
    // had been pushed back by 0.4.
    ASSERT_EQ(lights.size(), 1u);
    // At the asteroid's place after the bounce.
    EXPECT_FLOAT_EQ(PositionOf(lights[0]->GetLight(0)).z, -0.4f);
}

TEST_F(AsteroidTest, SplittingBySize) {
    for (int seed = 1; seed <= 20; ++seed) {
        // Seeding makes the draws repeatable, and the twenty seeds let the ranges below be tried
        // with different draws. The seed is printed when the number of fragments is wrong.
        crt::srand(seed);
        Asteroid* small = AddAsteroid({0, 0, 0}, 6.0f, 0, -1.0f);
        SplitAsteroid(small, D3DXVECTOR3(1, 0, 0), 2);
        EXPECT_TRUE(Fragments(small).empty()) << seed;
        // The small asteroid has to go, since Fragments returns every other asteroid and would
        // count it with the big one's pieces.
        scene->Remove(small->GetId());

        Asteroid* big = AddAsteroid({0, 0, 0}, 20.0f, 3, -1.0f);
        big->SetAngularVelocity(0.2f, 0.0f, 0.0f);
        // The direction has length 7, yet the fragments leave at about 100 along it, so only its
        // direction counts and not its length.
        SplitAsteroid(big, D3DXVECTOR3(0, 0, 7), 2);
        auto fragments = Fragments(big);
        ASSERT_EQ(fragments.size(), 2u) << seed;
        for (Asteroid* f : fragments) {
            float r = f->GetRadius();
            EXPECT_GE(r, 6.0f - 1e-4f);
            EXPECT_LT(r, 16.0f);
            // A fragment's health starts equal to its radius, whatever the parent had left. The
            // type, and with it the render mode, is inherited.
            EXPECT_FLOAT_EQ(f->health, r);
            EXPECT_EQ(f->type, 3);
            EXPECT_STREQ(f->GetName(), "Asteroid (from collision)");
            EXPECT_EQ(f->GetRenderMode(), GetAsteroidMaterial(3));
            // 100 along the direction, give or take the shared drift.
            EXPECT_NEAR(VelocityOf(f).z, 100.0f, 5.0f);
            D3DXVECTOR3 spin;
            f->GetAngularVelocity(&spin);
            // The parent spins at 0.2, and its fragments keep at least half of that in either
            // direction.
            EXPECT_GE(std::fabs(spin.x), 0.1f - 1e-6f);
        }
        // They leave on opposite sides and drift apart.
        D3DXVECTOR3 a = PositionOf(fragments[0]), b = PositionOf(fragments[1]);
        EXPECT_FLOAT_EQ(a.x, -b.x);
        EXPECT_FLOAT_EQ(a.z, -b.z);
        EXPECT_FLOAT_EQ(VelocityOf(fragments[0]).x, -VelocityOf(fragments[1]).x);
        // The next seed starts from an empty scene. The fragment pointers are not used after this.
        scene->DeleteAll();
    }
}

// The shared offset's x is the first draw, its z the second.
TEST_F(AsteroidTest, TheFragmentOffsetDrawsXThenZ) {
    crt::srand(1);  // draws 41, then 18467
    // Dividing by 32768 brings a draw into the range from 0 up to but not including 1: a is about
    // 0.00125 and b about 0.56357.
    const float a = 41 / 32768.0f, b = 18467 / 32768.0f;
    Asteroid* big = AddAsteroid({0, 0, 0}, 20.0f, 0, -1.0f);
    SplitAsteroid(big, D3DXVECTOR3(0, 0, 7), 2);
    auto fragments = Fragments(big);
    ASSERT_EQ(fragments.size(), 2u);
    D3DXVECTOR3 p = PositionOf(fragments[0]), v = VelocityOf(fragments[0]);
    // The offset is radius 20 times the draws, about 0.025 in x and 11.27 in z. The two differ so
    // much that swapping the draws would fail at once. The same draws times 5 give the drift, so z
    // speed is about 102.82.
    EXPECT_NEAR(p.x, 20.0f * a, 1e-4f);
    EXPECT_NEAR(p.z, 20.0f * b, 1e-4f);
    EXPECT_NEAR(v.x, 5.0f * a, 1e-4f);
    EXPECT_NEAR(v.z, 100.0f + 5.0f * b, 1e-4f);
}

}  // namespace
}  // namespace objectstest
