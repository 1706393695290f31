// Impact and explosion effects: what goes to the particle manager and the
// scene, the fading lights and the camera shake.

#include <gtest/gtest.h>

#include "game/Effects.h"
#include "graphics/Light.h"
#include "tests/game/objects_fixture.h"

namespace objectstest {
namespace {

class EffectsTest : public World {
protected:
    static D3DLIGHT8 FrameOf(LightSequence* sequence, int frame) {
        D3DLIGHT8 record{};
        Light* light = sequence->GetLight(frame);
        EXPECT_NE(light, nullptr);
        if (light) light->GetD3DLight(&record);
        return record;
    }
};

TEST_F(EffectsTest, AnImpactIsSparksAndAFadingYellowLight) {
    CreateImpactEffect(D3DXVECTOR3(5.0f, 0.0f, -7.0f));
    EXPECT_EQ(ParticleSystems(), 1);
    EXPECT_FALSE(shakeActive);
    EXPECT_TRUE(TakeEvents().empty());
    auto lights = Lights("Impact Effect Lightsource");
    ASSERT_EQ(lights.size(), 1u);
    LightSequence* light = lights[0];
    EXPECT_EQ(light->GetFrameCount(), 20);
    EXPECT_FLOAT_EQ(light->GetLifetime(), 0.5f);
    D3DLIGHT8 first = FrameOf(light, 0), last = FrameOf(light, 19);
    EXPECT_FLOAT_EQ(first.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(last.Diffuse.r, 0.05f);
    EXPECT_FLOAT_EQ(last.Diffuse.g, 0.05f);
    EXPECT_FLOAT_EQ(last.Diffuse.b, 0.0f);
    EXPECT_FLOAT_EQ(last.Diffuse.a, 0.0f);
    EXPECT_FLOAT_EQ(last.Range, 50.0f);
    EXPECT_FLOAT_EQ(last.Attenuation0, 1.0f);
    EXPECT_FLOAT_EQ(last.Position.x, 5.0f);
    EXPECT_FLOAT_EQ(last.Position.z, -7.0f);

    // Frame 19 starts at 0.475 s; the sequence is gone at 0.5 s.
    scene->Update(0.47f);
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 18);
    scene->Update(0.01f);
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 19);
    scene->Update(0.05f);
    EXPECT_TRUE(Lights("Impact Effect Lightsource").empty());
}

TEST_F(EffectsTest, AnExplosionIsSparksAFireballAndALightOfTenTimesItsSize) {
    CreateExplosion(D3DXVECTOR3(1.0f, 2.0f, 3.0f), 54.0f);
    EXPECT_EQ(ParticleSystems(), 2);
    auto lights = Lights("Explosion Lightsource");
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->GetFrameCount(), 100);
    EXPECT_FLOAT_EQ(lights[0]->GetLifetime(), 1.0f);
    D3DLIGHT8 first = FrameOf(lights[0], 0), last = FrameOf(lights[0], 99);
    EXPECT_FLOAT_EQ(first.Range, 540.0f);
    EXPECT_FLOAT_EQ(first.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(last.Diffuse.r, 0.01f);
    EXPECT_FLOAT_EQ(last.Diffuse.g, 0.01f);
    EXPECT_FLOAT_EQ(last.Diffuse.a, 1.0f);
    scene->Update(0.985f);
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 98);
    scene->Update(0.01f);
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 99);
}

TEST_F(EffectsTest, OnlyAnExplosionAbove30ShakesTheCamera) {
    CreateExplosion(D3DXVECTOR3(0, 0, 0), 30.0f);
    EXPECT_FALSE(shakeActive);
    EXPECT_TRUE(TakeEvents().empty());

    gameClock.Advance(1.2f);
    CreateExplosion(D3DXVECTOR3(0, 0, 0), 30.5f);
    EXPECT_TRUE(shakeActive);
    EXPECT_FLOAT_EQ(shakeMagnitude, 3.05f);
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 1700u);
    EXPECT_EQ(events[0].second, kEventShakeOff);
}

TEST_F(EffectsTest, EffectsAFullParticleManagerRefusesAreFreed) {
    // Run under the leak checker, a refused emitter would show here.
    delete engineSystems.particles;
    engineSystems.particles = new ParticleManager(1);
    CreateExplosion(D3DXVECTOR3(0, 0, 0), 10.0f);
    CreateImpactEffect(D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(ParticleSystems(), 1);
    // Without a manager at all nothing is kept either.
    delete engineSystems.particles;
    engineSystems.particles = nullptr;
    CreateImpactEffect(D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(Lights("Impact Effect Lightsource").size(), 2u);
}

}  // namespace
}  // namespace objectstest
