// Flame and shockwave sprites as they reach the device: size by age,
// opacity, blend, picture, and a picture that cannot be loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/Timer.h"
#include "game/Flame.h"
#include "game/Shockwave.h"
#include "platform/win32/platform.h"
#include "tests/game/view_fixture.h"

namespace viewtest {
namespace {

// Drives sprites through their own Draw with the age set by hand: a test advances the object's
// timer, draws it through device() and reads the quad back from fake().
class ShotSpriteTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The game's fixed camera over the field.
        D3DXMATRIX view, projection;
        // The eye looks straight down the y axis, so up has to be another axis; with z as up, a
        // larger world x lies further right on the screen.
        D3DXVECTOR3 eye(0, 500, 0), at(0, 0, 0), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 800.0f / 620.0f, 1.0f, 1000000.0f);
        device()->SetView(&view);
        device()->SetProjection(&projection);
        device()->LoadTexture(textureExplosion, "textures\\explosion.png", true);
        fake().ClearCapture();
    }

    // The last quad's centre and its half diagonal (flames turn at random).
    static void Measure(const DrawnQuad& q, float& cx, float& cy, float& halfDiagonal) {
        // Vertices 0 and 3 are opposite corners, so their midpoint is the centre, and its distance
        // to a corner is the same at any angle.
        cx = (q.v[0].x + q.v[3].x) / 2.0f;
        cy = (q.v[0].y + q.v[3].y) / 2.0f;
        halfDiagonal = std::hypot(q.v[0].x - cx, q.v[0].y - cy);
    }
};

TEST_F(ShotSpriteTest, AFlameGrowsToFrame20OverItsLife) {
    Flame flame;
    flame.SetPosition(0.0f, 0.0f, 0.0f);
    struct Case {
        float elapsed;
        float halfSize;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 20.0f}, {1.0f, 40.0f}};  // lifetime 1000
    for (const Case& c : cases) {
        flame.timer->Start();
        flame.timer->Advance(c.elapsed);
        fake().ClearCapture();
        flame.Draw(device(), engineSystems.graphics2D);
        ASSERT_EQ(fake().quads.size(), 1u);
        const DrawnQuad& q = fake().quads[0];
        float cx, cy, half;
        Measure(q, cx, cy, half);
        EXPECT_NEAR(cx, 400.0f, 0.5f);
        EXPECT_NEAR(cy, 300.0f, 0.5f);
        // Half a diagonal is half a side times the square root of 2: at 500 of 1000 ms the half
        // side is 20 and the distance about 28.28.
        EXPECT_NEAR(half, c.halfSize * std::sqrt(2.0f), 0.01f) << c.elapsed;
        // 0.9 * 255 is 229.5, cut to 229. The value is the same in each row, so a flame does not
        // fade with age.
        EXPECT_EQ(q.Alpha(), 229u);  // 0.9
        EXPECT_EQ(q.texture, TextureOf(textureExplosion));
        EXPECT_EQ(q.srcBlend, DWORD(D3DBLEND_SRCALPHA));
        EXPECT_EQ(q.destBlend, DWORD(D3DBLEND_ONE));
    }
    // Update kills it only past its lifetime.
    flame.timer->Start();
    // The age is now exactly the lifetime, 1000 ms, which still counts as alive.
    flame.timer->Advance(1.0f);
    flame.Update(0.0f);
    EXPECT_FALSE(flame.IsDead());
}

TEST_F(ShotSpriteTest, AShockwaveRingGrowsAndFades) {
    Shockwave wave;
    wave.SetPosition(100.0f, 0.0f, 0.0f);  // right of the centre
    struct Case {
        float elapsed;
        float halfSize;
        // At 250 of 500 ms half the opacity is left: 127.5, cut to 127.
        DWORD alpha;
    } cases[] = {{0.0f, 0.0f, 255}, {0.25f, 150.0f, 127}, {0.5f, 300.0f, 0}};  // lifetime 500
    for (const Case& c : cases) {
        wave.timer->Start();
        wave.timer->Advance(c.elapsed);
        fake().ClearCapture();
        wave.Draw(device(), engineSystems.graphics2D);
        ASSERT_EQ(fake().quads.size(), 1u);
        const DrawnQuad& q = fake().quads[0];
        EXPECT_NEAR(q.Right() - q.Left(), 2.0f * c.halfSize, 0.01f) << c.elapsed;
        EXPECT_NEAR(q.Bottom() - q.Top(), 2.0f * c.halfSize, 0.01f) << c.elapsed;
        EXPECT_GT((q.Left() + q.Right()) / 2.0f, 400.0f);
        EXPECT_EQ(q.Alpha(), c.alpha) << c.elapsed;
        EXPECT_NE(q.texture, nullptr);
        EXPECT_EQ(q.destBlend, DWORD(D3DBLEND_ONE));
    }
}

TEST_F(ShotSpriteTest, AMissingPictureSaysFailedOnceAndStillDraws) {
    std::string shown;
    platform::SetMessageBoxHook([&](const char* text, const char* caption) {
        shown += std::string(caption) + ": " + text + "\n";
    });
    // The setup's pictures are loaded by now, so the move affects just what the wave loads for
    // itself; TearDown moves back.
    ASSERT_EQ(chdir("/tmp"), 0);  // no textures\ here
    Shockwave wave;
    wave.timer->Advance(0.1f);
    // Every frame draws the quad, untextured; only the first says so.
    for (int frame = 0; frame < 3; ++frame) {
        wave.Draw(device(), engineSystems.graphics2D);
        // The capture is not cleared between frames, so the count rises 1, 2, 3 and back() is the
        // current frame's quad.
        ASSERT_EQ(fake().quads.size(), size_t(frame + 1));
        EXPECT_EQ(fake().quads.back().texture, nullptr) << "frame " << frame;
    }
    // The hook refers to the local string shown, so it is taken off before that string goes away.
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(shown, "Alert!: failed\n");
}

}  // namespace
}  // namespace viewtest
