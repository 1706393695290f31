// Power-ups: the chance and the kind bands, the pair's motion, collection
// by the ship and what each kind gives.

#include <gtest/gtest.h>

#include <cstring>

#include "game/GameTypes.h"
#include "game/PowerUp.h"
#include "game/Resources.h"
#include "graphics/mesh.h"
#include "tests/game/fake_game_audio.h"
#include "tests/game/fake_game_device.h"
#include "tests/game/kept_sound_handles.h"
#include "tests/game/objects_fixture.h"
#include "tests/game/working_folder.h"

namespace objectstest {
namespace {

// Makes power-ups appear on demand by searching for random seeds whose first draws fall where a
// test needs them, then checks the pair, its motion and its gifts. A seed search repeats the draws
// of SpawnPowerUp in the same order, so a change to that order breaks the seeded tests. Every
// search leaves the generator in some later state, and the caller must seed again before it
// spawns. The render modes are members of the fixture, told apart by address, and the game's
// pointers to them are set and cleared around each test.
class PowerUpTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The game's meshes, so that each letter's mesh can be told apart.
        folder.CopyFromGame("models");
        engineSystems.device = device.Get();
        LoadMeshes();
        ASSERT_NE(meshManager, nullptr);
        // The kind tests compare mesh pointers. If letters failed to load they would all be null
        // and equal, and those comparisons would pass for nothing.
        for (int32_t letter : {meshLetterX, meshLetterB, meshLetterS, meshLetterF, meshLetterL})
            ASSERT_NE(meshManager->Get(letter), nullptr) << letter;
        gradientMode = &gradient;
        shieldMode = &shield;
        shield3Mode = &shield3;
        shooter = MakeShip();
        asteroid = AddAsteroid({30, 0, -40}, 20.0f, 0, -1.0f);
    }
    void TearDown() override {
        // The pointers aim at members that die with the fixture, so they must not outlive the
        // test.
        gradientMode = shieldMode = shield3Mode = nullptr;
        delete shooter;
        World::TearDown();  // the power-ups with the scene, before their meshes
        delete meshManager;
        meshManager = nullptr;
    }

    // A seed with which SpawnPowerUp makes a power-up whose kind draw k lies
    // strictly between low and high (its first two draws).
    static unsigned SeedFor(float low, float high) {
        // Returns the lowest seed that fits, so equal bounds give the same seed on each call. The
        // end of the range keeps an impossible band from looping for ever; the failure is recorded
        // and 1 is returned just to have a value.
        for (unsigned seed = 1; seed < 5000000; ++seed) {
            crt::srand(seed);
            float chance = RandomFloat(100.0f);
            float k = RandomFloat(55.0f);
            // The first draw, out of 100, decides whether there is a power-up and the second, out
            // of 55, picks its kind. The band 50.1 to 55 therefore fits about one seed in 112: a
            // tenth times 4.9 / 55.
            if (chance < 10.0f && k > low && k < high) return seed;
        }
        ADD_FAILURE() << "no seed for " << low << " < k < " << high;
        return 1;
    }

    // The shell and the letter SpawnPowerUp added, or nulls.
    void Spawned(PowerUp*& shell, PowerUp*& letter) {
        // Both are cleared first, so callers may pass uninitialised pointers and can read a null
        // shell as no power-up.
        shell = letter = nullptr;
        for (int i = 0; i < scene->GetCount(); ++i) {
            SceneObject* object = nullptr;
            scene->Get(i, object);
            PowerUp* p = dynamic_cast<PowerUp*>(object);
            // A killed object can keep its slot until a later scene pass, so the dead are skipped.
            // An empty slot gives a null object, which the cast passes on as null.
            if (!p || p->IsDead()) continue;
            if (std::strcmp(p->GetName(), "PowerUp Shell") == 0) shell = p;
            if (std::strcmp(p->GetName(), "PowerUp Letter") == 0) letter = p;
        }
    }
    void ClearPowerUps() {
        for (int i = 0; i < scene->GetCount(); ++i) {
            SceneObject* object = nullptr;
            scene->Get(i, object);
            if (dynamic_cast<PowerUp*>(object)) scene->Remove(i);
        }
    }

