// PictureTest.cpp - what 2D drawing and particles put on screen, read back
// from the real OpenGL device (under Xvfb in CI). Each test keeps its
// picture as a PNG beside the test program.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DrawBitmapText.h"
#include "graphics/Graphics2D.h"
#include "graphics/Particle.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleManager.h"
#include "graphics/ScreenHelpers.h"
#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "platform/win32/platform.h"
#include "platform/win32/win32.h"
#include "tests/support/test_png.h"
#include "tests/support/test_window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCell = 16;  // glyph atlas cell, pixels

// The blocky glyph of a code: a 4 x 4 grid of 4-pixel blocks, block i lit
// when bit i of (code << 8 | ~code) is set, so every code has its own
// pattern and exactly eight lit blocks.
bool glyphBlockLit(int code, int bx, int by) {
    // For 'H', 0x48, the complement is 0xB7 and bits is 0x48B7. Row 0 is the lowest hex digit, 7,
    // which lights blocks 0, 1 and 2; then B lights 0, 1 and 3, 8 lights 3, and 4 lights 2: eight
    // blocks in all.
    const unsigned bits = (unsigned(code & 0xFF) << 8) | (~unsigned(code) & 0xFF);
    // bx and by must each be 0 to 3, which gives bit numbers 0 to 15, counted left to right and
    // then downwards.
    return (bits >> (by * 4 + bx)) & 1u;
}

std::vector<uint32_t> glyphAtlas() {
    // Opaque black outside the lit blocks. The text is blended additively, so these pixels add
    // nothing to the black frame.
    std::vector<uint32_t> pixels(size_t(256) * 256, 0xFF000000u);
    for (int code = 0; code < 256; ++code) {
        // Codes run along the rows, 16 to a row. Code 72 has column 8 and row 4, so its cell
        // starts at pixel (128, 64).
        const int cx = (code % 16) * kCell, cy = (code / 16) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (glyphBlockLit(code, x / 4, y / 4)) pixels[size_t(cy + y) * 256 + cx + x] = 0xFFFFFFFFu;
    }
    return pixels;
}

class PictureTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT leaves SetUp early and the test body does not run, but TearDown
    // still does. That is why the members start out null or empty and TearDown checks them.
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
        platform::d3d8::SetFramePacing(false);
        window = MakeTestWindow("pictures", kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        device = std::make_unique<Device3D>(window, false, float(kWidth), float(kHeight));
        ASSERT_NE(device->GetD3DDevice(), nullptr);
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char dir[] = "/tmp/g2d-picturesXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        scratch = dir;
    }
    void TearDown() override {
        // The device was made for the window and goes before it.
        device.reset();
        if (window) DestroyWindow(window);
        // rmdir removes only an empty folder, so the textures go first. The pictures from readBack
        // are not in this list and stay.
        for (const std::string& f : files) std::remove(f.c_str());
        if (!scratch.empty()) rmdir(scratch.c_str());
    }

    int loadTexture(const std::string& name, const std::vector<uint32_t>& pixels, unsigned w,
                    unsigned h) {
        const std::string path = scratch + "/" + name;
        // Noted before the write, so TearDown also removes a file that was only partly written.
        files.push_back(path);
        EXPECT_TRUE(WritePng(path, w, h, pixels));
        // Stays -1 unless LoadTexture sets a slot, which lets a test tell a failure from slot 0.
        int handle = -1;
        device->LoadTexture(handle, path.c_str(), false);
        return handle;
    }
    void beginFrame() {
        device->BeginScene();
        device->Clear(0xFF000000u);
    }
    // The frame so far, kept as name.png beside the test program.
    void readBack(const char* name) {
        UINT w = 0, h = 0;
        ASSERT_TRUE(platform::d3d8::ReadBackBuffer(device->GetD3DDevice(), pixels, w, h));
        // rgb steps through the rows by kWidth, so a frame of another size would be read at the
        // wrong places.
        ASSERT_EQ(w, UINT(kWidth));
        ASSERT_EQ(h, UINT(kHeight));
        WritePng(std::string(name) + ".png", w, h, pixels);
    }
    // Alpha is masked off, so black compares as 0 whatever the back buffer holds there.
    // Coordinates are not checked, and readBack must have filled pixels first.
    uint32_t rgb(int x, int y) const { return pixels[size_t(y) * kWidth + x] & 0xFFFFFFu; }
    // All three channels must be above 128, so a half-bright grey of 128 does not count as lit.
    bool lit(int x, int y) const {
        uint32_t p = rgb(x, y);
        return ((p >> 16) & 0xFF) > 128 && ((p >> 8) & 0xFF) > 128 && (p & 0xFF) > 128;
    }
    // The camera looks at the origin, which therefore lands in the middle of the frame. The field
    // of view is 0.785 radians, about 45 degrees from top to bottom. The up vector must not be
    // parallel to the line of sight, or the view matrix has no sideways axis.
    void setCamera(D3DXVECTOR3 eye, D3DXVECTOR3 up) {
        D3DXVECTOR3 at(0, 0, 0);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        device->SetView(&view);
        D3DXMatrixPerspectiveFovLH(&projection, 0.785f, float(kWidth) / kHeight, 1.0f, 2000.0f);
        device->SetProjection(&projection);
    }
    // Bounding box and count of lit pixels.
    struct Blob {
        // The box starts inside out, so the first lit pixel sets all four edges. With no lit pixel
        // it stays that way and count is 0, which a caller has to check before using the edges.
        int left = kWidth, top = kHeight, right = -1, bottom = -1, count = 0;
    };
    Blob litBlob() const {
        Blob b;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (lit(x, y)) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                    ++b.count;
                }
        return b;
    }

    HWND window = nullptr;
    std::unique_ptr<Device3D> device;
    std::string scratch;
    std::vector<std::string> files;
    std::vector<uint32_t> pixels;
};

