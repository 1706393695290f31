// Projectiles: their flags, lights, lifetimes, the field's edge and what
// they do on an asteroid.

#include <gtest/gtest.h>

#include "foundation/Timer.h"
#include "game/Bullet.h"
#include "game/Flame.h"
#include "game/GameTypes.h"
#include "game/Shockwave.h"
#include "graphics/Light.h"
#include "tests/game/objects_fixture.h"

namespace objectstest {
namespace {

// Puts shots into a scene and steps it by exact seconds to see when they die and what they leave
// behind. A shot makes its light when the scene takes it in and keeps that light's scene id, so
// type and position have to be set before Add. After an update that should end a shot, the tests
// look for it by game type and not through its pointer, which may no longer be valid.
class ProjectileTest : public World {
protected:
    // The light of a shot by its id.
    static Light* LightOf(int32_t lightId) {
        SceneObject* object = nullptr;
        scene->Get(lightId, object);
        LightSequence* sequence = dynamic_cast<LightSequence*>(object);
        // Null when the id is -1, the slot is empty or it holds something else, so callers that
        // are not sure must check first.
        return sequence ? sequence->GetLight(-1) : nullptr;
    }
    static int ObjectsInScene() {
        int n = 0;
        for (int i = 0; i < scene->GetCount(); ++i) {
            SceneObject* object = nullptr;
            scene->Get(i, object);
            // Slots can be empty, so the count of the scene alone would not do.
            if (object) ++n;
        }
        return n;
    }
};

TEST_F(ProjectileTest, FlagsAndGameTypes) {
    Bullet bullet;
    Flame flame;
    Shockwave wave;
    EXPECT_EQ(bullet.GetKind(), SceneObject::kObject3D);
    // A new bullet is a laser shot; a spread shot is the same class with its game type changed.
    EXPECT_EQ(bullet.GetGameType(), kGameTypeLaser);
    EXPECT_FALSE(bullet.IsVisible());  // the game's bullet pass draws it
    EXPECT_TRUE(bullet.IsCollidable());
    EXPECT_EQ(flame.GetGameType(), kGameTypeFlame);
    EXPECT_TRUE(flame.IsVisible());
    EXPECT_EQ(flame.lifetime, 1000u);
    EXPECT_EQ(wave.GetGameType(), kGameTypeShockwave);
    EXPECT_FALSE(wave.IsCollidable());
    EXPECT_EQ(wave.lifetime, 500u);
}

TEST_F(ProjectileTest, EachShotCarriesItsLightAndTakesItAlong) {
    struct Case {
        Object3D* shot;
        float r, g, b, range;
    };
    Bullet* spread = new Bullet();
    // Set before Add, because the light takes its colour from the game type when the shot enters
    // the scene.
    spread->SetGameType(kGameTypeSpread);
    Case cases[] = {
        {new Bullet(), 0.0f, 0.5f, 0.0f, 50.0f},
        {spread, 0.5f, 0.3f, 0.0f, 50.0f},
        {new Flame(), 1.0f, 1.0f, 0.0f, 50.0f},
        {new Shockwave(), 0.0f, 0.5f, 1.0f, 200.0f},
    };
    for (const Case& c : cases) {
        c.shot->SetPosition(10.0f, 0.0f, 20.0f);
        Add(c.shot);
        // Each class has its own lightId field, so the shot is tried as each class in turn. If
        // none fits, -1 stays and the null check below stops the test.
        int32_t lightId = -1;
        if (Bullet* b = dynamic_cast<Bullet*>(c.shot)) lightId = b->lightId;
        if (Flame* f = dynamic_cast<Flame*>(c.shot)) lightId = f->lightId;
        if (Shockwave* w = dynamic_cast<Shockwave*>(c.shot)) lightId = w->lightId;
        Light* light = LightOf(lightId);
        ASSERT_NE(light, nullptr);
        D3DLIGHT8 record;
        light->GetD3DLight(&record);
        EXPECT_EQ(record.Type, D3DLIGHT_POINT);
        EXPECT_FLOAT_EQ(record.Diffuse.r, c.r);
        EXPECT_FLOAT_EQ(record.Diffuse.g, c.g);
        EXPECT_FLOAT_EQ(record.Diffuse.b, c.b);
        EXPECT_FLOAT_EQ(record.Diffuse.a, 1.0f);
        EXPECT_FLOAT_EQ(record.Range, c.range);
        EXPECT_FLOAT_EQ(record.Attenuation0, 1.0f);
        EXPECT_EQ(PositionOf(light), D3DXVECTOR3(10.0f, 0.0f, 20.0f));
    }

    // Bullets and flames take their light along; the shockwave's stays.
    for (const Case& c : cases) c.shot->SetVelocity(100.0f, 0.0f, 0.0f);
    // A tenth of a second at 100 moves x from 10 to 20 and is well short of the lifetimes, so no
    // shot ends here.
    scene->Update(0.1f);
    EXPECT_FLOAT_EQ(PositionOf(LightOf(static_cast<Bullet*>(cases[0].shot)->lightId)).x, 20.0f);
    EXPECT_FLOAT_EQ(PositionOf(LightOf(static_cast<Flame*>(cases[2].shot)->lightId)).x, 20.0f);
    EXPECT_FLOAT_EQ(PositionOf(LightOf(static_cast<Shockwave*>(cases[3].shot)->lightId)).x, 10.0f);

    // Deleting a shot removes its light with it.
    EXPECT_EQ(ObjectsInScene(), 8);
    scene->Remove(cases[0].shot->GetId());
    EXPECT_EQ(ObjectsInScene(), 6);
}

TEST_F(ProjectileTest, AShotOutsideAnySceneIsDeletedWithoutALight) {
    // What Fire does with a shot a full scene refuses.
    Bullet* bullet = new Bullet();
    // Until a scene takes the shot in, -1 stands for no light, and deleting it must cope with
    // that.
    EXPECT_EQ(bullet->lightId, -1);
    delete bullet;
    Flame* flame = new Flame();
    delete flame;
}

TEST_F(ProjectileTest, ABulletLeavingTheFieldDiesWithoutAnImpact) {
    Bullet* bullet = Add(new Bullet());
    bullet->SetPosition(295.0f, 0.0f, 0.0f);
    bullet->SetVelocity(1000.0f, 0.0f, 0.0f);
    scene->Update(0.01f);  // 305, radius 0: out
    EXPECT_EQ(CountGameType(kGameTypeLaser), 0);
    // Leaving the field must not look like a hit: no sparks and no impact light.
    EXPECT_EQ(ParticleSystems(), 0);
    EXPECT_TRUE(Lights("Impact Effect Lightsource").empty());
}

TEST_F(ProjectileTest, ABulletMakesOneImpactForEveryAsteroidItTouchesInAPass) {
    AddAsteroid({0, 0, 0}, 30.0f, 0, 500.0f);
    AddAsteroid({10, 0, 0}, 30.0f, 0, 500.0f);
    Bullet* bullet = Add(new Bullet());
    bullet->SetRadius(0.3f);
    bullet->SetPosition(5.0f, 0.0f, 0.0f);
    bullet->damage = 1.0f;
    // Zero seconds keep the bullet at x = 5, inside both asteroids, whose centres are 5 away on
    // either side. The first hit does not end the pass for the bullet, so the second asteroid
    // gives an impact too.
    scene->Update(0.0f);
    EXPECT_EQ(CountGameType(kGameTypeLaser), 0);
    EXPECT_EQ(ParticleSystems(), 2);
    ASSERT_EQ(Lights("Impact Effect Lightsource").size(), 2u);
    // The light stands where the bullet is, not at the centre of an asteroid.
    EXPECT_EQ(PositionOf(Lights("Impact Effect Lightsource")[0]->GetLight(0)),
              D3DXVECTOR3(5.0f, 0.0f, 0.0f));
}

TEST_F(ProjectileTest, AShotIgnoresEverythingButAsteroids) {
    SpawnShip();
    Bullet* bullet = Add(new Bullet());
    bullet->SetRadius(0.3f);
    Flame* flame = Add(new Flame());
    flame->SetRadius(0.3f);
    scene->Update(0.0f);
    EXPECT_FALSE(bullet->IsDead());
    EXPECT_FALSE(flame->IsDead());
    EXPECT_EQ(ParticleSystems(), 0);
}

TEST_F(ProjectileTest, AFlameDiesOnlyOnceItsLifetimeIsExceeded) {
    Flame* flame = Add(new Flame());
    // Differs from the default 1000, so the test shows that the field is read.
    flame->lifetime = 1250;
    scene->Update(1.25f);
    EXPECT_EQ(flame->timer->GetElapsed(), 1250u);
    // At exactly 1250 the flame still lives; one millisecond more makes 1251 and ends it.
    EXPECT_FALSE(flame->IsDead());
    scene->Update(0.001f);
    EXPECT_EQ(CountGameType(kGameTypeFlame), 0);
}

TEST_F(ProjectileTest, AShockwaveDiesAfterItsLifetimeAndNeverCollides) {
    AddAsteroid({0, 0, 0}, 30.0f, 0, 5.0f);
    Shockwave* wave = Add(new Shockwave());
    wave->lifetime = 450;
    scene->Update(0.45f);
    EXPECT_FALSE(wave->IsDead());
    // The asteroid shares the wave's place for its whole life and must still be there.
    EXPECT_EQ(CountGameType(kGameTypeAsteroid), 1);
    scene->Update(0.001f);
    EXPECT_EQ(CountGameType(kGameTypeShockwave), 0);
}

}  // namespace
}  // namespace objectstest