    // The first seeds with which SpawnPowerUp's kind draw lies strictly
    // between low and high.
    static std::vector<unsigned> SeedsFor(float low, float high, size_t n) {
        std::vector<unsigned> seeds;
        // A band 0.1 wide fits about one seed in 5500, so twelve of them take some 66000 tries on
        // average, far below the limit.
        for (unsigned seed = 1; seed < 5000000 && seeds.size() < n; ++seed) {
            crt::srand(seed);
            float chance = RandomFloat(100.0f);
            float k = RandomFloat(55.0f);
            if (chance < 10.0f && k > low && k < high) seeds.push_back(seed);
        }
        // An ASSERT cannot be used in a function that returns a value, so a short list is reported
        // and still handed back.
        EXPECT_EQ(seeds.size(), n) << low << " < k < " << high;
        return seeds;
    }

    WorkingFolder folder;
    FakeGameDevice device;
    RenderMode gradient, shield, shield3;
    PlayerShip* shooter = nullptr;
    Asteroid* asteroid = nullptr;
};

TEST_F(PowerUpTest, OneTimeInTenAPairAtTheAsteroid) {
    int made = 0;
    crt::srand(7);
    for (int i = 0; i < 2000; ++i) {
        SpawnPowerUp(asteroid, shooter);
        PowerUp *shell, *letter;
        Spawned(shell, letter);
        if (shell) {
            ++made;
            ASSERT_NE(letter, nullptr);
            // Spawned must find the next pair alone, and a try without a power-up must not see
            // this one again.
            ClearPowerUps();
        }
    }
    // At one in ten, 2000 tries should give about 200. The spread is about 13, so 140 and 260
    // leave more than four spreads on either side, and the fixed seed makes the count repeat.
    EXPECT_GT(made, 140);
    EXPECT_LT(made, 260);
}

TEST_F(PowerUpTest, ThePairAndItsHeading) {
    crt::srand(SeedFor(0.0f, 55.0f));
    SpawnPowerUp(asteroid, shooter);  // an asteroid at rest
    PowerUp *shell, *letter;
    Spawned(shell, letter);
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(shell->GetGameType(), kGameTypePowerUp);
    EXPECT_TRUE(shell->collectable);
    EXPECT_FALSE(letter->collectable);
    EXPECT_EQ(shell->attachment, letter);
    // Spawn order shows in the ids here, so the letter must be added before its shell.
    EXPECT_LT(letter->GetId(), shell->GetId());  // the letter goes in first
    EXPECT_EQ(VelocityOf(shell), D3DXVECTOR3(0, 0.3f, 0));
    EXPECT_EQ(VelocityOf(letter), D3DXVECTOR3(0, 0.3f, 0));
    EXPECT_EQ(PositionOf(shell), D3DXVECTOR3(30, 0, -40));
    // The radius counts the scale: 30 x 0.3 = 9, the same shell that the reach test below builds
    // by hand.
    EXPECT_FLOAT_EQ(shell->GetRadius(), 9.0f);
    EXPECT_FLOAT_EQ(letter->GetRadius(), 20.0f);
    EXPECT_EQ(letter->GetRenderMode(), &gradient);
    D3DXVECTOR3 spin;
    letter->GetAngularVelocity(&spin);
    EXPECT_EQ(spin, D3DXVECTOR3(-1, -1, -1));
    shell->GetAngularVelocity(&spin);
    EXPECT_EQ(spin, D3DXVECTOR3(1, 1, 1));

    // A moving asteroid: its heading, flat, then 0.3 up.
    ClearPowerUps();
    asteroid->SetVelocity(0.0f, 0.0f, -8.0f);
    // The first spawn has used up draws, so the generator is seeded again to be certain of a
    // second pair.
    crt::srand(SeedFor(0.0f, 55.0f));
    SpawnPowerUp(asteroid, shooter);
    Spawned(shell, letter);
    ASSERT_NE(shell, nullptr);
    // The speed of 8 is cut to a heading of length 1, and the rise of 0.3 is added afterwards
    // without scaling it again.
    EXPECT_EQ(VelocityOf(shell), D3DXVECTOR3(0, 0.3f, -1.0f));
}

