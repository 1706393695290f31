// One picture from the real OpenGL device: a lit, textured tile in a Scene
// with the sun and a short-range red point light beside its left edge,
// drawn through Scene::Render and Object3D::Render and read back. The left
// side shows the red light, the right side only the sun.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/Object3D.h"
#include "graphics/Scene.h"
#include "graphics/TexturedMode.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "platform/win32/win32.h"
#include "tests/graphics/test_files.h"
#include "tests/support/test_png.h"
#include "tests/support/test_window.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A flat square of side 400 in the x-z plane facing +y, as a grid of cells
// so that per-vertex lighting can vary across it; front faces clockwise as
// the camera above sees them.
std::string GridXFile(int cells) {
    const int n = cells + 1;
    std::string s = "xof 0303txt 0032\n\nMesh tile {\n " + std::to_string(n * n) + ";\n";
    char line[96];
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            std::snprintf(line, sizeof line, " %.3f;0.000;%.3f;%s\n", -200.0 + 400.0 * i / cells,
                          -200.0 + 400.0 * j / cells, (j * n + i + 1 < n * n) ? "," : ";");
            s += line;
        }
    std::string faces = " " + std::to_string(2 * cells * cells) + ";\n";
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            int a = j * n + i, b = a + 1, c = a + n, d = c + 1;  // c d above a b (+z)
            bool last = j == cells - 1 && i == cells - 1;
            faces += " 3;" + std::to_string(a) + "," + std::to_string(c) + "," + std::to_string(d) + ";,\n";
            faces += " 3;" + std::to_string(a) + "," + std::to_string(d) + "," + std::to_string(b) + ";" +
                     (last ? ";" : ",") + "\n";
        }
    s += faces;
    s += " MeshNormals {\n  " + std::to_string(n * n) + ";\n";
    for (int k = 0; k < n * n; ++k) s += std::string("  0.0;1.0;0.0;") + (k + 1 < n * n ? "," : ";") + "\n";
    s += faces + " }\n";
    s += " MeshTextureCoords {\n  " + std::to_string(n * n) + ";\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            std::snprintf(line, sizeof line, "  %.4f;%.4f;%s\n", 4.0 * i / cells, 4.0 * (cells - j) / cells,
                          (j * n + i + 1 < n * n) ? "," : ";");
            s += line;
        }
    s += " }\n";
    s += " MeshMaterialList {\n  1;\n  " + std::to_string(2 * cells * cells) + ";\n";
    for (int f = 0; f < 2 * cells * cells; ++f) s += f + 1 < 2 * cells * cells ? "  0,\n" : "  0;\n";
    s += "  Material {\n   1.0;1.0;1.0;1.0;;\n   0.0;\n   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n  }\n }\n}\n";
    return s;
}

// A game object the scene draws: its Draw is Render.
class Tile : public Object3D {
public:
    Tile() { InitDefaults(); }
    ~Tile() override { Destroy(); }
    void Draw(Device3D* device, Graphics2D* drawer) override { Render(device, drawer); }
};

LightSequence* PointLightSequence(float x, float y, float z, float r, float g, float b, float range) {
    Light* light = new Light(Light::kPoint, "light");
    light->SetDiffuse(r, g, b, 1.0f);
    light->SetRange(range);
    light->SetAttenuation0(1.0f);
    light->SetPosition(x, y, z);
    LightSequence* sequence = new LightSequence;
    sequence->SetLight(light, -1, 0.0f);
    return sequence;
}

struct Rgb {
    int r, g, b;
};