TEST_F(PictureTest, BitmapTextPutsEachGlyphWhereTheLayoutSays) {
    const int font = loadTexture("glyphs.png", glyphAtlas(), 256, 256);
    ASSERT_GE(font, 0);
    Graphics2D g(device.get());
    beginFrame();
    g.Begin(true);
    const float x0 = 40.0f, y0 = 50.0f;
    // Both advances are larger than the 16-pixel cell. This leaves gaps of 4 columns and 8 rows in
    // which stray pixels would show.
    const int lineAdvance = 24, charAdvance = 20;
    const char* text = "Hi!\n\xE9q";
    DrawBitmapText(x0, y0, text, font, kCell, kCell, lineAdvance, charAdvance,
                   ColorARGB{1, 1, 1, 1}, &g);
    g.End();
    device->EndScene();
    readBack("bitmap_text");

    // The expected layout of the text above. The byte 0xE9 is listed as code 0 because it is
    // negative as a signed char and such codes are drawn with the first cell.
    struct Glyph {
        int code, line, column;
    } glyphs[] = {{'H', 0, 0}, {'i', 0, 1}, {'!', 0, 2}, {0, 1, 0}, {'q', 1, 1}};
    std::vector<bool> covered(size_t(kWidth) * kHeight, false);
    for (const Glyph& glyph : glyphs) {
        // '!' in column 2 starts at x = 40 + 2 * 20 = 80, and the second line starts at y = 50 +
        // 24 = 74.
        const int left = int(x0) + glyph.column * charAdvance;
        const int top = int(y0) + glyph.line * lineAdvance;
        for (int by = 0; by < 4; ++by)
            for (int bx = 0; bx < 4; ++bx) {
                // The two middle pixels of each block, away from any
                // half-pixel question at its edges.
                const bool want = glyphBlockLit(glyph.code, bx, by);
                for (int k = 1; k <= 2; ++k) {
                    const int px = left + bx * 4 + k, py = top + by * 4 + k;
                    EXPECT_EQ(lit(px, py), want)
                        << "glyph " << glyph.code << " block " << bx << "," << by << " at " << px
                        << "," << py;
                }
            }
        // Marks the cell and a one-pixel border. For 'H' that is columns 39 to 56, while 'i'
        // begins its own at 59, so columns 57 and 58 between them must still be black.
        for (int y = top - 1; y <= top + kCell; ++y)
            for (int x = left - 1; x <= left + kCell; ++x) covered[size_t(y) * kWidth + x] = true;
    }
    // Compared with 0 and not through lit, so that even a faint pixel counts.
    int stray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!covered[size_t(y) * kWidth + x] && rgb(x, y) != 0) ++stray;
    EXPECT_EQ(stray, 0) << "pixels drawn outside the glyphs' cells";
}

