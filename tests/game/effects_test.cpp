// Impact and explosion effects and the dying ship's bursts: what goes to the
// particle manager and the scene, the sound, the fading lights and the
// camera shake.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/Effects.h"
#include "game/Resources.h"
#include "graphics/Light.h"
#include "graphics/ParticleEmitter.h"
#include "tests/game/fake_game_audio.h"
#include "tests/game/kept_sound_handles.h"
#include "tests/game/objects_fixture.h"

namespace objectstest {
namespace {

class EffectsTest : public World {
protected:
    // A missing light fails the test but still returns a zeroed record, so the caller can go on
    // without reading through null. ASSERT_NE cannot be used here, because it needs a function
    // that returns void.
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
    // The count is asserted, not just expected, because lights[0] is read right after it.
    ASSERT_EQ(lights.size(), 1u);
    LightSequence* light = lights[0];
    EXPECT_EQ(light->GetFrameCount(), 20);
    EXPECT_FLOAT_EQ(light->GetLifetime(), 0.5f);
    D3DLIGHT8 first = FrameOf(light, 0), last = FrameOf(light, 19);
    EXPECT_FLOAT_EQ(first.Diffuse.r, 1.0f);
    // The fade goes from 1 towards 0 over 20 frames without reaching it: the last frame is 1/20,
    // or 0.05. Red and green fade together and blue is 0, which keeps the light yellow.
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
    // A frame lasts 0.5 / 20 = 0.025 s. At 0.47 s that is 18.8 frames, so frame 18 shows; at 0.48
    // s it is 19.2, so frame 19 does.
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 18);
    scene->Update(0.01f);
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 19);
    scene->Update(0.05f);
    // The total is now 0.53 s, past the lifetime. The light is looked up by name again, since the
    // scene no longer holds the one lights[0] points to.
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
    // The range is ten times the size passed in, 10 x 54 = 540.
    EXPECT_FLOAT_EQ(first.Range, 540.0f);
    EXPECT_FLOAT_EQ(first.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(last.Diffuse.r, 0.01f);
    EXPECT_FLOAT_EQ(last.Diffuse.g, 0.01f);
    // Unlike the impact light, whose alpha ends at 0, this one keeps full alpha in its last frame
    // while its colour drops to 1/100.
    EXPECT_FLOAT_EQ(last.Diffuse.a, 1.0f);
    // Frames last 0.01 s. The times 0.985 and 0.995 fall in the middle of frames 98 and 99, so
    // rounding in the sums cannot tip the result into a neighbour.
    scene->Update(0.985f);
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 98);
    scene->Update(0.01f);
    EXPECT_EQ(lights[0]->GetCurrentFrame(), 99);
}

TEST_F(EffectsTest, OnlyAnExplosionAbove30ShakesTheCamera) {
    // Exactly 30 is still too small: the limit itself neither shakes the camera nor queues an
    // event.
    CreateExplosion(D3DXVECTOR3(0, 0, 0), 30.0f);
    EXPECT_FALSE(shakeActive);
    EXPECT_TRUE(TakeEvents().empty());

    // The clock is moved first so that the event time below shows whether it is counted from the
    // moment of the explosion.
    gameClock.Advance(1.2f);
    CreateExplosion(D3DXVECTOR3(0, 0, 0), 30.5f);
    EXPECT_TRUE(shakeActive);
    // The shake is a tenth of the size, 30.5 / 10 = 3.05.
    EXPECT_FLOAT_EQ(shakeMagnitude, 3.05f);
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    // The explosion happens at 1200 ms and the shake is switched off 500 ms later, at 1700.
    EXPECT_EQ(events[0].first, 1700u);
    EXPECT_EQ(events[0].second, kEventShakeOff);
}

