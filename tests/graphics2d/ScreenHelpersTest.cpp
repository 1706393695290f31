// ScreenHelpersTest.cpp - CellUV, WorldToScreen, DrawTexture and the quads of
// DrawBitmapText.

#include <cstring>

#include "graphics/DrawBitmapText.h"
#include "graphics/DrawTexture.h"
#include "graphics/Graphics2D.h"
#include "graphics/ScreenHelpers.h"
#include "graphics/ScreenVertex.h"
#include "tests/graphics2d/FakeDeviceTest.h"

namespace {

TEST(CellUV, CellsOfGrids) {
    // The expected values are listed as top, bottom, left, right. In the 4 by 2 grid, index 5
    // means row 1 and column 1, so top is 1/2 and left is 1/4. A grid of one cell gives the whole
    // texture for each index tried.
    struct Case {
        int columns, rows, index;
        Rect2D expected;
    } cases[] = {
        {1, 1, 0, {0, 1, 0, 1}},
        {1, 1, 37, {0, 1, 0, 1}},
        {1, 1, -5, {0, 1, 0, 1}},
        {16, 16, 65, {0.25f, 0.3125f, 0.0625f, 0.125f}},   // row 4, column 1
        {16, 16, -1, {0, 0.0625f, 0, 0.0625f}},            // the top-left cell
        {16, 16, -128, {0, 0.0625f, 0, 0.0625f}},
        {16, 16, 0, {0, 0.0625f, 0, 0.0625f}},
        {16, 16, 15, {0, 0.0625f, 0.9375f, 1.0f}},
        {16, 16, 256, {1.0f, 1.0625f, 0, 0.0625f}},        // below the texture
        {5, 5, 12, {0.4f, 0.6f, 0.4f, 0.6f}},
        {4, 2, 5, {0.5f, 1.0f, 0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        // Filled with a value no case expects, so a field that CellUV leaves unwritten fails the
        // comparison.
        Rect2D r{-9, -9, -9, -9};
        CellUV(c.columns, c.rows, c.index, &r);
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " index " << c.index);
        // The fifths of the 5 by 5 grid have no exact float form, hence the comparison with a
        // small tolerance.
        EXPECT_FLOAT_EQ(r.top, c.expected.top);
        EXPECT_FLOAT_EQ(r.bottom, c.expected.bottom);
        EXPECT_FLOAT_EQ(r.left, c.expected.left);
        EXPECT_FLOAT_EQ(r.right, c.expected.right);
    }
}

TEST(CellUV, GridWithoutCellsGivesTheWholeTextureInsteadOfLooping) {
    // Zero and a negative column count are tried with an index of 40. The rectangle starts at
    // zero, so both 1.0 values must have been written by the call.
    for (int columns : {0, -3}) {
        Rect2D r{};
        CellUV(columns, 16, 40, &r);
        EXPECT_EQ(r.bottom, 1.0f);
        EXPECT_EQ(r.right, 1.0f);
    }
}

class ScreenTest : public g2dtest::FakeDeviceTest {
protected:
    void SetUpCamera() {
        // Straight above the origin, looking down, with +z as the top of the screen.
        D3DXVECTOR3 eye(0, 500, 0), at(0, 0, 0), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        device->SetView(&view);
        D3DXMatrixPerspectiveFovLH(&projection, 0.785f, 800.0f / 600.0f, 1.0f, 1000.0f);
        device->SetProjection(&projection);
    }
    // Returns the four vertices of the given draw call, counted from the last time the calls were
    // cleared. They are read from the newest buffer, where the call's b field is the first vertex.
    // at() throws when there is no such draw.
    std::vector<ScreenVertex> quad(size_t draw) {
        auto draws = fake().Named("DrawPrimitive");
        std::vector<ScreenVertex> out(4);
        std::memcpy(out.data(),
                    fake().LastBuffer()->bytes.data() + draws.at(draw).b * sizeof(ScreenVertex),
                    4 * sizeof(ScreenVertex));
        return out;
    }
    D3DXMATRIX view, projection;
};

TEST_F(ScreenTest, PointOnTheViewAxisLandsAtTheCentreAndDepthIsOptional) {
    SetUpCamera();
    D3DXVECTOR3 out(-1, -1, -1);
    float depth = -1;
    WorldToScreen(device.get(), D3DXVECTOR3(0, 0, 0), &out, &depth);
    EXPECT_NEAR(out.x, 400.0f, 1e-3);
    EXPECT_NEAR(out.y, 300.0f, 1e-3);
    // The projected point is divided by its own z, so z itself always comes out as 1. The distance
    // along the view axis, 500 here, is given separately through depth.
    EXPECT_NEAR(out.z, 1.0f, 1e-6);
    EXPECT_NEAR(depth, 500.0f, 1e-3);

    out = D3DXVECTOR3(-1, -1, -1);
    WorldToScreen(device.get(), D3DXVECTOR3(0, 0, 0), &out, nullptr);
    EXPECT_NEAR(out.x, 400.0f, 1e-3);
    EXPECT_NEAR(out.y, 300.0f, 1e-3);
}

TEST_F(ScreenTest, OffAxisPointIsDividedByItsProjectedDepthOnceMore) {
    SetUpCamera();
    const D3DXVECTOR3 world(100, 0, 50);
    D3DXVECTOR3 p;
    // D3DXVec3TransformCoord already divides by w. The division by p.z below comes on top of that,
    // so a point off the axis lands slightly further out than under the usual projection.
    D3DXVec3TransformCoord(&p, &world, &view);
    D3DXVec3TransformCoord(&p, &p, &projection);
    const float x = p.x / p.z, y = p.y / p.z;

    D3DXVECTOR3 out;
    WorldToScreen(device.get(), world, &out, nullptr);
    // Half the window size scales and centres the result, and y is flipped because it grows
    // downwards on screen. For this point that gives roughly (545, 227).
    EXPECT_NEAR(out.x, 400.0f * x + 400.0f, 1e-2);
    EXPECT_NEAR(out.y, 300.0f - 300.0f * y, 1e-2);
    // +x runs to the right of the screen, +z to its top.
    EXPECT_GT(out.x, 400.0f);
    EXPECT_LT(out.y, 300.0f);
}

TEST_F(ScreenTest, DrawTextureCoversAWindowWideSquare) {
    Graphics2D g(device.get());
    fake().calls.clear();
    DrawTexture(&g, device.get(), ColorARGB{0.5f, 0, 0, 0}, 4, -1);
    auto v = quad(0);
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[0].y, 0.0f);
    // Vertex 0 is the top left corner and vertex 3 the bottom right. Both sides take the window's
    // width, so the square reaches 200 pixels below an 800 by 600 window.
    EXPECT_EQ(v[3].x, 800.0f);
    EXPECT_EQ(v[3].y, 800.0f);
    EXPECT_EQ(v[3].u, 1.0f);
    EXPECT_EQ(v[3].v, 1.0f);
    // Alpha 0.5 * 255 is 127.5, which is cut to 127, or 0x7F, and not rounded up.
    EXPECT_EQ(v[0].diffuse, 0x7F000000u);
    // The last call must switch depth writing on again for whatever is drawn next.
    EXPECT_EQ(fake().calls.back(), (fakes::DeviceCall{"SetRenderState", D3DRS_ZWRITEENABLE, 1}));
}

TEST_F(ScreenTest, BitmapTextBreaksLinesAndMapsCodesToGlyphCells) {
    Graphics2D g(device.get());
    g.Begin(true);
    fake().calls.clear();
    // 'A' is code 65: row 4, column 1; 0xE9 is -23 as a signed byte.
    DrawBitmapText(10.5f, 20.0f, "A\nA\xE9", -1, 12, 8, 14, 9, ColorARGB{1, 1, 1, 1}, &g);
    auto draws = fake().Named("DrawPrimitive");
    // Four characters but three quads: the newline only moves the position. ASSERT is needed
    // because quad(2) below relies on the third draw.
    ASSERT_EQ(draws.size(), 3u);

    auto first = quad(0), second = quad(1), third = quad(2);
    EXPECT_EQ(first[0].x, 10.5f);
    EXPECT_EQ(first[0].y, 20.0f);
    // The glyph size is given as height 12, then width 8, so the far corner is (10.5 + 8, 20 +
    // 12).
    EXPECT_EQ(first[3].x, 18.5f);
    EXPECT_EQ(first[3].y, 32.0f);
    EXPECT_EQ(second[0].x, 10.5f) << "column 0 of the next line";
    // One line advance down, 20 + 14. The third glyph is one character advance to the right, 10.5
    // + 9 = 19.5.
    EXPECT_EQ(second[0].y, 34.0f);
    EXPECT_EQ(third[0].x, 19.5f);
    for (const auto* q : {&first, &second}) {
        EXPECT_FLOAT_EQ((*q)[0].v, 0.25f);
        EXPECT_FLOAT_EQ((*q)[0].u, 0.0625f);
    }
    // The negative code falls back to the top left cell, whose right edge is at 1/16.
    EXPECT_EQ(third[0].u, 0.0f);
    EXPECT_EQ(third[0].v, 0.0f);
    EXPECT_EQ(third[3].u, 0.0625f);
    // Additive one/one.
    auto blends = fake().Named("SetRenderState");
    bool additive = false;
    // Wants the two blend factors set by neighbouring calls, source first. Writing i + 1 < size
    // keeps an empty list from wrapping around below zero.
    for (size_t i = 0; i + 1 < blends.size(); ++i)
        additive |= blends[i] == fakes::DeviceCall{"SetRenderState", D3DRS_SRCBLEND, D3DBLEND_ONE} &&
                    blends[i + 1] == fakes::DeviceCall{"SetRenderState", D3DRS_DESTBLEND, D3DBLEND_ONE};
    EXPECT_TRUE(additive);

    fake().calls.clear();
    // Null text and text made of newlines must both return without drawing.
    DrawBitmapText(0, 0, nullptr, -1, 12, 8, 14, 9, ColorARGB{1, 1, 1, 1}, &g);
    DrawBitmapText(0, 0, "\n\n", -1, 12, 8, 14, 9, ColorARGB{1, 1, 1, 1}, &g);
    EXPECT_TRUE(fake().Named("DrawPrimitive").empty());
}

}  // namespace