TEST_F(PowerUpTest, KindBandsWhereALaterBandWins) {
    // Ammunition and lives wear shieldMode, upgrades and the laser
    // shield3Mode; where a band overrides an earlier one its ammunition may
    // keep the earlier band's upgrade look, so there the look is not fixed.
    struct Case {
        // Both bounds are left out, which is why the first band starts at -0.1: a draw of exactly
        // 0 still counts. The slices 0.1 wide are where two bands claim the same draw; 5.05 lies
        // in the X band too, yet must give the B letter.
        float low, high;
        // Equal kinds mark a band that has no upgrade of its own.
        int32_t ammoKind, upgradeKind;
        int32_t* letter;
        bool ammoLookFixed;
    } cases[] = {
        {-0.1f, 5.0f, 7, 7, &meshLetterX, true},
        {5.0f, 5.1f, 5, 6, &meshLetterB, true},  // B over X
        {5.1f, 10.0f, 5, 6, &meshLetterB, true},
        {10.0f, 10.1f, 3, 4, &meshLetterS, false},  // S over B
        {10.1f, 25.0f, 3, 4, &meshLetterS, true},
        {25.0f, 25.1f, 0, 1, &meshLetterF, false},  // F over S
        {25.1f, 50.0f, 0, 1, &meshLetterF, true},
        {50.0f, 50.1f, 2, 2, &meshLetterL, true},  // L over F
        {50.1f, 55.0f, 2, 2, &meshLetterL, true},
    };
    for (const Case& c : cases) {
        int ammo = 0, upgrades = 0;
        // The search hands out the same first twelve seeds each time, so whether both ammunition
        // and upgrades turn up below does not vary from run to run.
        for (unsigned seed : SeedsFor(c.low, c.high, 12)) {
            crt::srand(seed);
            SpawnPowerUp(asteroid, shooter);
            PowerUp *shell, *letter;
            Spawned(shell, letter);
            ASSERT_NE(shell, nullptr);
            EXPECT_EQ(letter->GetMesh(), meshManager->Get(*c.letter)) << c.low << ": seed " << seed;
            EXPECT_EQ(shell->GetMesh(), meshManager->Get(meshShield));
            ASSERT_TRUE(shell->kind == c.ammoKind || shell->kind == c.upgradeKind) << c.low << ": " << shell->kind;
            // In the X and laser bands both kinds are the same, so without the second condition
            // every pair there would count as an upgrade.
            const bool upgrade = shell->kind == c.upgradeKind && c.upgradeKind != c.ammoKind;
            // Kind 2 is counted with the ammunition but wears the upgrade look, so it needs its
            // own test.
            const bool laser = shell->kind == 2;
            if (upgrade || laser) {
                EXPECT_EQ(shell->GetRenderMode(), &shield3) << c.low << ": kind " << shell->kind;
            } else if (c.ammoLookFixed) {
                EXPECT_EQ(shell->GetRenderMode(), &shield) << c.low << ": kind " << shell->kind;
            }
            (upgrade ? upgrades : ammo)++;
            ClearPowerUps();
        }
        EXPECT_GT(ammo, 0) << c.low;
        if (c.upgradeKind != c.ammoKind) {
            EXPECT_GT(upgrades, 0) << c.low;
        }
    }
}