TEST_F(EffectsTest, EffectsAFullParticleManagerRefusesAreFreed) {
    // Run under the leak checker, a refused emitter would show here.
    delete engineSystems.particles;
    // There is room for one system. The explosion's first emitter takes it, so its second one and
    // the impact's sparks are both turned away.
    engineSystems.particles = new ParticleManager(1);
    CreateExplosion(D3DXVECTOR3(0, 0, 0), 10.0f);
    CreateImpactEffect(D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(ParticleSystems(), 1);
    // Without a manager at all nothing is kept either.
    delete engineSystems.particles;
    // The pointer is cleared after the delete so that neither the effect nor the later clean-up
    // touches the old manager.
    engineSystems.particles = nullptr;
    CreateImpactEffect(D3DXVECTOR3(0, 0, 0));
    // Both impacts still made their light, one with a full manager and one with none, so the light
    // does not depend on the particles being accepted.
    EXPECT_EQ(Lights("Impact Effect Lightsource").size(), 2u);
}

// Every emitter an effect hands to the particle manager, in order, with the
// settings it was given, and how often the explosion clip plays.
TEST_F(EffectsTest, EachEffectsEmittersAndSound) {
    // Declared before the audio, so it is destroyed after it.
    KeptSoundHandles kept;
    FakeGameAudio audio;
    audio.Load({{&soundExplosion, "sfx_explosion_01.wav"}}, true);
    const int32_t glowBefore = textureParticleGlow, explosionBefore = textureExplosion;
    textureParticleGlow = 21;  // distinct slots, to tell the textures apart
    textureExplosion = 22;
    PlayerShip* ship = SpawnShip();  // radius 20

    // One row holds the settings expected of one emitter. The drift is given as a speed because
    // only its length is compared; the direction is left open.
    struct Emitter {
        int count, blend, texture, rate, limit;
        float speed, size, streak;
        unsigned frames;
        float lifeScale;
        bool fadeAlpha;
        float drift;  // speed of the emission point
    };
    // The sparks fly at a speed equal to the explosion's size, 54, while the fireball does not
    // move and is three times that size, 3 x 54 = 162.
    const Emitter sparks54{64, 3, 21, 2048, 64, 54.0f, 1.0f, 0.5f, 1, 0.4f, true, 0.0f};
    const Emitter fireball54{1, 3, 22, 1024, 1, 0.0f, 162.0f, 162.0f, 25, 0.5f, false, 0.0f};
    // Each burst is three times the ship's radius, 3 x 20 = 60. The life scale grows by 0.04 per
    // burst, from 0.3 for the first to 0.46 for the fifth.
    auto burst = [](int i) { return Emitter{1, 3, 22, 1024, 1, 0.0f, 60.0f, 60.0f, 25, 0.3f + 0.04f * i, false, 50.0f}; };
    struct Effect {
        const char* name;
        std::function<void()> make;
        std::vector<Emitter> emitters;
        int explosionSounds;
    } effects[] = {
        {"impact", [] { CreateImpactEffect(D3DXVECTOR3(1, 0, 2)); },
         {{32, 3, 21, 2048, 32, 5.0f, 0.5f, 0.25f, 1, 0.2f, true, 0.0f}}, 0},
        {"explosion of size 54", [] { CreateExplosion(D3DXVECTOR3(1, 0, 2), 54.0f); }, {sparks54, fireball54}, 1},
        {"dying ship", [ship] {
             // A hull of 0.5 is still above zero, yet it already counts as dying here. The five
             // bursts share a single explosion sound.
             ship->hull = 0.5f;
             UpdatePlayerDeath();
         },
         {burst(0), burst(1), burst(2), burst(3), burst(4)}, 1},
    };
    for (const Effect& effect : effects) {
        // Emitters and recorded plays are dropped before each effect, so the counts belong to it
        // alone and its emitters start at index 0.
        engineSystems.particles->Clear();
        audio.Forget();
        effect.make();
        EXPECT_EQ(audio.Plays("sfx_explosion_01.wav"), effect.explosionSounds) << effect.name;
        // The total equals the explosion clip's own count, which rules out any other clip being
        // played.
        EXPECT_EQ(audio.AllPlays(), effect.explosionSounds) << effect.name;
        EXPECT_TRUE(audio.performance.played3D.empty()) << effect.name;  // not at a position
        // The number must match before the loop, which uses the expected list's index to fetch
        // systems from the manager.
        ASSERT_EQ(ParticleSystems(), static_cast<int>(effect.emitters.size())) << effect.name;
        for (size_t i = 0; i < effect.emitters.size(); ++i) {
            // The settings can only be read from a ParticleEmitter, so a system of another type
            // gives null here and stops the test at the next line.
            auto* made = dynamic_cast<ParticleEmitter*>(engineSystems.particles->GetSystem(static_cast<int>(i)));
            ASSERT_NE(made, nullptr) << effect.name << " " << i;
            const Emitter& want = effect.emitters[i];
            const ParticleEmitter::Params got = made->GetParams();
            EXPECT_EQ(made->GetCount(), want.count) << effect.name << " " << i;
            EXPECT_EQ(made->GetBlendMode(), want.blend) << effect.name << " " << i;
            EXPECT_EQ(made->GetTextureHandle(), want.texture) << effect.name << " " << i;
            EXPECT_EQ(got.rate, want.rate) << effect.name << " " << i;
            EXPECT_EQ(got.limit, want.limit) << effect.name << " " << i;
            EXPECT_FLOAT_EQ(got.speed, want.speed) << effect.name << " " << i;
            EXPECT_FLOAT_EQ(got.size, want.size) << effect.name << " " << i;
            EXPECT_FLOAT_EQ(got.streak, want.streak) << effect.name << " " << i;
            EXPECT_EQ(got.frames, want.frames) << effect.name << " " << i;
            EXPECT_FLOAT_EQ(made->lifeScale, want.lifeScale) << effect.name << " " << i;
            EXPECT_EQ(made->fadeAlpha, want.fadeAlpha) << effect.name << " " << i;
            EXPECT_NEAR(D3DXVec3Length(&got.drift), want.drift, 1e-4) << effect.name << " " << i;
        }
    }
    // The texture slots are globals, so the real values go back for the tests that follow.
    textureParticleGlow = glowBefore;
    textureExplosion = explosionBefore;
}

}  // namespace
}  // namespace objectstest
