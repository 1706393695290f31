// hud_test.cpp - DrawHud's quads and texts on the recording fake device:
// bars, pips, covers, panels, numbers and the message, with their filters.

#include <string>

#include "game/Hud.h"
#include "tests/game/view_fixture.h"

namespace {

using viewtest::DrawnQuad;

constexpr float kMid = 400.0f;  // 800 x 600 device
constexpr float kHeight = 600.0f;
// The components stand in the order alpha, red, green, blue, each multiplied by 255 and cut to a
// whole number: 0.24 gives 61.2, so 0x3D.
constexpr DWORD kPipColor = 0xFF3DD18C;    // (1, 0.24, 0.82, 0.55)
// Shows that the conversion cuts and does not round: 0.5 x 255 is 127.5 and becomes 0x7F, not
// 0x80.
constexpr DWORD kCoverColor = 0x7F000000;  // (0.5, 0, 0, 0)

// A run of glyph quads read back as its text and where it starts.
struct Text {
    std::string text;
    float left, top, glyphSize, advance;
    DWORD color, magFilter;
};

// A test sets the ship's values or messageText, calls Draw and sorts the captured quads by
// texture, by colour or into texts. The helpers keep the drawing order, so tests can tell
// equal-looking quads apart by index and check what is drawn over what.
class HudTest : public viewtest::ViewTest {
protected:
    // Clearing first limits the result to this one pass. The quads are returned as a copy, so a
    // second Draw does not change an earlier result.
    std::vector<DrawnQuad> Draw() {
        fake().ClearCapture();
        DrawHud();
        return fake().quads;
    }
    std::vector<DrawnQuad> WithTexture(const std::vector<DrawnQuad>& quads, int handle) {
        std::vector<DrawnQuad> out;
        for (const DrawnQuad& q : quads)
            if (q.texture == TextureOf(handle)) out.push_back(q);
        return out;
    }
    // Finds plain coloured quads. Only the first corner's colour is examined, and textured quads
    // are left out even when their colour matches.
    std::vector<DrawnQuad> WithColor(const std::vector<DrawnQuad>& quads, DWORD color) {
        std::vector<DrawnQuad> out;
        for (const DrawnQuad& q : quads)
            if (!q.texture && q.v[0].diffuse == color) out.push_back(q);
        return out;
    }
    // Glyphs of one text are consecutive quads on one top edge, each less
    // than a glyph's width after the last; the cell of the 16 x 16 font grid
    // gives the character.
    std::vector<Text> Texts(const std::vector<DrawnQuad>& quads) {
        std::vector<Text> out;
        const DrawnQuad* previous = nullptr;
        for (const DrawnQuad& q : quads) {
            // Any quad with another texture ends the current text, so the next glyph starts a new
            // one even if it would fit the run.
            if (q.texture != TextureOf(textureAscii2)) {
                previous = nullptr;
                continue;
            }
            // The cell's row times 16 plus its column is the character code. 'L' is 76 = 4 x 16 +
            // 12, found at v = 0.25 and u = 0.75. Adding 0.5 rounds to the nearest cell, so a
            // coordinate slightly below a cell's edge does not give the cell before it.
            const char c = static_cast<char>(int(q.v[0].v * 16 + 0.5f) * 16 + int(q.v[0].u * 16 + 0.5f));
            const float width = q.Right() - q.Left();
            // The distance test separates texts that share a top edge. The last glyph of an ammo
            // count "100" stands at 368 and the next count at 425: 57 pixels apart with glyphs 16
            // wide, so a new text begins. Message glyphs are 32 wide and 12 apart and stay
            // together.
            if (!previous || previous->Top() != q.Top() || q.Left() - previous->Left() >= width) {
                out.push_back(Text{"", q.Left(), q.Top(), width, 0, q.v[0].diffuse,
                                   q.magFilter});
            } else if (out.back().advance == 0) {
                // Measured once, between the first two glyphs. Zero means not measured yet, and a
                // text of one glyph keeps it.
                out.back().advance = q.Left() - previous->Left();
            }
            out.back().text += c;
            previous = &q;
        }
        return out;
    }
    // The top must match exactly, the left edge within the given distance. The result points into
    // the vector passed in, so the caller has to keep that vector; null means no text matched.
    const Text* FindText(const std::vector<Text>& texts, float top, float near, float within) {
        for (const Text& t : texts)
            if (t.top == top && t.left >= near - within && t.left <= near + within) return &t;
        return nullptr;
    }
};

// A full bar is 100 pixels wide from x = 20. At energy 50 it ends at 70 and its texture at u =
// 0.5, so the gradient is cropped and not squeezed. At -10 the right edge lies at 10, left of the
// start, with u = -0.1.
TEST_F(HudTest, BarsShowTheCroppedGradientByEnergyAndHullUnclamped) {
    struct Case {
        float energy, hull;
        float energyRight, energyU, hullRight, hullU;
    } cases[] = {
        {100, 100, 120, 1.0f, 120, 1.0f},
        {50, 30, 70, 0.5f, 50, 0.3f},
        {0, 0, 20, 0.0f, 20, 0.0f},
        {-10, 0, 10, -0.1f, 20, 0.0f},  // energy below 0 is drawn as it is
    };
    for (const Case& c : cases) {
        playerShip->energy = c.energy;
        playerShip->hull = c.hull;
        auto bars = WithTexture(Draw(), textureGradient);
        // Energy is drawn before hull. The two bars share a texture, so the order is what
        // identifies them here.
        ASSERT_EQ(bars.size(), 2u);
        const DrawnQuad& energy = bars[0];
        const DrawnQuad& hull = bars[1];
        EXPECT_EQ(energy.Top(), 20.0f);
        EXPECT_EQ(energy.Bottom(), 35.0f);
        EXPECT_EQ(energy.Left(), 20.0f);
        EXPECT_FLOAT_EQ(energy.Right(), c.energyRight);
        EXPECT_FLOAT_EQ(energy.v[3].u, c.energyU);
        EXPECT_EQ(energy.v[0].u, 0.0f);
        EXPECT_EQ(energy.v[3].v, 1.0f);
        EXPECT_EQ(energy.v[0].diffuse, 0xFF1966FFu);  // (1, 0.1, 0.4, 1)
        EXPECT_EQ(hull.Top(), 52.0f);
        EXPECT_EQ(hull.Bottom(), 67.0f);
        EXPECT_FLOAT_EQ(hull.Right(), c.hullRight);
        EXPECT_FLOAT_EQ(hull.v[3].u, c.hullU);
        EXPECT_EQ(hull.v[0].diffuse, 0xFFFF3319u);  // (1, 1, 0.2, 0.1)
        EXPECT_EQ(energy.srcBlend, DWORD(D3DBLEND_SRCALPHA));
        // With ONE as the destination factor the bar is added to the picture behind it rather than
        // replacing it.
        EXPECT_EQ(energy.destBlend, DWORD(D3DBLEND_ONE));
    }
}

// The four levels cover none, some, more than fit and one: level 5 still shows three pips.
TEST_F(HudTest, PipsFollowThePowerLevelUpToThree) {
    const int levels[4] = {0, 2, 5, 1};
    for (int k = 0; k < 4; ++k) playerShip->powerLevel[k] = levels[k];
    auto pips = WithColor(Draw(), kPipColor);
    ASSERT_EQ(pips.size(), 6u);  // 0 + 2 + 3 + 1
    // Pixel offsets inside a weapon box. They are listed because the pips are not even: the first
    // is 11 pixels wide, the other two 12.
    const float spans[3][2] = {{4, 15}, {18, 30}, {33, 45}};
    // Box 1 (left W/2 - 56) has the first two; box 2 (W/2 + 8) all three.
    const float lefts[6] = {kMid - 56, kMid - 56, kMid + 8, kMid + 8, kMid + 8, kMid + 72};
    const int pip[6] = {0, 1, 0, 1, 2, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pips[i].Top(), kHeight - 18) << i;
        EXPECT_EQ(pips[i].Bottom(), kHeight - 14) << i;
        // For i = 4, the third pip of box 2, the left edge is 408 + 33 = 441 and the right edge
        // 453.
        EXPECT_EQ(pips[i].Left(), lefts[i] + spans[pip[i]][0]) << i;
        EXPECT_EQ(pips[i].Right(), lefts[i] + spans[pip[i]][1]) << i;
        EXPECT_EQ(pips[i].srcBlend, DWORD(D3DBLEND_SRCALPHA));
        EXPECT_EQ(pips[i].destBlend, DWORD(D3DBLEND_INVSRCALPHA));
    }
}