TEST_F(PowerUpTest, UpgradesOnlyBelowLevelThreeTheLaserAlways) {
    // Slot 0 is the laser's level. Setting it to 9 shows at the end that the level limit does not
    // hold the laser back.
    shooter->powerLevel[0] = 9;
    int upgrades = 0;
    for (int round = 0; round < 2; ++round) {
        // Slot 2 is the level that kind 4 raises: below the limit in the first round and at it in
        // the second.
        shooter->powerLevel[2] = round == 0 ? 1 : 3;
        // Cleared for each round, so that after the loop the count stands for the round at level
        // three alone.
        upgrades = 0;
        for (unsigned seed = 1, found = 0; found < 120 && seed < 5000000; ++seed) {
            crt::srand(seed);
            float chance = RandomFloat(100.0f), k = RandomFloat(55.0f);
            if (!(chance < 10.0f && k > 10.1f && k < 25.0f)) continue;
            ++found;
            // The search has spent the two draws, and SpawnPowerUp must see them again from the
            // start.
            crt::srand(seed);
            SpawnPowerUp(asteroid, shooter);
            PowerUp *shell, *letter;
            Spawned(shell, letter);
            ASSERT_NE(shell, nullptr);
            ASSERT_TRUE(shell->kind == 3 || shell->kind == 4);
            if (shell->kind == 4) ++upgrades;
            ClearPowerUps();
        }
        if (round == 0) {
            // 120 pairs at one in four would give about 30, so more than 10 leaves wide room.
            EXPECT_GT(upgrades, 10);  // about one in four
        }
    }
    EXPECT_EQ(upgrades, 0);

    crt::srand(SeedFor(50.1f, 55.0f));
    SpawnPowerUp(asteroid, shooter);
    PowerUp *shell, *letter;
    Spawned(shell, letter);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->kind, 2);
}

TEST_F(PowerUpTest, WhatEachKindGives) {
    KeptSoundHandles kept;
    FakeGameAudio audio;
    audio.Load({{&soundAmmoUp, "sfx_ammoup.wav"}, {&soundPowerUp, "sfx_powerup.wav"},
                {&soundExtraLife, "sfx_extra_life.wav"}});
    // By kind: the ammo slot and gain of two collections, the level slot,
    // and the clip each collection plays twice.
    const int ammoSlot[8] = {1, -1, -1, 2, -1, 3, -1, -1};
    const int ammoGain[8] = {200, 0, 0, 200, 0, 2, 0, 0};
    const int levelSlot[8] = {-1, 1, 0, -1, 2, -1, 3, -1};
    const char* clip[8] = {"sfx_ammoup.wav", "sfx_powerup.wav", "sfx_powerup.wav", "sfx_ammoup.wav",
                           "sfx_powerup.wav", "sfx_ammoup.wav", "sfx_powerup.wav", "sfx_extra_life.wav"};
    // Kind 8 lies past the end of the tables, so each lookup below is guarded by kind < 8 before
    // the index is used.
    for (int32_t kind = 0; kind <= 8; ++kind) {  // 8: unknown, nothing
        PlayerShip* ship = MakeShip();
        int32_t ammo[8], levels[8];
        // The counts before collection are kept, so that the test does not depend on what a new
        // ship starts with and also catches a gift in a wrong slot.
        std::memcpy(ammo, ship->ammo, sizeof ammo);
        std::memcpy(levels, ship->powerLevel, sizeof levels);
        int32_t lives = ship->lives;
        PowerUp shell;
        shell.kind = kind;
        audio.Forget();
        ApplyPowerUp(&shell, ship);
        ApplyPowerUp(&shell, ship);  // twice
        // Two collections, each playing its clip twice, make four plays. The total is checked as
        // well as the clip, so a second sound would show.
        EXPECT_EQ(audio.AllPlays(), kind < 8 ? 4 : 0) << "kind " << kind;
        if (kind < 8) {
            EXPECT_EQ(audio.Plays(clip[kind]), 4) << "kind " << kind;
        }
        for (int i = 0; i < 8; ++i) {
            int wantAmmo = ammo[i] + (kind < 8 && ammoSlot[kind] == i ? ammoGain[kind] : 0);
            // One level for each of the two collections.
            int wantLevel = levels[i] + (kind < 8 && levelSlot[kind] == i ? 2 : 0);
            EXPECT_EQ(ship->ammo[i], wantAmmo) << "kind " << kind << " slot " << i;
            EXPECT_EQ(ship->powerLevel[i], wantLevel) << "kind " << kind << " slot " << i;
        }
        EXPECT_EQ(ship->lives, lives + (kind == 7 ? 2 : 0));
        delete ship;
    }
}

