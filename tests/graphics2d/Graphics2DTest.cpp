// Graphics2DTest.cpp - Graphics2D's device traffic and the vertices of its
// quads, on the recording fake.

#include <cmath>
#include <cstring>
#include <cstdio>

#include "graphics/Graphics2D.h"
#include "graphics/ScreenVertex.h"
#include "tests/graphics2d/FakeDeviceTest.h"
#include "tests/support/test_png.h"

namespace {

using fakes::DeviceCall;

// Drives Graphics2D against the recording device and judges it by two records: the ordered list of
// device calls and the bytes written into the fake vertex buffer. A test builds its own
// Graphics2D, calls Begin, then DrawQuad, and reads back what arrived. The call list lives in the
// device and keeps growing, so tests clear it where earlier calls would spoil a count or an order.
// Rect2D is filled as top, bottom, left, right, and ColorARGB as alpha, red, green, blue.
const Rect2D kWholeTexture{0.0f, 1.0f, 0.0f, 1.0f};
const ColorARGB kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class Graphics2DTest : public g2dtest::FakeDeviceTest {
protected:
    // The four vertices the last draw of the current buffer used.
    std::vector<ScreenVertex> lastQuad() {
        // A DrawPrimitive record keeps its start vertex in b, which times the vertex size gives
        // the quad's byte offset. With no draw or no buffer the result is empty, so a caller that
        // indexes corners must be sure a draw took place.
        std::vector<ScreenVertex> out(4);
        auto draws = fake().Named("DrawPrimitive");
        g2dtest::RecordingVertexBuffer* buffer = fake().LastBuffer();
        if (draws.empty() || !buffer) return {};
        std::memcpy(out.data(), buffer->bytes.data() + draws.back().b * sizeof(ScreenVertex),
                    4 * sizeof(ScreenVertex));
        return out;
    }
    // Finds the first match only. A call that is absent gives the largest size_t, which would sort
    // after the real positions, so the order checks in the Begin test first assert that the calls
    // were found.
    size_t indexOf(const DeviceCall& call) {
        for (size_t i = 0; i < fake().calls.size(); ++i)
            if (fake().calls[i] == call) return i;
        return size_t(-1);
    }
};

TEST_F(Graphics2DTest, ConstructionMakesThe128VertexBufferAndTheWhiteMaterial) {
    Graphics2D g(device.get());
    auto created = fake().Named("CreateVertexBuffer");
    ASSERT_EQ(created.size(), 1u);
    // 128 vertices of 28 bytes make 3584 bytes. 0x208 is dynamic plus write-only usage; 0x144 is
    // the format of a pre-transformed position, a diffuse colour and one texture coordinate pair.
    EXPECT_EQ(created[0], (DeviceCall{"CreateVertexBuffer", 128 * 28, 0x208, 0x144}));

    g.Begin(true);
    const D3DMATERIAL8& m = fake().lastMaterial;
    for (const D3DCOLORVALUE& c : {m.Diffuse, m.Ambient, m.Emissive}) {
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.g, 1.0f);
        EXPECT_EQ(c.b, 1.0f);
        EXPECT_EQ(c.a, 1.0f);
    }
    EXPECT_EQ(m.Specular.r + m.Specular.g + m.Specular.b + m.Specular.a + m.Power, 0.0f);
}

TEST_F(Graphics2DTest, BeginSetsTheFrameStatesThenBindsBufferAndFormat) {
    Graphics2D g(device.get());
    fake().calls.clear();
    g.Begin(true);
    const size_t cull = indexOf({"SetRenderState", D3DRS_CULLMODE, D3DCULL_NONE});
    const size_t blend = indexOf({"SetRenderState", D3DRS_ALPHABLENDENABLE, 1});
    const size_t lighting = indexOf({"SetRenderState", D3DRS_LIGHTING, 0});
    const size_t zwrite = indexOf({"SetRenderState", D3DRS_ZWRITEENABLE, 0});
    const size_t material = indexOf({"SetMaterial"});
    const size_t stream = indexOf({"SetStreamSource", 0, 1, 28});
    const size_t shader = indexOf({"SetVertexShader", 0x144});
    const size_t stage0 = indexOf({"SetTextureStageState", 0, D3DTSS_COLOROP, D3DTOP_MODULATE});
    const size_t stage1 = indexOf({"SetTextureStageState", 1, D3DTSS_COLOROP, D3DTOP_DISABLE});
    for (size_t i : {cull, blend, lighting, zwrite, material, stream, shader, stage0, stage1})
        ASSERT_NE(i, size_t(-1));
    EXPECT_LT(stage0, stage1);
    EXPECT_LT(stage1, cull);
    EXPECT_LT(cull, blend);
    EXPECT_LT(blend, lighting);
    EXPECT_LT(lighting, zwrite);
    EXPECT_LT(zwrite, material);
    EXPECT_LT(material, stream);
    EXPECT_LT(stream, shader);

    fake().calls.clear();
    // With false, Begin sends only the stream and the vertex format and leaves the frame states as
    // the earlier Begin(true) set them.
    g.Begin(false);
    ASSERT_EQ(fake().calls.size(), 2u);
    EXPECT_EQ(fake().calls[0], (DeviceCall{"SetStreamSource", 0, 1, 28}));
    g.End();
    EXPECT_EQ(fake().calls.back(), (DeviceCall{"SetRenderState", D3DRS_ZWRITEENABLE, 1}));
}

