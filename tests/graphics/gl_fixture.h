// gl_fixture.h - a real window and the OpenGL device behind Device3D, with
// pixels read back from the back buffer. Needs a display (Xvfb in CI).

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "platform/win32/win32.h"

// The screen vertex of 2D drawing: D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28, "the 0x144 vertex");

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    void SetUp() override;
    void TearDown() override;

    // The back buffer as 0xAARRGGBB, top row first.
    void ReadBack();
    uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // A quad of screen pixels [x0, x1) x [y0, y1) through a 0x144 buffer.
    void DrawScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR color, float u0 = 0,
                        float v0 = 0, float u1 = 1, float v1 = 1);
    // A one-colour (or given) PNG in the scratch folder, loaded as a texture.
    int LoadTexture(const std::string& name, uint32_t width, uint32_t height,
                    const std::vector<uint32_t>& pixels, bool mipmaps = false);
    // Writes an X file of an n x n grid in the x-z plane, size wide, centred,
    // with one normal for all vertices and u, v from the grid.
    std::string GridMesh(const std::string& name, int n, float size, float nx, float ny, float nz);
    // The game's camera: above the origin looking down, +x right, +z up.
    void TopCamera(float height = 100.0f);

    HWND window = nullptr;
    std::unique_ptr<Device3D> device;
    IDirect3DDevice8* d3d = nullptr;
    IDirect3DVertexBuffer8* quad = nullptr;
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
};

// Colour closeness per channel; the message names expected and got.
::testing::AssertionResult ColorNear(uint32_t got, uint32_t expected, int tolerance);
#define EXPECT_PIXEL_NEAR(x, y, expected, tolerance) \
    EXPECT_TRUE(ColorNear(Pixel(x, y), (expected), (tolerance))) << "at (" << (x) << ", " << (y) << ")"

uint32_t Argb(int a, int r, int g, int b);
