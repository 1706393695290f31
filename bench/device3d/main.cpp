// bench/device3d - 200 textured, lit meshes of about 500 triangles with 8
// point lights, drawn through Device3D at 800 x 600. Prints the median frame
// time and the OpenGL state calls per frame with Device3D's render-state
// cache on and with every cached setter forced to send, each with the GL
// shadow on and bypassed. Needs a display (xvfb-run under CI).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/device3d.h"
#include "graphics/mesh.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "platform/win32/win32.h"
#include "tests/support/test_png.h"
#include "tests/support/test_window.h"

namespace {

constexpr int kObjects = 200;
constexpr int kLights = 8;
constexpr int kFrames = 60;
// These first frames are drawn but neither timed nor counted, which keeps first-use work out of
// the results.
constexpr int kWarmUp = 5;

// A sphere of 16 x 16 quads: 512 triangles, normals and texture coordinates,
// faces clockwise seen from outside.
std::string writeSphere(const std::string& path) {
    // The grid has 17 x 17 = 289 vertices, because the last column repeats the positions of the
    // first. The copy is needed for the texture: the same point has u = 0 on one side of the seam
    // and u = 1 on the other.
    const int n = 16;
    std::ostringstream x;
    x << "xof 0302txt 0032\nMesh {\n" << (n + 1) * (n + 1) << ";\n";
    std::vector<float> normals;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float theta = float(M_PI) * j / n, phi = 2 * float(M_PI) * i / n;
            float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
            x << nx * 10 << ";" << ny * 10 << ";" << nz * 10 << ";,\n";
            normals.insert(normals.end(), {nx, ny, nz});
        }
    x << ";\n" << n * n * 2 << ";\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // a and b lie on one row, c and d below them on the next. The first quad has a = 0, b
            // = 1, c = 17 and d = 18, giving the triangles 0,1,18 and 0,18,17. The vertex order
            // sets the facing, so it matters for culling.
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            x << "3;" << a << "," << b << "," << d << ";,3;" << a << "," << d << "," << c << ";,\n";
        }
    x << ";\nMeshNormals { " << (n + 1) * (n + 1) << ";\n";
    for (size_t k = 0; k < normals.size(); k += 3) x << normals[k] << ";" << normals[k + 1] << ";" << normals[k + 2] << ";,";
    x << ";\n" << n * n * 2 << ";\n";
    // Normals were stored in vertex order, one for each vertex, so their face list must repeat the
    // same indices as the mesh's own.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            x << "3;" << a << "," << b << "," << d << ";,3;" << a << "," << d << "," << c << ";,\n";
        }
    x << ";}\nMeshTextureCoords { " << (n + 1) * (n + 1) << ";\n";
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) x << float(i) / n << ";" << float(j) / n << ";,";
    x << ";}\nMeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n";
    // The temporary stream is closed at the end of this statement, so the file is fully written
    // before the caller loads it from the returned path.
    std::ofstream(path) << x.str();
    return path;
}

// A 64 x 64 checker of the tint and dark grey.
bool writeTexture(const std::string& path, uint32_t tint) {
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = ((x / 8) + (y / 8)) % 2 == 0 ? tint : 0x282828u;
    return WritePng(path, 64, 64, pixels, false);
}

// Handed to SetMaterial through a cast to Material*, so its layout has to agree with what is read
// through that pointer.
struct MaterialRecord {
    D3DMATERIAL8 record;
    const char* name;
};

struct Result {
    double medianMs;
    double glCallsPerFrame;
};