// On the 800 x 600 device: only a quad wholly outside the window is left
// out; one that reaches into it by a pixel, or turns, is drawn.
TEST_F(Graphics2DTest, AQuadWhollyOutsideTheWindowMakesNoDraw) {
    // The first row spans x from -50 to -1, so no part of it is in view. The last row turns that
    // same quad by 45 degrees about x = -25.5: it then reaches only to about -1.1, still outside,
    // yet it is drawn, because turned quads are not culled. The huge quad has its corners outside
    // but covers the window, so testing corners alone would wrongly drop it.
    const struct {
        Rect2D screen;
        float degrees;
        bool drawn;
    } cases[] = {
        {Rect2D{10, 30, -50, -1}, 0.0f, false},   {Rect2D{10, 30, 801, 840}, 0.0f, false},
        {Rect2D{-40, -1, 10, 30}, 0.0f, false},   {Rect2D{601, 640, 10, 30}, 0.0f, false},
        {Rect2D{10, 30, -50, 1}, 0.0f, true},     {Rect2D{10, 30, 799, 840}, 0.0f, true},
        {Rect2D{-40, 1, 10, 30}, 0.0f, true},     {Rect2D{599, 640, 10, 30}, 0.0f, true},
        {Rect2D{-1e9f, 1e9f, -1e9f, 1e9f}, 0.0f, true}, {Rect2D{10, 30, -50, -1}, 45.0f, true},
    };
    Graphics2D g(device.get());
    g.Begin(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.top << " " << c.screen.bottom << " " << c.screen.left
                                        << " " << c.screen.right << " turned " << c.degrees);
        fake().calls.clear();
        g.DrawQuad(c.screen, kWhite, kWholeTexture, 1, -1, c.degrees);
        EXPECT_EQ(fake().Named("DrawPrimitive").size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(Graphics2DTest, UnrotatedQuadPlacesCornersAndTextureCoordinates) {
    Graphics2D g(device.get());
    g.Begin(true);
    g.DrawQuad(Rect2D{10, 30, 100, 140}, kWhite, Rect2D{0.25f, 0.5f, 0.125f, 0.75f}, 4, -1, 0.0f);
    auto draws = fake().Named("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], (DeviceCall{"DrawPrimitive", D3DPT_TRIANGLESTRIP, 0, 2}));
    auto v = lastQuad();
    // Rows are x, y, u, v in strip order: top left, top right, bottom left, bottom right. The
    // texture rectangle is also top, bottom, left, right, so 0.25 to 0.5 is v and 0.125 to 0.75 is
    // u.
    const float expected[4][4] = {{100, 10, 0.125f, 0.25f},
                                  {140, 10, 0.75f, 0.25f},
                                  {100, 30, 0.125f, 0.5f},
                                  {140, 30, 0.75f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].diffuse, 0xFFFFFFFFu);
    }
}

TEST_F(Graphics2DTest, NinetyDegreesTurnsA100By20QuadUprightAboutItsCentre) {
    Graphics2D g(device.get());
    g.Begin(true);
    // The centre is (50, 10). The top-left corner lies at (-50, -10) from it, a clockwise quarter
    // turn with y pointing down makes that (10, -50), and so the corner lands on (60, -40).
    g.DrawQuad(Rect2D{0, 20, 0, 100}, kWhite, kWholeTexture, 1, -1, 90.0f);
    auto v = lastQuad();
    ASSERT_EQ(v.size(), 4u);
    // Clockwise on screen: the top-left corner goes to the top right.
    const float expected[4][2] = {{60, -40}, {60, 60}, {40, -40}, {40, 60}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-3) << i;
    }
    // Half a turn swaps opposite corners.
    g.DrawQuad(Rect2D{0, 20, 0, 100}, kWhite, kWholeTexture, 1, -1, 180.0f);
    v = lastQuad();
    EXPECT_NEAR(v[0].x, 100.0f, 1e-3);
    EXPECT_NEAR(v[0].y, 20.0f, 1e-3);
    EXPECT_NEAR(v[3].x, 0.0f, 1e-3);
    EXPECT_NEAR(v[3].y, 0.0f, 1e-3);
}

TEST_F(Graphics2DTest, ColourComponentsPackTruncatedAndWrap) {
    // A component is multiplied by 255, cut to a whole number and reduced to its low byte, with no
    // clamping: 0.5 gives 127.5 and so 0x7F, while 1.2 gives 306, and 306 - 256 = 50 = 0x32.
    struct Case {
        ColorARGB color;
        D3DCOLOR packed;
    } cases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFF},
        {{0.5f, 0.5f, 0.5f, 0.5f}, 0x7F7F7F7F},
        {{1.2f, 0.0f, 1.2f, 0.0f}, 0x32003200},   // 306 stored as 50
        {{1.0f, -0.5f, 0.0f, 0.25f}, 0xFF81003F},  // -127 wraps to 129
    };
    Graphics2D g(device.get());
    g.Begin(true);
    for (const Case& c : cases) {
        g.DrawQuad(Rect2D{0, 1, 0, 1}, c.color, kWholeTexture, 1, -1, 0.0f);
        auto v = lastQuad();
        for (const ScreenVertex& corner : v) EXPECT_EQ(corner.diffuse, c.packed);
    }
}