TEST_F(PowerUpTest, TheShellCarriesTheLetterAndRisesEverFaster) {
    crt::srand(SeedFor(0.0f, 55.0f));
    SpawnPowerUp(asteroid, shooter);
    PowerUp *shell, *letter;
    Spawned(shell, letter);
    ASSERT_NE(shell, nullptr);
    shell->SetVelocity(10.0f, 2.0f, 0.0f);
    shell->Update(0.5f);
    // The rise goes from 2 to 3 in half a second while the sideways speed stays at 10, which
    // carries x from 30 to 35.
    EXPECT_FLOAT_EQ(VelocityOf(shell).y, 3.0f);
    EXPECT_FLOAT_EQ(VelocityOf(shell).x, 10.0f);
    EXPECT_EQ(PositionOf(letter), PositionOf(shell));
    EXPECT_FLOAT_EQ(PositionOf(shell).x, 35.0f);

    // Without a rise it never speeds up.
    shell->SetVelocity(0.0f, 0.0f, 0.0f);
    shell->Update(1.0f);
    EXPECT_EQ(VelocityOf(shell), D3DXVECTOR3(0, 0, 0));

    // Out of bounds above: the shell takes the letter with it.
    shell->SetPosition(0.0f, 1001.0f, 0.0f);
    // With zero seconds and no speed the shell stays at 1001, so its height alone is what kills
    // it.
    shell->Update(0.0f);
    EXPECT_TRUE(shell->IsDead());
    EXPECT_TRUE(letter->IsDead());
}

TEST_F(PowerUpTest, TheLetterIgnoresBoundsAndTheShip) {
    PowerUp* letter = Add(new PowerUp());
    letter->collectable = false;
    // Twice as high as the 1000 or so at which a shell dies.
    letter->SetPosition(0.0f, 2000.0f, 0.0f);
    letter->Update(0.1f);
    EXPECT_FALSE(letter->IsDead());

    PlayerShip* ship = Add(MakeShip());
    letter->SetPosition(0.0f, 0.0f, 0.0f);
    // Kind 7 would add a life, so an unchanged count shows that the letter gave nothing.
    letter->kind = 7;
    int32_t lives = ship->lives;
    letter->Collide(ship);
    EXPECT_FALSE(letter->IsDead());
    EXPECT_EQ(ship->lives, lives);
}

TEST_F(PowerUpTest, OnlyAShellWithinReachIsCollected) {
    PlayerShip* ship = Add(MakeShip());  // radius 20 at the origin
    struct Case {
        float height;
        // The reach is 20 + 30 x 0.3 = 29. At 28.9 the two overlap; at exactly 29.0 they just
        // touch, which is not enough.
        bool collected;
    } cases[] = {{28.9f, true}, {29.0f, false}};
    for (const Case& c : cases) {
        PowerUp* letter = Add(new PowerUp());
        letter->collectable = false;
        // Far from the ship, so the letter can die here just through the shell it is attached to.
        letter->SetPosition(500.0f, 0.0f, 0.0f);
        PowerUp* shell = Add(new PowerUp());
        shell->SetRadius(30.0f);
        shell->SetScaleUniform(0.3f);
        shell->attachment = letter;
        shell->kind = 0;
        shell->SetPosition(0.0f, c.height, 0.0f);
        int32_t ammo = ship->ammo[1];
        // The collision pass alone, without an update that would move the shell off its height.
        scene->Collide();
        EXPECT_EQ(shell->IsDead(), c.collected) << c.height;
        EXPECT_EQ(letter->IsDead(), c.collected) << c.height;
        EXPECT_EQ(ship->ammo[1], ammo + (c.collected ? 100 : 0)) << c.height;
        // The shell out of reach is still alive, so the pair is killed by hand and the update
        // clears it out before the next case.
        shell->Kill();
        letter->Kill();
        scene->Update(0.0f);
    }
}

}  // namespace
}  // namespace objectstest
