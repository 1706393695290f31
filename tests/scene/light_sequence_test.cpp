// Light and LightSequence: the light record, frame choice, looping and the
// lifetime.

#include <gtest/gtest.h>

#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Scene.h"

namespace {

// Checks the Direct3D record that Light fills and the way LightSequence picks one of its lights by
// elapsed time. The sequence tests build their frames with addSequence, which also puts the
// sequence into a Scene, and time moves only through Scene::Update, in seconds. A sequence that
// has ended is removed from the scene, which present detects by id. Start times and lifetimes are
// compared in milliseconds.
TEST(Light, PositionLivesInTheRecord) {
    Light light(Light::kPoint, "sun");
    light.SetPosition(1, 2, 3);
    light.Move(1, 1, 1);  // reads the unused position field: (0,0,0) + (1,1,1)
    D3DLIGHT8 record;
    light.GetD3DLight(&record);
    EXPECT_EQ(record.Position.x, 1.0f);
    EXPECT_EQ(record.Position.y, 1.0f);
    EXPECT_EQ(record.Position.z, 1.0f);
    light.SetPositionVector(D3DXVECTOR3(4, 5, 6));
    D3DXVECTOR3 p;
    EXPECT_EQ(*light.GetPosition(&p), D3DXVECTOR3(4, 5, 6));
    D3DXMATRIX m;
    light.GetTranslationMatrix(&m);
    // Direct3D multiplies row vectors, so the translation is in row 3, with x in column 0 and z in
    // column 2.
    EXPECT_EQ(m(3, 0), 4.0f);
    EXPECT_EQ(m(3, 2), 6.0f);
}

// The codes are not the D3DLIGHTTYPE values, in which point is 1 and spot is 2, so they have to be
// mapped and cannot be cast.
TEST(Light, TypeCodesAndSetters) {
    struct Case {
        int code;
        D3DLIGHTTYPE type;
    } cases[] = {{0, D3DLIGHT_SPOT}, {1, D3DLIGHT_POINT}, {2, D3DLIGHT_DIRECTIONAL}};
    for (const Case& c : cases) {
        Light light(c.code, "");
        D3DLIGHT8 record;
        EXPECT_EQ(light.GetD3DLight(&record)->Type, c.type) << c.code;
    }
    Light light(1, "x");
    light.SetType(7);  // unknown: Type stays
    light.SetDiffuse(0.1f, 0.2f, 0.3f, 0.4f);
    light.SetRange(250);
    light.SetAttenuation0(0.5f);
    D3DLIGHT8 record;
    light.GetD3DLight(&record);
    EXPECT_EQ(record.Type, D3DLIGHT_POINT);
    EXPECT_EQ(record.Diffuse.b, 0.3f);
    EXPECT_EQ(record.Range, 250.0f);
    EXPECT_EQ(light.GetRange(), 250.0f);
    EXPECT_EQ(record.Attenuation0, 0.5f);
    EXPECT_EQ(record.Attenuation1, 0.0f);
    EXPECT_EQ(record.Specular.r, 0.0f);
}

// A sequence of frames starting at the given times, added to the scene.
LightSequence* addSequence(Scene& scene, std::initializer_list<float> starts, bool loop, float lifetime,
                           Light** lights = nullptr) {
    LightSequence* s = new LightSequence;
    // The table must be sized before it is filled, because SetLight ignores an index beyond the
    // frame count, which starts at 1.
    s->SetFrameCount(int(starts.size()));
    s->SetLoop(loop);
    s->SetLifetime(lifetime);
    int frame = 0;
    for (float start : starts) {
        Light* light = new Light(1, "");
        if (lights) lights[frame] = light;
        s->SetLight(light, frame++, start);
    }
    int id;
    // The id is not passed on. Callers use 0, the id that the first object of a new scene gets.
    scene.Add(id, s);
    return s;
}

bool present(Scene& scene, int id) {
    SceneObject* o;
    // o has no initial value, so this relies on Get storing null for an id that is not in use.
    scene.Get(id, o);
    return o != nullptr;
}

TEST(LightSequence, InitMakesAnUpdatableInvisibleOneFrameSequence) {
    LightSequence s;
    EXPECT_EQ(s.GetKind(), 0);
    EXPECT_TRUE(s.IsActive() && s.IsUpdatable());
    EXPECT_FALSE(s.IsVisible() || s.IsCollidable());
    EXPECT_EQ(s.GetFrameCount(), 1);
    EXPECT_EQ(s.GetLifetime(), 0.0f);
    EXPECT_FALSE(s.GetLoop());
    // The one initial frame exists but holds no light yet.
    EXPECT_EQ(s.GetLight(), nullptr);
}

// The running times are 50, 100, 199, 249 ms and then far beyond. A frame begins exactly at its
// start time, so 100 ms already shows frame 1. The lifetime of 0 sets no limit.
TEST(LightSequence, ThreeFramesWithoutLoopEndOnTheLastForEver) {
    Scene scene;
    Light* lights[3];
    LightSequence* s = addSequence(scene, {0.0f, 0.1f, 0.2f}, false, 0, lights);
    struct Step {
        float dt;
        int frame;
    } steps[] = {{0.05f, 0}, {0.05f, 1}, {0.099f, 1}, {0.05f, 2}, {10.0f, 2}, {10.0f, 2}};
    for (const Step& step : steps) {
        scene.Update(step.dt);
        ASSERT_TRUE(present(scene, 0));
        EXPECT_EQ(s->GetCurrentFrame(), step.frame);
        EXPECT_EQ(s->GetLight(), lights[step.frame]);
    }
}

// At 50 ms no frame has begun and the sequence is dropped. A first update that lands right on 100
// ms keeps it.
TEST(LightSequence, AFirstFrameStartingLaterRemovesTheSequenceUnlessReached) {
    Scene scene;
    addSequence(scene, {0.1f}, false, 0);
    scene.Update(0.05f);
    EXPECT_FALSE(present(scene, 0));

    // The removed sequence's id is free again, so the new one also gets 0.
    addSequence(scene, {0.1f}, false, 0);
    scene.Update(0.1f);
    EXPECT_TRUE(present(scene, 0));
}

TEST(LightSequence, LifetimeEndsOnlyWhenExceeded) {
    Scene scene;
    addSequence(scene, {0.0f}, false, 0.5f);
    for (int i = 0; i < 5; ++i) scene.Update(0.1f);  // exactly 500 ms
    EXPECT_TRUE(present(scene, 0));
    // One more millisecond makes 501, past the 500 allowed.
    scene.Update(0.001f);
    EXPECT_FALSE(present(scene, 0));
}

// A lifetime or a start time past the 32-bit count of milliseconds counts
// as the end of that range.
TEST(LightSequence, TimesPastTheRangeCountAsItsEnd) {
    Scene scene;
    // 3.0e6 seconds are 3,000,000,000 ms, more than the 2147483647 that a signed 32-bit count can
    // hold.
    LightSequence* s = addSequence(scene, {0.0f, 3.0e6f}, false, 3.0e6f);
    scene.Update(2147483.0f);  // 2147483008 ms in float
    ASSERT_TRUE(present(scene, 0));
    EXPECT_EQ(s->GetCurrentFrame(), 0) << "frame 1 starts at 2147483647 ms";
    scene.Update(1.0f);
    EXPECT_FALSE(present(scene, 0)) << "past a lifetime of 2147483647 ms";
}

// Elapsed times run 50, 120, 50, 80, 130, 0 ms. Reaching the last frame sets the timer to zero and
// drops the overshoot: had the 20 ms been kept, the fourth update would arrive at 100 and show
// frame 1.
TEST(LightSequence, LoopingRestartsTheFrameTimerAtTheLastFrame) {
    Scene scene;
    Light* lights[2];
    LightSequence* s = addSequence(scene, {0.0f, 0.1f}, true, 0, lights);
    int frames[] = {0, 1, 0, 0, 1, 0};
    float dts[] = {0.05f, 0.07f, 0.05f, 0.03f, 0.05f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        scene.Update(dts[i]);
        EXPECT_EQ(s->GetCurrentFrame(), frames[i]) << "update " << i;
    }
}

// The single frame is both first and last, so the restart must lead back to the same light.
TEST(LightSequence, OneFrameLoopingKeepsFrameZero) {
    Scene scene;
    Light* lights[1];
    LightSequence* s = addSequence(scene, {0.0f}, true, 0, lights);
    for (int i = 0; i < 10; ++i) {
        scene.Update(1.0f);
        EXPECT_EQ(s->GetLight(), lights[0]);
    }
}

TEST(LightSequence, FrameMinusOneKeepsStartTimeZero) {
    Scene scene;
    LightSequence* s = new LightSequence;
    Light* first = new Light(1, "");
    Light* second = new Light(1, "");
    s->SetLight(first, -1, 5.0f);
    s->SetLight(second, -1, 7.0f);  // replaces (and frees) the first
    int id;
    scene.Add(id, s);
    // After 16 ms the sequence is still there, so neither 5 s nor 7 s was taken as the start time
    // of its frame.
    scene.Update(0.016f);
    ASSERT_TRUE(present(scene, id));
    EXPECT_EQ(s->GetLight(-1), second);
}

TEST(LightSequence, BadFrameIndicesAndCountsAreIgnored) {
    LightSequence s;
    s.SetFrameCount(0);
    s.SetFrameCount(-3);
    EXPECT_EQ(s.GetFrameCount(), 1);
    // This light is on the stack, so a sequence that took it over would later free memory that did
    // not come from new.
    Light outside(1, "");
    s.SetLight(&outside, 1, 0.0f);   // beyond the table: not taken
    s.SetLight(&outside, -2, 0.0f);
    EXPECT_EQ(s.GetLight(), nullptr);
    EXPECT_EQ(s.GetLight(5), nullptr);
}

}  // namespace
