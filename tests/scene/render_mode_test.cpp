// Render modes: defaults, the order ApplyStates sends states in, and each
// preset's own settings, checked on the recording fake device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/GlowMode.h"
#include "graphics/MultiTextureMode.h"
#include "graphics/RenderMode.h"
#include "graphics/TexturedMode.h"
#include "graphics/TransparentMode.h"
#include "tests/scene/FakeDevice.h"

namespace {

using fakes::DeviceCall;

// The unused last argument is 0 because whole DeviceCalls are compared, so it has to match what
// the fake records for a call with two arguments.
DeviceCall state(D3DRENDERSTATETYPE s, DWORD v) { return DeviceCall{"SetRenderState", DWORD(s), v, 0}; }
DeviceCall stage(DWORD i, D3DTEXTURESTAGESTATETYPE s, DWORD v) {
    return DeviceCall{"SetTextureStageState", i, DWORD(s), v};
}

// The value of the last stage state of this kind sent for the stage, or -1.
long lastStageState(FakeDevice& fake, DWORD i, D3DTEXTURESTAGESTATETYPE s) {
    // Starting at -1 keeps "never sent" apart from a state that was sent with value 0, which the
    // texture coordinate checks below depend on.
    long value = -1;
    for (const DeviceCall& c : fake.named("SetTextureStageState"))
        if (c.a == i && c.b == DWORD(s)) value = long(c.c);
    return value;
}

// Every cached setter sends, so the fake sees all that ApplyStates asks for.
struct Bypassed : FakeDevice {
    // Without the bypass, a state that equals the cached value would not be sent, and the exact
    // call lists below would depend on what the cache held before.
    Bypassed() { device->SetCacheBypass(true); }
};

// With stageCount 0 no stage is in use, so the seven render states are followed directly by the
// closing of stage 0. Later stages need nothing, as Direct3D stops at the first stage whose colour
// operation is disabled. The full comparison also shows that no texture is set.
TEST(RenderMode, DefaultsDisableStageZeroAfterTheSixStates) {
    Bypassed fake;
    RenderMode mode;
    mode.SetDefaults();
    EXPECT_EQ(mode.stageCount, 0);
    EXPECT_EQ(mode.textures[7], -1);
    mode.ApplyStates(fake.device.get());
    std::vector<DeviceCall> expected = {
        state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
        state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
        state(D3DRS_CULLMODE, D3DCULL_CCW),
        state(D3DRS_LIGHTING, TRUE),
        state(D3DRS_ZWRITEENABLE, TRUE),
        state(D3DRS_ZENABLE, D3DZB_TRUE),
        state(D3DRS_ALPHABLENDENABLE, FALSE),
        stage(0, D3DTSS_COLOROP, D3DTOP_DISABLE),
        stage(0, D3DTSS_COLORARG1, D3DTA_CURRENT),
        stage(0, D3DTSS_COLORARG2, D3DTA_CURRENT),
        stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE),
        stage(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT),
        stage(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT),
    };
    EXPECT_EQ(fake.calls(), expected);
    // The base Apply does nothing.
    fake.calls().clear();
    mode.Apply(fake.device.get());
    EXPECT_TRUE(fake.calls().empty());
}

TEST(RenderMode, AllEightStagesInUseDisableNone) {
    Bypassed fake;
    RenderMode mode;
    mode.SetDefaults();
    mode.stageCount = 8;
    // The operations in a RenderMode are its own codes, not Direct3D values: 3 has to arrive as
    // D3DTOP_MODULATE, so ApplyStates translates them. With all eight stages in use there is none
    // left to close, and no disable may overwrite the last one.
    for (int i = 0; i < 8; ++i) mode.colorOps[i] = mode.alphaOps[i] = 3;
    mode.ApplyStates(fake.device.get());
    EXPECT_EQ(fake.named("SetTexture").size(), 8u);
    for (DWORD i = 0; i < 8; ++i) EXPECT_EQ(lastStageState(fake, i, D3DTSS_COLOROP), long(D3DTOP_MODULATE));
}

// The factor is alpha * 255 with the fraction cut off: 0.5 gives 127.5, then 127, or 0x7F. It
// fills the top byte of the ARGB colour, and the other three stay at 0xFF, giving 0x7FFFFFFF.
TEST(RenderMode, GlowModeSetsTheTextureFactorFromItsAlpha) {
    struct Case {
        float alpha;
        int factor;
        DWORD color;
    } cases[] = {{0.5f, 127, 0x7FFFFFFFu}, {1.0f, 255, 0xFFFFFFFFu}, {0.0f, 0, 0x00FFFFFFu}};
    for (const Case& c : cases) {
        Bypassed fake;
        GlowMode glow(4, c.alpha);
        EXPECT_EQ(glow.textureFactorAlpha, c.factor);
        glow.Apply(fake.device.get());
        EXPECT_EQ(fake.calls()[2], state(D3DRS_CULLMODE, D3DCULL_NONE));
        std::vector<DeviceCall> states = fake.named("SetRenderState");
        DeviceCall factor = state(D3DRS_TEXTUREFACTOR, c.color);
        // Only the first three states are checked by position; the texture factor and depth write
        // may come anywhere among the render states, so they are searched for.
        EXPECT_NE(std::find(states.begin(), states.end(), factor), states.end()) << "alpha " << c.alpha;
        EXPECT_NE(std::find(states.begin(), states.end(), state(D3DRS_ZWRITEENABLE, FALSE)), states.end());
        EXPECT_EQ(fake.calls()[0], state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA));
        EXPECT_EQ(fake.calls()[1], state(D3DRS_DESTBLEND, D3DBLEND_ONE));
        EXPECT_EQ(lastStageState(fake, 0, D3DTSS_COLOROP), long(D3DTOP_BLENDFACTORALPHA));
        // Coordinates made from the camera-space normal ignore those in the mesh, so the texture
        // shifts over the surface as the object turns relative to the camera.
        EXPECT_EQ(lastStageState(fake, 0, D3DTSS_TEXCOORDINDEX), long(D3DTSS_TCI_CAMERASPACENORMAL));
        EXPECT_EQ(lastStageState(fake, 1, D3DTSS_COLOROP), long(D3DTOP_DISABLE));
    }
}

