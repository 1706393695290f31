/*
 * Composes the square full-screen pictures, each from the bottom layer up: sky, planet or rocks,
 * vignette, then lettering, and last a clamp and an RGB save under textures/. The start and death
 * screens have their content fixed here, while the campaign screens take sky, planet, texts and
 * file name from a table entry. Each maker paints into its own local Image and shares only the
 * Output, so the order of the calls does not matter.
 */
#include "assets/Screens.h"

#include <memory>

#include "assets/Backgrounds.h"
#include "assets/Campaign.h"
#include "assets/Fonts.h"
#include "assets/SpaceScene.h"
#include "assets/TextArt.h"

namespace {

constexpr int kSize = kScreenPictureSize;
// Horizontal middle of the picture, passed as the x of all the text lines.
constexpr int kCentre = kSize / 2;

// Shared by all three makers so that the call to press a key looks the same everywhere; only the
// wording and the baseline differ.
void Prompt(Image& image, Output& out, const std::string& text, int baseline) {
    Font font(out.FontPath(QUORVANE_FONT_LABEL), 30);
    DrawGlowLine(image, font, kCentre, baseline, text, MakeRgb(1.0f, 0.85f, 0.35f), true, 6, 0.8f, 4);
}

// The largest size up to maxSize at which the text fits in width pixels.
std::unique_ptr<Font> FittingFont(Output& out, const char* face, int maxSize, const std::string& text, int width,
                                  int spacing) {
    // Loads the font anew at each size, stepping down by 2: from 76 it tries 76, 74, 72 and so on.
    // At 12 or below it gives up and returns the font even if the text is still too wide, which
    // guarantees that the loop ends.
    for (int size = maxSize;; size -= 2) {
        auto font = std::make_unique<Font>(out.FontPath(face), static_cast<float>(size));
        if (font->Measure(text, spacing) <= width || size <= 12) return font;
    }
}

}  // namespace

void MakeStartScreen(Output& out) {
    SkyStyle sky;
    sky.seed = 11;
    sky.nebulaA = MakeRgb(0.35f, 0.1f, 0.55f);
    sky.nebulaB = MakeRgb(0.05f, 0.35f, 0.6f);
    sky.nebula = 0.7f;
    sky.nebulaScale = 2.2f;
    sky.stars = 1.3f;
    Image image(kSize, kSize);
    PaintSky(image, sky);

    PlanetStyle planet;
    // Centre (850, 800) and radius 270 push the globe past the right and bottom edges; its top
    // lies at row 530, so the planet frames the text from the corner.
    planet.cx = 850;
    planet.cy = 800;
    planet.radius = 270;
    planet.dark = MakeRgb(0.1f, 0.1f, 0.3f);
    planet.light = MakeRgb(0.55f, 0.5f, 0.85f);
    planet.atmosphere = MakeRgb(0.6f, 0.5f, 1.0f);
    planet.bands = 8;
    planet.seed = 3;
    planet.ring = true;
    PaintPlanet(image, planet);
    PaintRock(image, 150, 560, 70, 5, MakeRgb(0.75f, 0.65f, 0.55f));
    PaintRock(image, 300, 650, 34, 6, MakeRgb(0.7f, 0.62f, 0.55f));
    PaintRock(image, 90, 700, 22, 7, MakeRgb(0.7f, 0.6f, 0.5f));
    PaintRock(image, 940, 130, 28, 8, MakeRgb(0.7f, 0.65f, 0.6f));
    // Darkening comes before any text is drawn, so the lettering keeps its full brightness.
    Vignette(image, 0.5f);

    Font title(out.FontPath(QUORVANE_FONT_TITLE), 136);
    TitleStyle style;
    style.top = MakeRgb(1.0f, 1.0f, 1.0f);
    style.bottom = MakeRgb(0.35f, 0.75f, 1.0f);
    style.glow = Rgba{0.25f, 0.45f, 1.0f, 1.0f};
    style.glowRadius = 14;
    style.spacing = 6;
    DrawTitle(image, title, kCentre, 300, "QUORVANE", style);

    Font tagline(out.FontPath(QUORVANE_FONT_BODY), 26);
    DrawLine(image, tagline, kCentre, 365, "Another one of those pointless games in which you shoot asteroids",
             MakeRgb(0.8f, 0.88f, 1.0f), true);

    Font small(out.FontPath(QUORVANE_FONT_LABEL), 22);
    DrawLine(image, small, kCentre, 470, "ARROWS  steer and thrust      SPACE  fire      DOWN  shield",
             MakeRgb(0.7f, 0.85f, 1.0f), true, 1);
    DrawLine(image, small, kCentre, 505, "1 - 4  weapons      TAB  boost      T  slow motion      P  pause",
             MakeRgb(0.7f, 0.85f, 1.0f), true, 1);
    Prompt(image, out, "PRESS SPACE TO START", 640);
    image.Clamp();
    out.Png("textures/startscreen.png", image, PngChannels::Rgb);
}