TEST_F(PictureTest, ParticlesFaceTheCameraFromAnyView) {
    // With a texture that is white throughout, the lit shape comes from the quad's geometry alone.
    const int white = loadTexture("white.png", std::vector<uint32_t>(16, 0xFFFFFFFFu), 4, 4);
    // The view from above takes +z as up because +y would lie along its line of sight.
    struct View {
        const char* name;
        D3DXVECTOR3 eye, up;
    } views[] = {
        {"particles_above", {0, 500, 0}, {0, 0, 1}},
        {"particles_side", {300, 0, 0}, {0, 1, 0}},
        {"particles_oblique", {200, 150, -250}, {0, 1, 0}},
        {"particles_below_rolled", {0, -400, 1}, {1, 0, 1}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        ParticleManager manager(4);
        manager.SetDevice(device.get());
        auto* emitter = new ParticleEmitter(&manager, 1, D3DXVECTOR3(0, 0, 0),
                                            D3DXVECTOR3(0, 0, 0), 0, 2, white);
        emitter->SetParams(60, 1, 0.0f, 40.0f, 0.0f, 1);
        manager.Add(emitter);
        // One step of a sixtieth of a second must be enough to bring the first particle to life,
        // which the next line requires before drawing.
        manager.Update(1.0f / 60.0f);
        ASSERT_EQ(emitter->GetParticle(0).alive, true);

        setCamera(v.eye, v.up);
        beginFrame();
        manager.Render();
        device->EndScene();
        readBack(v.name);

        // A square facing the camera shows as an upright square around the
        // projected centre: its box is filled and as wide as it is tall.
        D3DXVECTOR3 centre;
        WorldToScreen(device.get(), D3DXVECTOR3(0, 0, 0), &centre, nullptr);
        const Blob b = litBlob();
        ASSERT_GT(b.count, 0);
        const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
        const float distance = D3DXVec3Length(&v.eye);
        // The projected side in pixels: the 40-unit size over the distance, scaled by half the
        // frame height over the tangent of half the field of view. From 500 units that is 40 / 500
        // * 300 / 0.414, about 58 pixels; from 300 units about 97.
        const float expectedSide = 40.0f / distance * (kHeight / 2.0f) / std::tan(0.785f / 2);
        EXPECT_NEAR(w, expectedSide, 2.5f);
        EXPECT_NEAR(h, expectedSide, 2.5f);
        // Leaves room for one missing row and column at the edges. A square turned by 45 degrees
        // would fill only half of its box and fail.
        EXPECT_GE(b.count, (w - 1) * (h - 1)) << "an upright square fills its box";
        EXPECT_NEAR((b.left + b.right) / 2.0f, kWidth / 2.0f, 1.5f);
        EXPECT_NEAR((b.top + b.bottom) / 2.0f, kHeight / 2.0f, 1.5f);
        EXPECT_NEAR(centre.x, kWidth / 2.0f, 0.5f);
    }
}

TEST_F(PictureTest, DeviceReleasedAndRestoredMidEmissionGoesOnDrawing) {
    const int white = loadTexture("white.png", std::vector<uint32_t>(16, 0xFFFFFFFFu), 4, 4);
    Graphics2D g(device.get());
    ParticleManager manager(8);
    manager.SetDevice(device.get());
    auto* emitter = new ParticleEmitter(&manager, 64, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0),
                                        0, 2, white);
    emitter->SetParams(600, 0, 60.0f, 12.0f, 0.0f, 1);
    manager.Add(emitter);
    setCamera(D3DXVECTOR3(0, 500, 0), D3DXVECTOR3(0, 0, 1));

    // One whole frame: step the particles, draw them, then draw a 2D quad on top. Repeated calls
    // with one name overwrite the picture, so the file shows the last of them.
    auto frame = [&](const char* name) {
        manager.Update(1.0f / 60.0f);
        beginFrame();
        manager.Render();
        g.Begin(true);
        // Rect2D lists top, bottom, left, right, so this is a 20 by 20 square covering 400 pixels
        // in the upper left corner.
        g.DrawQuad(Rect2D{10, 30, 10, 30}, ColorARGB{1, 1, 1, 1}, Rect2D{0, 1, 0, 1}, 2, -1, 0.0f);
        g.End();
        device->EndScene();
        readBack(name);
    };
    for (int i = 0; i < 10; ++i) frame("emission_before_loss");
    const Blob before = litBlob();
    // 400 pixels belong to the quad, so more than 200 must come from particles.
    ASSERT_GT(before.count, 400 + 200) << "the quad and some particles";

    // The game's device-loss walk: resources first, then the device.
    manager.Release();
    g.Release();
    device->ReleaseDevice();
    // Between Release and Restore the emitter has to step without a device behind it.
    for (int i = 0; i < 5; ++i) manager.Update(1.0f / 60.0f);  // emission goes on meanwhile
    // The device must exist again before the two Restore calls, which are handed it to rebuild
    // their resources.
    ASSERT_TRUE(device->Create());
    g.Restore(device.get());
    manager.Restore(device.get());
    // View and projection are set again for the newly created device.
    setCamera(D3DXVECTOR3(0, 500, 0), D3DXVECTOR3(0, 0, 1));

    frame("emission_after_restore");
    // The middle of the quad that spans 10 to 30 both ways.
    EXPECT_TRUE(lit(20, 20)) << "the 2D quad after Restore";
    const Blob after = litBlob();
    EXPECT_GT(after.count, 400 + 200) << "particles after Restore";
    EXPECT_TRUE(emitter->IsLoaded());
    // Particles around the emission point at the screen centre.
    int nearCentre = 0;
    // A 200 by 200 window around the centre. It does not reach the quad in the corner, so the
    // particles are counted by themselves; each lit result adds 0 or 1.
    for (int y = kHeight / 2 - 100; y < kHeight / 2 + 100; ++y)
        for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; ++x) nearCentre += lit(x, y);
    EXPECT_GT(nearCentre, 100);
}

}  // namespace
