// gl_fixture.cpp - the window, device and read-back of the OpenGL tests.

#include "tests/graphics/gl_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tests/graphics/test_files.h"
#include "tests/support/test_png.h"
#include "tests/support/test_window.h"

// Each part must lie in 0 to 255, as nothing is masked: a green of 256 would spill into red, and a
// negative part would set the bits above it. Argb(255, 10, 20, 30) gives 0xFF0A141E.
uint32_t Argb(int a, int r, int g, int b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

::testing::AssertionResult ColorNear(uint32_t got, uint32_t expected, int tolerance) {
    // Shifts 0, 8 and 16 pick blue, green and red. The first channel that is off by more than the
    // tolerance ends the comparison; a difference equal to it still passes.
    for (int shift = 0; shift < 24; shift += 8) {  // alpha of the back buffer is not compared
        int g = int((got >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(g - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "expected RGB %06X, got %06X (tolerance %d)",
                          expected & 0xFFFFFF, got & 0xFFFFFF, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

void GlDeviceTest::SetUp() {
    UseOffscreenVideoWithoutDisplay();
    platform::d3d8::SetFramePacing(false);
    window = MakeTestWindow("graphics test", kWidth, kHeight);
    // A failed ASSERT returns from this SetUp alone, so a derived fixture has to ask
    // HasFatalFailure() before it uses d3d or quad.
    ASSERT_NE(window, nullptr);
    device = std::make_unique<Device3D>(window, false, float(kWidth), float(kHeight));
    d3d = device->GetD3DDevice();
    ASSERT_NE(d3d, nullptr) << "no OpenGL device (is there a display?)";
    // Room for 64 vertices of 28 bytes; DrawScreenQuad uses the first four. 0x144 is the vertex
    // format that ScreenVertex lays out.
    ASSERT_EQ(d3d->CreateVertexBuffer(64 * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                      0x144, D3DPOOL_DEFAULT, &quad), D3D_OK);
}

void GlDeviceTest::TearDown() {
    // Runs after a failed SetUp too, hence the null checks. The buffer goes before the device that
    // created it, and the window last, since the device was made on it.
    if (quad) quad->Release();
    quad = nullptr;
    device.reset();
    if (window) DestroyWindow(window);
    // These switches belong to the platform layer and not to one device, so they are put back here
    // for the test that follows.
    platform::d3d8::SetShadowBypass(false);
    platform::d3d8::SetOffScreenBackBuffer(false);
    platform::d3d8::ForceProgramCacheFull(false);
    platform::d3d8::ForceProgramRefusals(0);
}

void GlDeviceTest::ReadBack() {
    // On failure only ReadBack returns; the calling test goes on unless it checks. Pixel() uses
    // width as its row length, so the sizes are checked as well.
    ASSERT_TRUE(platform::d3d8::ReadBackBuffer(device->GetD3DDevice(), pixels, width, height));
    ASSERT_EQ(width, UINT(kWidth));
    ASSERT_EQ(height, UINT(kHeight));
    // QUORVANE_SHOTS=folder keeps every read-back picture, to look at.
    if (const char* folder = std::getenv("QUORVANE_SHOTS")) {
        // Counts through the whole run, so several read-backs in one test get different file
        // names.
        static int shot = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(folder) + "/" + info->name() + "-" + std::to_string(shot++) + ".png";
        WritePng(name, width, height, pixels, false);
    }
}

void GlDeviceTest::DrawScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR color, float u0,
                                  float v0, float u1, float v1) {
    IDirect3DDevice8* dev = device->GetD3DDevice();
    BYTE* data = nullptr;
    // DISCARD gives up the old contents, so all four vertices are written on each call and none
    // may be counted on from the last one.
    ASSERT_EQ(quad->Lock(0, 4 * sizeof(ScreenVertex), &data, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK), D3D_OK);
    // Strip order: top left, top right, bottom left, bottom right. With rhw 1 the positions are
    // screen pixels already, and no transform applies.
    ScreenVertex v[4] = {{x0, y0, 0, 1, color, u0, v0}, {x1, y0, 0, 1, color, u1, v0},
                         {x0, y1, 0, 1, color, u0, v1}, {x1, y1, 0, 1, color, u1, v1}};
    std::memcpy(data, v, sizeof v);
    ASSERT_EQ(quad->Unlock(), D3D_OK);
    // In Direct3D 8 a vertex format code in place of a shader handle selects the fixed-function
    // pipeline.
    dev->SetVertexShader(0x144);
    dev->SetStreamSource(0, quad, sizeof(ScreenVertex));
    ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
}

int GlDeviceTest::LoadTexture(const std::string& name, uint32_t w, uint32_t h,
                              const std::vector<uint32_t>& image, bool mipmaps) {
    std::string path = testfiles::ScratchDir() + "/" + name;
    WritePng(path, w, h, image, true);
    // Stays -1 unless the load sets it, so a test can tell a texture that did not load.
    int handle = -1;
    device->LoadTexture(handle, path.c_str(), mipmaps);
    return handle;
}

std::string GlDeviceTest::GridMesh(const std::string& name, int n, float size, float nx, float ny,
                                   float nz) {
    std::ostringstream x;
    // n cells need n + 1 points a side: n = 2 writes 9 vertices and, below, 8 triangles.
    x << "xof 0302txt 0032\nMesh {\n" << (n + 1) * (n + 1) << ";\n";
    // size is a float, so the division keeps its fraction: n = 4 and size = 100 give -50, -25, 0,
    // 25, 50. n must not be 0.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            x << (i * size / n - size / 2) << ";0;" << (j * size / n - size / 2) << ";,\n";
    x << ";\n" << n * n * 2 << ";\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // a and b are neighbours along +x, c and d the same two one row further along +z. For
            // n = 2, i = 1, j = 0 they are 1, 2, 4, 5, which gives the triangles 1,4,5 and 1,5,2.
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            // Clockwise seen from above (+y), the front for Direct3D's default culling.
            x << "3;" << a << "," << c << "," << d << ";,3;" << a << "," << d << "," << b << ";,\n";
        }
    x << ";\nMeshNormals { 1; " << nx << ";" << ny << ";" << nz << ";; " << n * n * 2 << ";\n";
    // The format wants normal indices for every face; all of them point at the single normal,
    // index 0.
    for (int f = 0; f < n * n * 2; ++f) x << "3;0,0,0;,";
    x << ";}\nMeshTextureCoords { " << (n + 1) * (n + 1) << ";\n";
    // v falls as z grows, so the top of the picture lies at the +z edge. The casts matter: i / n
    // in integers would be 0 up to the last column.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) x << float(i) / n << ";" << 1.0f - float(j) / n << ";,";
    x << ";}\nMeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n";
    std::string path = testfiles::ScratchDir() + "/" + name;
    testfiles::WriteText(path, x.str());
    return path;
}

void GlDeviceTest::TopCamera(float heightAbove) {
    // The view runs straight down -y, so up cannot be the y axis: it would be parallel to the view
    // and leave the camera's x axis undefined. +z takes its place.
    D3DXVECTOR3 eye(0, heightAbove, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMATRIX view, projection, world;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // 45 degrees, square like the 128 x 128 window. From 100 units up the view reaches 100 *
    // tan(22.5 degrees), about 41 units, to each side of the origin.
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 1.0f, 1.0f, 1000.0f);
    D3DXMatrixIdentity(&world);
    device->SetView(&view);
    device->SetProjection(&projection);
    device->SetWorld(&world);
}