TEST_F(HudTest, CoversDarkenEveryBoxButTheCurrentWeaponsAfterThePips) {
    const float boxLefts[4] = {kMid - 120, kMid - 56, kMid + 8, kMid + 72};
    // Weapon 7 has none of the four boxes, so all four are covered; each of the others leaves one
    // box uncovered.
    for (int weapon : {0, 2, 3, 7}) {
        playerShip->weapon = weapon;
        auto quads = Draw();
        auto covers = WithColor(quads, kCoverColor);
        std::vector<float> expected;
        for (int k = 0; k < 4; ++k)
            if (k != weapon) expected.push_back(boxLefts[k]);
        ASSERT_EQ(covers.size(), expected.size()) << weapon;
        for (size_t i = 0; i < covers.size(); ++i) {
            EXPECT_EQ(covers[i].Left(), expected[i]);
            EXPECT_EQ(covers[i].Right(), expected[i] + 48);
            EXPECT_EQ(covers[i].Top(), kHeight - 59);
            EXPECT_EQ(covers[i].Bottom(), kHeight - 11);
        }
        // Every pip comes before the first cover.
        size_t lastPip = 0, firstCover = quads.size();
        // The order matters because a cover spans the rows where the pips are, and later quads are
        // blended over earlier ones. A pip drawn after its cover would stay bright in a darkened
        // box.
        for (size_t i = 0; i < quads.size(); ++i) {
            if (!quads[i].texture && quads[i].v[0].diffuse == kPipColor) lastPip = i;
            if (!quads[i].texture && quads[i].v[0].diffuse == kCoverColor && firstCover == quads.size())
                firstCover = i;
        }
        EXPECT_LT(lastPip, firstCover);
    }
}

