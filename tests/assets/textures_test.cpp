// The pictures as the game's drawing code uses them, decoded with libpng.

#include <cmath>

#include <gtest/gtest.h>

#include "tests/assets/GeneratedAssets.h"

namespace {

// Decodes generated PNGs and tests sizes, channel counts and pixel content against fixed numbers.
// The HUD, glyph and flip-book tests address parts of a picture by cell or rectangle. Two helpers
// supply the measurements: mean grey over a whole picture, and the peak of either alpha or the
// brightest colour channel within a rectangle. Size checks come before the pixel loops where the
// cell arithmetic depends on them.
DecodedPng Texture(const std::string& name) { return DecodePng(GeneratedDir() + "/textures/" + name); }

// Red, green and blue weigh the same and alpha is ignored, so a transparent pixel still adds its
// colour.
double MeanGrey(const DecodedPng& png) {
    double sum = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) sum += (png.At(x, y, 0) + png.At(x, y, 1) + png.At(x, y, 2)) / 3.0;
    return sum / (static_cast<double>(png.width) * png.height);
}

// Largest brightness in a rectangle [x0, x1) x [y0, y1).
int Peak(const DecodedPng& png, int x0, int y0, int x1, int y1, bool useAlpha) {
    // An empty rectangle gives 0. The bounds are not clamped, so the rectangle must lie inside the
    // picture.
    int peak = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            peak = std::max(peak, static_cast<int>(useAlpha ? png.At(x, y, 3)
                                                              : std::max({png.At(x, y, 0), png.At(x, y, 1), png.At(x, y, 2)})));
    return peak;
}

}  // namespace

TEST(Textures, EveryFixedTextureDecodesWithPowerOfTwoSidesWhereMipmapped) {
    for (const std::string& name : FixedTextures()) {
        DecodedPng png = Texture(name + ".png");
        ASSERT_TRUE(png.ok) << name;
        EXPECT_GE(png.width, 16) << name;
        if (name != "explosion") {  // 5 x 5 cells of 128 pixels
            // A power of two has a single bit set, so 256 & 255 is 0, while 640 & 639 is 512.
            EXPECT_EQ(png.width & (png.width - 1), 0) << name;
            EXPECT_EQ(png.height & (png.height - 1), 0) << name;
        }
    }
}

TEST(Textures, HudPicturesHaveTheirFixedSizesAndLayout) {
    DecodedPng panel = Texture("interface.png");
    ASSERT_TRUE(panel.ok);
    EXPECT_EQ(panel.width, 256);
    EXPECT_EQ(panel.height, 256);
    EXPECT_EQ(panel.channels, 4);
    // Each weapon box (x 8 + 64k, rows 13-61) holds an icon; below the
    // visible 72 rows the picture is empty.
    for (int k = 0; k < 4; ++k) EXPECT_GT(Peak(panel, 8 + 64 * k + 6, 15, 8 + 64 * k + 42, 40, true), 200) << k;
    // The alpha channel is tested here, so any pixel that is even slightly opaque from row 90 down
    // fails.
    EXPECT_EQ(Peak(panel, 0, 90, 256, 256, true), 0);

    DecodedPng stats = Texture("stats.png");
    ASSERT_TRUE(stats.ok);
    EXPECT_EQ(stats.width, 128);
    EXPECT_EQ(stats.height, 128);
    // Rows under the score and lives texts stay dim so the white digits read.
    EXPECT_LT(Peak(stats, 17, 82, 100, 96, false), 120);
    EXPECT_LT(Peak(stats, 17, 112, 100, 122, false), 120);
}

TEST(Textures, GlyphAtlasesKeepEachGlyphInsideItsAdvance) {
    for (auto [name, cell] : {std::pair<const char*, int>{"ascii.png", 16}, {"ascii2.png", 32}}) {
        DecodedPng atlas = Texture(name);
        ASSERT_TRUE(atlas.ok) << name;
        // The loops below find glyphs from the cell size, so a wrong atlas size has to end the
        // test here.
        ASSERT_EQ(atlas.width, 16 * cell);
        ASSERT_EQ(atlas.height, 16 * cell);
        // Integer arithmetic gives 6 columns for a 16-pixel cell and 12 for a 32-pixel one, so ink
        // may reach column 5 or 11.
        const int advance = cell * 6 / 16;
        for (int code = 33; code < 127; ++code) {
            // Sixteen codes fill a row: code 65 sits in column 1 of row 4, which is pixel (16, 64)
            // with 16-pixel cells.
            const int cx = (code % 16) * cell, cy = (code / 16) * cell;
            // With -1 as the start, a blank glyph passes the advance check and fails on the ink
            // count alone.
            int inkRight = -1, ink = 0;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    if (atlas.At(cx + x, cy + y, 0) > 40) {
                        ++ink;
                        inkRight = std::max(inkRight, x);
                    }
            EXPECT_GT(ink, 0) << name << " code " << code;
            EXPECT_LT(inkRight, advance) << name << " code " << code;
        }
        // The space and the control codes are black.
        EXPECT_EQ(Peak(atlas, 0, 0, 16 * cell, 2 * cell, false), 0);
        // Codes 0 to 31 fill the first two rows of cells, so code 32 is the first cell of the
        // third.
        EXPECT_EQ(Peak(atlas, 0, 2 * cell, cell, 3 * cell, false), 0);
    }
}