// Draws the whole animation for one pair of bypass settings. Both switches are set on entry and
// left as they are on return, so each run must set both itself rather than rely on the one before.
// Motion follows the frame number and not the clock, so each configuration draws the same
// pictures.
Result run(Device3D& device, MeshManager& meshes, int mesh, const int* textures, bool cacheBypass, bool shadowBypass) {
    device.SetCacheBypass(cacheBypass);
    platform::d3d8::SetShadowBypass(shadowBypass);
    IDirect3DDevice8* d3d = device.GetD3DDevice();
    MaterialRecord material{{{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0}, "bench"};
    // The camera looks straight down the y axis, so up has to be z; an up vector along y would be
    // parallel to the view direction and give no usable matrix.
    D3DXVECTOR3 eye(0, 500, 0), at(0, 0, 0), up(0, 0, 1);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 800.0f / 600.0f, 1.0f, 1000000.0f);
    std::vector<double> times;
    uint64_t calls = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        // Resetting here makes the count read after Present cover this frame alone.
        platform::d3d8::ResetGlStateCallCount();
        auto start = std::chrono::steady_clock::now();
        device.BeginScene();
        device.Clear(0xFF000000u);
        device.SetView(&view);
        device.SetProjection(&projection);
        device.SetAmbient(0xFF202020u);
        device.EnableNormalizeNormals();
        for (int l = 0; l < kLights; ++l) {
            D3DLIGHT8 light{};
            light.Type = D3DLIGHT_POINT;
            light.Diffuse = {0.4f + 0.07f * l, 0.5f, 0.9f - 0.08f * l, 1};
            // 0.785 radians is about an eighth of a turn, so the eight lights spread evenly round
            // an ellipse of 250 by 180 that turns a little each frame.
            float angle = frame * 0.05f + l * 0.785f;
            light.Position = {std::cos(angle) * 250, 60, std::sin(angle) * 180};
            light.Range = 400;
            light.Attenuation0 = 1;
            light.Attenuation1 = 0.002f;
            d3d->SetLight(DWORD(l), &light);
        }
        for (int i = 0; i < kObjects; ++i) {
            // The sequence a render mode and an object send for each draw.
            device.EnableLighting();
            device.EnableZ();
            device.EnableZWrite();
            device.DisableAlphaBlending();
            device.SetCullCCW();
            device.SetGouraudShading();
            device.SetBlendMode(2);
            // Neighbouring objects use different textures, so this call brings a real change on
            // every draw, while most of the states around it repeat the values of the object
            // before.
            device.SetTexture(0, textures[i % 4]);
            device.SetColorOp(0, 3);
            device.SetAlphaOp(0, 3);
            device.SetColorOp(1, 6);
            device.SetAlphaOp(1, 6);
            device.SetTexCoordMode(0, 1);
            device.SetBilinearFilter(0);
            device.SetMaterial(reinterpret_cast<Material*>(&material));
            for (int l = 0; l < kLights; ++l) device.EnableLight(l);
            D3DXMATRIX world, spin;
            D3DXMatrixRotationYawPitchRoll(&spin, frame * 0.02f + i, i * 0.3f, 0);
            // Lays the objects out 20 to a row and 36 apart, centred on the origin: object 0 is at
            // (-342, -162) and object 199 at (342, 162).
            D3DXMatrixTranslation(&world, float(i % 20) * 36 - 342, 0, float(i / 20) * 36 - 162);
            // Spin comes first and translation second, so each mesh turns about its own centre;
            // the other order would swing it round the origin.
            D3DXMatrixMultiply(&world, &spin, &world);
            device.SetWorld(&world);
            meshes.Render(mesh);
        }
        device.EndScene();
        device.Present();
        // The clock stops after Present, so the time includes handing the frame over as well as
        // sending the draws.
        auto end = std::chrono::steady_clock::now();
        if (frame >= kWarmUp) {
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            calls += platform::d3d8::GlStateCallCount();
        }
    }
    std::sort(times.begin(), times.end());
    // With 60 sorted times this takes element 30, the upper of the two middle ones. The calls are
    // a mean over the measured frames, not a median.
    return Result{times[times.size() / 2], double(calls) / kFrames};
}

}  // namespace

int main() {
    HWND window = MakeTestWindow("bench", 800, 600);
    if (!window) {
        std::fprintf(stderr, "no window (is there a display?)\n");
        return 1;
    }
    // With pacing on, the times would include waiting between frames instead of the work alone.
    platform::d3d8::SetFramePacing(false);
    Device3D device(window, false, 800, 600);
    if (!device.GetD3DDevice()) {
        std::fprintf(stderr, "no device\n");
        return 1;
    }
    std::string dir = "/tmp";
    int textures[4];
    const uint32_t tints[4] = {0xE0A060, 0x60A0E0, 0xA0E060, 0xE060A0};
    for (int t = 0; t < 4; ++t) {
        std::string path = dir + "/bench_device3d_" + std::to_string(t) + ".png";
        if (!writeTexture(path, tints[t])) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        device.LoadTexture(textures[t], path.c_str(), true);
    }
    // Declared after the device, so it is destroyed before the device whose address it was given.
    MeshManager meshes(1, &device);
    int mesh = -1;
    meshes.Load(mesh, writeSphere(dir + "/bench_device3d_sphere.x").c_str());

    // This lookup is the check that the sphere loaded; without a mesh the runs would time empty
    // draws.
    if (!meshes.Get(mesh)) {
        std::fprintf(stderr, "no mesh\n");
        return 1;
    }
    std::printf("%d meshes of 512 triangles, %d point lights, 800 x 600, %d frames (median)\n", kObjects,
                kLights, kFrames);
    struct Config { const char* name; bool cacheBypass, shadowBypass; } configs[] = {
        {"cache on,  GL shadow on      ", false, false},
        {"cache off, GL shadow on      ", true, false},
        {"cache on,  GL shadow bypassed", false, true},
        {"cache off, GL shadow bypassed", true, true},
    };
    for (const Config& config : configs) {
        Result r = run(device, meshes, mesh, textures, config.cacheBypass, config.shadowBypass);
        std::printf("%s  frame %7.2f ms   GL state calls per frame %8.0f\n", config.name, r.medianMs, r.glCallsPerFrame);
    }
    return 0;
}