TEST_F(HudTest, PanelsSitTopLeftAndBottomCentreWithTheirPictures) {
    auto quads = Draw();
    auto weaponPanel = WithTexture(quads, textureInterface);
    ASSERT_EQ(weaponPanel.size(), 1u);
    EXPECT_EQ(weaponPanel[0].Top(), kHeight - 72);
    // The panel is 256 pixels high but starts 72 above the window's bottom edge, so the lower 184
    // rows fall outside the window.
    EXPECT_EQ(weaponPanel[0].Bottom(), kHeight + 184);
    EXPECT_EQ(weaponPanel[0].Left(), kMid - 128);
    EXPECT_EQ(weaponPanel[0].Right(), kMid + 128);
    EXPECT_EQ(weaponPanel[0].destBlend, DWORD(D3DBLEND_ONE));
    EXPECT_EQ(weaponPanel[0].magFilter, DWORD(D3DTEXF_POINT));
    auto statusPanel = WithTexture(quads, textureStats);
    ASSERT_EQ(statusPanel.size(), 1u);
    EXPECT_EQ(statusPanel[0].Top(), 0.0f);
    EXPECT_EQ(statusPanel[0].Bottom(), 128.0f);
    EXPECT_EQ(statusPanel[0].Left(), 0.0f);
    EXPECT_EQ(statusPanel[0].Right(), 128.0f);
}

// An ammo count starts 3 pixels further left for each character, half of its advance of 6; the
// message moves by 6, half of 12. Its 15 characters therefore start 90 left of the middle. Score
// and lives both start at 17, with four digits and with one.
TEST_F(HudTest, NumbersAndTheMessageAreCentredByTheirLength) {
    playerShip->score = 1234;
    playerShip->lives = 3;
    playerShip->ammo[1] = 100;
    playerShip->ammo[2] = 5;
    playerShip->ammo[3] = 2;
    messageText = "LEVEL COMPLETED";
    auto texts = Texts(Draw());

    struct Expected {
        float top, left;
        const char* text;
        float size, advance;
        DWORD filter;
    } expected[] = {
        {80, 17, "1234", 16, 6, D3DTEXF_LINEAR},
        {110, 17, "3", 16, 6, D3DTEXF_LINEAR},
        {kHeight - 46, kMid - 44, "100", 16, 6, D3DTEXF_LINEAR},  // W/2 - 35 - 3 x 3
        {kHeight - 46, kMid + 25, "5", 16, 6, D3DTEXF_LINEAR},    // W/2 + 28 - 3
        {kHeight - 46, kMid + 90, "2", 16, 6, D3DTEXF_LINEAR},
        {kHeight / 2 - 36, kMid - 90, "LEVEL COMPLETED", 32, 12, D3DTEXF_POINT},
    };
    // Stops the test on a wrong count, since the loop indexes the expected table by the position
    // of each text found.
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text) << i;
        EXPECT_EQ(texts[i].top, expected[i].top) << i;
        EXPECT_EQ(texts[i].left, expected[i].left) << i;
        EXPECT_EQ(texts[i].glyphSize, expected[i].size) << i;
        // A single glyph has no neighbour to measure an advance from.
        if (texts[i].text.size() > 1) {
            EXPECT_EQ(texts[i].advance, expected[i].advance) << i;
        }
        EXPECT_EQ(texts[i].color, 0xFFFFFFFFu) << i;
        EXPECT_EQ(texts[i].magFilter, expected[i].filter) << i;
    }
    // Stage 0 is left on point filtering.
    EXPECT_EQ(fake().magFilter0, DWORD(D3DTEXF_POINT));
}