Rgb At(const std::vector<uint32_t>& pixels, int x, int y) {
    uint32_t p = pixels[size_t(y) * kWidth + x];
    return Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

// Where a world point lands in the window.
void Project(const D3DXMATRIX& viewProjection, D3DXVECTOR3 world, int* x, int* y) {
    D3DXVECTOR3 ndc;
    D3DXVec3TransformCoord(&ndc, &world, &viewProjection);
    *x = int((ndc.x + 1.0f) * 0.5f * kWidth);
    *y = int((1.0f - ndc.y) * 0.5f * kHeight);
}

TEST(ScenePicture, ARedPointLightShowsOnlyOnTheNearSideOfALitTexturedTile) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";

    const std::string dir = testfiles::ScratchDir();
    // A grey checker: its cells show that the texture is applied.
    std::vector<uint32_t> checker(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker[y * 64 + x] = ((x / 16 + y / 16) % 2) ? 0xFFFFFFFFu : 0xFFB0B0B0u;
    WritePng(dir + "/checker.png", 64, 64, checker, false);
    testfiles::WriteText(dir + "/tile.x", GridXFile(16));

    HWND window = MakeTestWindow("scene", kWidth, kHeight);
    ASSERT_NE(window, nullptr);
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    D3DXMATRIX viewProjection;
    {
        Device3D device(window, false, kWidth, kHeight);
        ASSERT_NE(device.GetD3DDevice(), nullptr);
        int texture = -1;
        device.LoadTexture(texture, (dir + "/checker.png").c_str(), true);
        ASSERT_GE(texture, 0);
        MeshManager meshes(1, &device);
        int meshHandle = -1;
        meshes.Load(meshHandle, (dir + "/tile.x").c_str());
        ASSERT_EQ(meshHandle, 0);

        Scene scene;
        int id;
        // The sun: far above, reaching everything. The red light: low, near
        // the left edge, reaching only a disc of about 70 units around it.
        scene.Add(id, PointLightSequence(0, 1000, 0, 0.7f, 0.7f, 0.7f, 100000));
        scene.Add(id, PointLightSequence(-150, 30, 0, 1.0f, 0.0f, 0.0f, 80));
        TexturedMode mode(texture);
        Material lit("lit");
        lit.SetDiffuse(1, 1, 1, 1);
        Tile* tile = new Tile;
        tile->SetMesh(meshes.Get(meshHandle));
        tile->SetRenderMode(&mode);
        tile->SetMaterial(lit);
        tile->SetRadius(283);
        scene.Add(id, tile);
        scene.Update(0.016f);

        Camera* camera;
        scene.GetCamera(&camera);
        camera->SetPosition(0, 500, 0);
        camera->SetTarget(0, 0, 0);
        camera->SetUp(0, 0, 1);
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, float(kWidth) / kHeight, 1.0f, 10000.0f);
        device.SetProjection(&projection);

        device.BeginScene();
        device.Clear(0xFF000000);
        scene.Render(&device, nullptr);
        device.EndScene();
        ASSERT_TRUE(platform::d3d8::ReadBackBuffer(device.GetD3DDevice(), pixels, width, height));

        D3DXMATRIX view;
        device.GetView(&view);
        D3DXMatrixMultiply(&viewProjection, &view, &projection);
    }
    DestroyWindow(window);
    ASSERT_EQ(width, UINT(kWidth));
    ASSERT_EQ(height, UINT(kHeight));
    WritePng(dir + "/scene_picture.png", width, height, pixels, false);
    std::printf("picture: %s/scene_picture.png\n", dir.c_str());

    int nearX, nearY, farX, farY, cornerX, cornerY;
    Project(viewProjection, D3DXVECTOR3(-150, 0, 0), &nearX, &nearY);
    Project(viewProjection, D3DXVECTOR3(150, 0, 0), &farX, &farY);
    Project(viewProjection, D3DXVECTOR3(-300, 0, 0), &cornerX, &cornerY);
    ASSERT_TRUE(nearX > 0 && nearX < farX && farX < kWidth);

    Rgb nearSide = At(pixels, nearX, nearY);
    Rgb farSide = At(pixels, farX, farY);
    Rgb outside = At(pixels, cornerX, cornerY);
    SCOPED_TRACE(testing::Message() << "near " << nearSide.r << "," << nearSide.g << "," << nearSide.b << " far "
                                    << farSide.r << "," << farSide.g << "," << farSide.b);
    // The near side: the sun's 0.7 grey plus the red light, which saturates
    // red: red is the texel, green and blue 0.7 of it.
    EXPECT_GT(nearSide.r, nearSide.g + 40);
    EXPECT_NEAR(nearSide.g, nearSide.r * 0.7, 4);
    EXPECT_NEAR(nearSide.g, nearSide.b, 3);
    // The far side: lit by the sun alone, grey and clearly not black.
    EXPECT_GT(farSide.g, 60);
    EXPECT_NEAR(farSide.r, farSide.g, 3);
    EXPECT_NEAR(farSide.g, farSide.b, 3);
    // Beside the tile: the cleared background.
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);

    // The checker's cells differ along a row on the far side.
    int lo = 255, hi = 0;
    for (int x = farX - 20; x <= farX + 20; ++x) {
        int g = At(pixels, x, farY).g;
        lo = std::min(lo, g), hi = std::max(hi, g);
    }
    EXPECT_GT(hi - lo, 20);
}

}  // namespace