TEST_F(Graphics2DTest, TextureHandleBindsItsSlotAndMinusOneClearsTheStage) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char dir[] = "/tmp/g2d-texXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/tile.png";
    ASSERT_TRUE(WritePng(path, 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u)));
    int handle = -1;
    device->LoadTexture(handle, path.c_str(), false);
    ASSERT_GE(handle, 0);

    Graphics2D g(device.get());
    g.Begin(true);
    fake().calls.clear();
    g.DrawQuad(Rect2D{0, 8, 0, 8}, kWhite, kWholeTexture, 2, handle, 0.0f);
    // The last value recorded is 1 when a texture is bound and 0 when the stage is cleared.
    EXPECT_EQ(fake().Named("SetTexture").back(), (DeviceCall{"SetTexture", 0, 1}));
    EXPECT_EQ(indexOf({"SetRenderState", D3DRS_SRCBLEND, D3DBLEND_ONE}) <
                  indexOf({"DrawPrimitive", D3DPT_TRIANGLESTRIP, 0, 2}),
              true);
    g.DrawQuad(Rect2D{0, 8, 0, 8}, kWhite, kWholeTexture, 2, -1, 0.0f);
    EXPECT_EQ(fake().Named("SetTexture").back(), (DeviceCall{"SetTexture", 0, 0}));
    // The file goes first, since rmdir removes only an empty directory.
    std::remove(path.c_str());
    rmdir(dir);
}

TEST_F(Graphics2DTest, ReleaseAndRestoreMakeANewBufferAndDrawingGoesOn) {
    Graphics2D g(device.get());
    EXPECT_TRUE(g.Release());
    fake().calls.clear();
    g.Begin(true);
    g.DrawQuad(Rect2D{0, 8, 0, 8}, kWhite, kWholeTexture, 1, -1, 0.0f);
    EXPECT_TRUE(fake().Named("DrawPrimitive").empty()) << "no buffer, nothing drawn";

    EXPECT_TRUE(g.Restore(device.get()));
    // The list was cleared after Release, so this one buffer comes from Restore alone.
    EXPECT_EQ(fake().Named("CreateVertexBuffer").size(), 1u);
    g.Begin(true);
    g.DrawQuad(Rect2D{0, 8, 0, 8}, kWhite, kWholeTexture, 1, -1, 0.0f);
    auto draws = fake().Named("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].b, 0u) << "a new buffer discards on its first lock";
    // 0x2800 is the discard flag plus the no-system-lock flag.
    EXPECT_EQ(fake().LastBuffer()->locks.front().flags, 0x2800u);
}

TEST_F(Graphics2DTest, FailedLockDrawsNothingAndSetsNoState) {
    Graphics2D g(device.get());
    g.Begin(true);
    fake().LastBuffer()->failLocks = true;
    fake().calls.clear();
    g.DrawQuad(Rect2D{0, 8, 0, 8}, kWhite, kWholeTexture, 3, -1, 45.0f);
    // Locks are recorded on the buffer and not in this list, so an empty list proves that DrawQuad
    // locks before it touches any state, texture or transform and gives up when the lock fails.
    EXPECT_TRUE(fake().calls.empty());
}

}  // namespace