// A level title as long as a level file allows: only the glyphs inside the
// window are drawn, the middle of the text where they stand.
TEST_F(HudTest, AMessageFarWiderThanTheWindowDrawsOnlyTheGlyphsInIt) {
    std::string title(450000, 'W');
    title += "MIDDLE";
    title += std::string(450000, 'W');
    messageText = title.c_str();
    std::vector<Text> message;
    for (const Text& t : Texts(Draw()))
        if (t.glyphSize == 32.0f) message.push_back(t);
    // The glyphs left over after clipping must still form one unbroken run.
    ASSERT_EQ(message.size(), 1u);
    // Glyphs 32 pixels wide and 12 apart, from 6 x 900,006 left of the
    // middle: 70 of them touch the window's 800 pixels, MIDDLE at 400 - 36.
    EXPECT_EQ(message[0].text.size(), 70u);
    // MIDDLE begins at index 33 of the drawn glyphs. The first glyph stands at -32, its right edge
    // just on the window's edge, and -32 + 12 x 33 = 364; the last stands at 796.
    const size_t middle = message[0].text.find("MIDDLE");
    ASSERT_NE(middle, std::string::npos);
    EXPECT_EQ(message[0].left + 12.0f * float(middle), kMid - 36.0f);
}

TEST_F(HudTest, ShortAmmoCountStartsFurtherRightAndAnEmptyMessageDrawsNothing) {
    playerShip->ammo[1] = 5;
    // Kept in a variable because FindText returns a pointer into it.
    auto texts = Texts(Draw());
    const Text* flame = FindText(texts, kHeight - 46, kMid - 38, 0.5f);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->text, "5");
    // The size tells the message apart: its glyphs are 32 pixels wide, those of the numbers 16.
    for (const Text& t : texts) EXPECT_NE(t.glyphSize, 32.0f);
}

TEST_F(HudTest, NothingIsDrawnWhileTheHudIsHiddenButTheFilterIsSet) {
    hudVisible = false;
    // Bilinear filtering is switched on first, so point filtering found afterwards must have been
    // set by DrawHud although it drew nothing.
    device()->SetBilinearFilter(0);
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(fake().magFilter0, DWORD(D3DTEXF_POINT));
}

TEST_F(HudTest, StatisticsWriteFrameRateAndFreeTextureMemoryInRedLines) {
    game = new Game();  // never run: no frame timed, so a rate of 0
    // Draw would call DrawHud, so this test clears the capture and calls DrawStats itself.
    fake().ClearCapture();
    DrawStats();
    // Deleted before the checks, so a failing ASSERT cannot leave the game behind for later tests.
    delete game;
    game = nullptr;
    auto texts = Texts(fake().quads);
    struct Expected {
        float top;
        const char* text;
    } expected[] = {{400, "current framerate:"}, {418, "0 fps"}, {454, "free texture memory:"},
                    {472, "65536 kb"}};  // the fake's 64 MB, shifted right by 10
    // The lines are 18 pixels apart with one line left empty between the two pairs: 418 + 36 =
    // 454.
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].top, expected[i].top);
        EXPECT_EQ(texts[i].left, 10.0f);
        EXPECT_EQ(texts[i].glyphSize, 16.0f);
        EXPECT_EQ(texts[i].advance, 7.0f);
        EXPECT_EQ(texts[i].color, 0xFFFF0000u);
    }
}

}  // namespace