// Follows the same steps as the start screen with a red palette and no planet. The seeds differ
// from those of the start screen, so the star field is not a copy.
void MakeDeathScreen(Output& out) {
    SkyStyle sky;
    sky.seed = 13;
    sky.deep = MakeRgb(0.03f, 0.005f, 0.005f);
    sky.nebulaA = MakeRgb(0.6f, 0.08f, 0.04f);
    sky.nebulaB = MakeRgb(0.45f, 0.2f, 0.05f);
    sky.nebula = 0.6f;
    sky.nebulaScale = 2.6f;
    sky.stars = 0.8f;
    Image image(kSize, kSize);
    PaintSky(image, sky);
    // Debris of the ship: a few dark shards lit red.
    PaintRock(image, 260, 600, 26, 21, MakeRgb(0.8f, 0.35f, 0.25f));
    PaintRock(image, 700, 560, 18, 22, MakeRgb(0.8f, 0.35f, 0.25f));
    PaintRock(image, 820, 660, 40, 23, MakeRgb(0.8f, 0.4f, 0.3f));
    Vignette(image, 0.55f);

    Font title(out.FontPath(QUORVANE_FONT_TITLE), 120);
    TitleStyle style;
    style.top = MakeRgb(1.0f, 0.95f, 0.85f);
    style.bottom = MakeRgb(1.0f, 0.35f, 0.15f);
    style.glow = Rgba{1.0f, 0.2f, 0.05f, 1.0f};
    style.glowRadius = 14;
    style.spacing = 4;
    DrawTitle(image, title, kCentre, 300, "GAME OVER", style);

    Font body(out.FontPath(QUORVANE_FONT_BODY), 30);
    DrawLine(image, body, kCentre, 400, "Your last ship is lost in the belt.", MakeRgb(1.0f, 0.85f, 0.8f), true);
    DrawLine(image, body, kCentre, 445, "The run starts again - and your score carries on.",
             MakeRgb(1.0f, 0.85f, 0.8f), true);
    Prompt(image, out, "PRESS SPACE TO FLY AGAIN", 620);
    image.Clamp();
    out.Png("textures/deathscreen.png", image, PngChannels::Rgb);
}

// The index is used unchecked, so it must be at least 0 and less than the number of entries in
// PictureScreens().
void MakePictureScreen(Output& out, int index) {
    Font kickerFont(out.FontPath(QUORVANE_FONT_LABEL), 30);
    Font body(out.FontPath(QUORVANE_FONT_BODY), 28);
    const PictureScreenSpec& screen = PictureScreens()[index];
    {
        Image image(kSize, kSize);
        PaintSky(image, screen.sky);
        // The planet rises from below as a horizon, clear of the text.
        PlanetStyle planet = screen.planet;
        // Changes a copy, so the table entry stays as it is. The upper edge of the disc comes to
        // row 1000 - 300 = 700, whatever position and radius the table gives.
        planet.cy = 1000;
        planet.radius = 300;
        PaintPlanet(image, planet);
        Vignette(image, 0.5f);

        DrawGlowLine(image, kickerFont, kCentre, 150, screen.kicker, MakeRgb(0.45f, 0.85f, 1.0f), true, 5, 0.7f, 6);
        TitleStyle style;
        style.glowRadius = 10;
        style.spacing = 2;
        // Titles vary in length, so the size is fitted to 900 pixels, measured with the same
        // spacing that is used to draw. The temporary font lives until the end of this statement,
        // long enough for DrawTitle.
        DrawTitle(image, *FittingFont(out, QUORVANE_FONT_TITLE, 76, screen.title, 900, style.spacing), kCentre, 250,
                  screen.title, style);

        // A translucent briefing panel keeps the text readable over the sky.
        const int lines = static_cast<int>(screen.lines.size());
        // The panel grows by 48 rows per line. With 5 lines it ends at 580 and the last baseline
        // is 355 + 4 * 48 = 547, always 33 rows above the edge. Eight lines would take it to 724,
        // past the prompt at 700.
        const int top = 300, bottom = 330 + lines * 48 + 10;
        FillRect(image, 80, top, kSize - 80, bottom, Rgba{0.0f, 0.02f, 0.06f, 0.62f});
        AddFrame(image, 80, top, kSize - 80, bottom, MakeRgb(0.3f, 0.7f, 1.0f), 0.7f);
        AddFrame(image, 83, top + 3, kSize - 83, bottom - 3, MakeRgb(0.3f, 0.7f, 1.0f), 0.25f);
        for (int i = 0; i < lines; ++i)
            DrawLine(image, body, kCentre, 355 + 48 * i, screen.lines[i], MakeRgb(0.88f, 0.93f, 1.0f), true);

        Prompt(image, out, "PRESS SPACE TO CONTINUE", 700);
        image.Clamp();
        out.Png("textures/" + screen.file, image, PngChannels::Rgb);
    }
}