// Converting a float to an int that cannot hold it is undefined in C++, so NaN and 1e30 have to be
// caught before the conversion; both end as 0.
TEST(RenderMode, GlowModeWithAnAlphaNoIntHoldsGivesFactorZero) {
    EXPECT_EQ(GlowMode(0, std::nanf("")).textureFactorAlpha, 0);
    EXPECT_EQ(GlowMode(0, 1e30f).textureFactorAlpha, 0);
}

TEST(RenderMode, MultiTextureModeScalesTheSecondStagesCoordinates) {
    Bypassed fake;
    MultiTextureMode mode(3, 9, 4.0f, 1, 1);
    mode.Apply(fake.device.get());
    ASSERT_EQ(fake.named("SetTransform").size(), 1u);
    EXPECT_EQ(fake.named("SetTransform")[0].a, DWORD(D3DTS_TEXTURE1));
    D3DXMATRIX four;
    D3DXMatrixScaling(&four, 4, 4, 4);
    EXPECT_EQ(D3DXMATRIX(fake.d3d.device.lastTransform), four);
    EXPECT_EQ(lastStageState(fake, 1, D3DTSS_COLOROP), long(D3DTOP_MODULATE2X));
    // Direct3D applies a stage's texture matrix only when these flags ask for it. COUNT2 turns it
    // on for stage 1, while stage 0 keeps its coordinates unscaled.
    EXPECT_EQ(lastStageState(fake, 1, D3DTSS_TEXTURETRANSFORMFLAGS), long(D3DTTFF_COUNT2));
    EXPECT_EQ(lastStageState(fake, 0, D3DTSS_TEXTURETRANSFORMFLAGS), long(D3DTTFF_DISABLE));
    EXPECT_EQ(lastStageState(fake, 2, D3DTSS_COLOROP), long(D3DTOP_DISABLE));
}

TEST(RenderMode, TexturedModeAfterMultiTextureModeDisablesStageOne) {
    FakeDevice fake;  // with the cache: only what changes reaches the device
    MultiTextureMode multi(3, 9, 4.0f, 1, 1);
    TexturedMode textured(5);
    multi.Apply(fake.device.get());
    // This empties only the record of calls. The device's cache still holds what MultiTextureMode
    // set, which is the situation under test.
    fake.calls().clear();
    textured.Apply(fake.device.get());
    // Stage 1 was left modulating, so TexturedMode must close it or the second texture would still
    // be drawn over the next object.
    EXPECT_EQ(lastStageState(fake, 1, D3DTSS_COLOROP), long(D3DTOP_DISABLE));
    EXPECT_EQ(lastStageState(fake, 1, D3DTSS_ALPHAOP), long(D3DTOP_DISABLE));
    EXPECT_EQ(lastStageState(fake, 0, D3DTSS_TEXCOORDINDEX), 0);
    // MultiTextureMode had already left this flag disabled for stage 0, yet it is expected again,
    // so this state reaches the device even when its value has not changed.
    EXPECT_EQ(lastStageState(fake, 0, D3DTSS_TEXTURETRANSFORMFLAGS), long(D3DTTFF_DISABLE));
    // Stage 2 was disabled already and is not reached.
    EXPECT_EQ(lastStageState(fake, 2, D3DTSS_COLOROP), -1);
}

// Against the defaults, three states differ: culling, lighting and alpha blending. The blend
// factors are the same, but they have an effect only now that blending is on. Depth writing stays
// on as well.
TEST(RenderMode, TransparentModeIsUnlitBlendedAndTwoSided) {
    Bypassed fake;
    TransparentMode mode(2);
    mode.Apply(fake.device.get());
    std::vector<DeviceCall> expected = {
        state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),   state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
        state(D3DRS_CULLMODE, D3DCULL_NONE),        state(D3DRS_LIGHTING, FALSE),
        state(D3DRS_ZWRITEENABLE, TRUE),            state(D3DRS_ZENABLE, D3DZB_TRUE),
        state(D3DRS_ALPHABLENDENABLE, TRUE),
    };
    std::vector<DeviceCall> first(fake.calls().begin(), fake.calls().begin() + 7);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(lastStageState(fake, 0, D3DTSS_COLOROP), long(D3DTOP_MODULATE));
    EXPECT_EQ(lastStageState(fake, 1, D3DTSS_COLOROP), long(D3DTOP_DISABLE));
}

}  // namespace