TEST(Textures, DetailAveragesMidGrey) {
    DecodedPng detail = Texture("detail.png");
    ASSERT_TRUE(detail.ok);
    // Means from 121.5 to 133.5 pass.
    EXPECT_NEAR(MeanGrey(detail), 127.5, 6.0);
}

TEST(Textures, ExplosionFlipBookStartsBrightAndFadesOut) {
    DecodedPng book = Texture("explosion.png");
    ASSERT_TRUE(book.ok);
    ASSERT_EQ(book.width, book.height);
    // The cell size below is an integer division, and a remainder would shift each later cell off
    // its true place.
    ASSERT_EQ(book.width % 5, 0);
    const int cell = book.width / 5;
    // Sums alpha weighted by red, so a pixel counts only if it is both opaque and bright. Frames
    // run row by row: frame 24 starts at (4 * cell, 4 * cell), the last cell.
    auto cellAlpha = [&](int frame) {
        double sum = 0;
        int x0 = (frame % 5) * cell, y0 = (frame / 5) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) sum += book.At(x0 + x, y0 + y, 3) * (book.At(x0 + x, y0 + y, 0) / 255.0);
        return sum;
    };
    EXPECT_GT(Peak(book, 0, 0, cell, cell, false), 240);  // the first cell is the flash
    EXPECT_GT(cellAlpha(2), 4 * cellAlpha(24));
    // Nothing touches a cell's border, so neighbours never bleed in.
    for (int i = 0; i < book.width; ++i)
        for (int line = 0; line < book.width; line += cell) {
            // The loop visits the first row and first column of each cell, at 0, 128, 256 and so
            // on for 128-pixel cells.
            EXPECT_EQ(book.At(i, line, 3), 0);
            EXPECT_EQ(book.At(line, i, 3), 0);
        }
}

TEST(Textures, FullScreenPicturesAreSquareAndOpaque) {
    for (const char* name : {"startscreen.png", "deathscreen.png"}) {
        DecodedPng png = Texture(name);
        ASSERT_TRUE(png.ok) << name;
        EXPECT_EQ(png.width, png.height) << name;
        // Three channels mean the file stores no alpha, which is what makes the picture opaque.
        EXPECT_EQ(png.channels, 3) << name;
        // Something to read in the top three quarters a 4:3 window shows.
        EXPECT_GT(Peak(png, 0, 0, png.width, png.height * 3 / 4, false), 240) << name;
    }
}

TEST(Textures, AsteroidSkinsDifferByType) {
    // Three averages are appended per type, so type a has its red at 3 * a, green at 3 * a + 1 and
    // blue at 3 * a + 2.
    std::vector<double> means;
    for (int type = 0; type < 8; ++type) {
        DecodedPng png = Texture("asteroid" + std::to_string(type) + ".png");
        ASSERT_TRUE(png.ok);
        double r = 0, g = 0, b = 0;
        for (int i = 0; i < png.width * png.height; ++i) {
            r += png.rgba[4 * i];
            g += png.rgba[4 * i + 1];
            b += png.rgba[4 * i + 2];
        }
        const double n = png.width * png.height;
        means.insert(means.end(), {r / n, g / n, b / n});
    }
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) {
            double d = std::fabs(means[3 * a] - means[3 * b]) + std::fabs(means[3 * a + 1] - means[3 * b + 1]) +
                       std::fabs(means[3 * a + 2] - means[3 * b + 2]);
            // The distance is the sum of the three channel differences: averages of (100, 100,
            // 100) and (110, 105, 104) are only 19 apart and would fail.
            EXPECT_GT(d, 20.0) << "asteroid" << a << " and asteroid" << b << " look alike";
        }
}

TEST(Textures, LauncherPictureIs160By200TrueColour) {
    DecodedPng png = DecodePng(GeneratedDir() + "/launcher.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 160);
    EXPECT_EQ(png.height, 200);
    EXPECT_EQ(png.channels, 3);
}
