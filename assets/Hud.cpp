/*
 * Draws the HUD's textures in code: the weapon panel, the stats plate, the bar gradient and two
 * glyph atlases. The makers share only the colours and the shape helpers, and each builds its own
 * image and writes it through Output. Shapes are painted from back to front, plate, then frame,
 * then labels and icons, so the order of calls decides what stays visible. The helpers soften
 * edges by turning the distance from a pixel's centre to the shape into a coverage between 0 and
 * 1.
 */
#include "assets/Hud.h"

#include <cmath>

#include "assets/Font.h"
#include "assets/Fonts.h"
#include "assets/TextArt.h"

namespace {

const Rgba kFrame = MakeRgb(0.35f, 0.85f, 1.0f);
const Rgba kPlate = Rgba{0.05f, 0.2f, 0.3f, 0.45f};

// Distance from p to the segment ab.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    // Clamping t makes points beyond an end measure to that end, which gives lines round caps.
    // From (0,0) to (10,0), the point (13,4) has t = 1.3, clamped to 1, and distance 5. The ends
    // must differ, or the divisor is zero.
    float t = Clamp01((wx * vx + wy * vy) / (vx * vx + vy * vy));
    return std::hypot(wx - t * vx, wy - t * vy);
}

// Anti-aliased thick line, painted over.
void Line(Image& image, float ax, float ay, float bx, float by, float width, const Rgba& c) {
    // The box reaches width + 1 past the ends, more than the width / 2 + 0.5 at which coverage
    // falls to zero, so no soft edge is cut off.
    int x0 = static_cast<int>(std::floor(std::min(ax, bx) - width - 1));
    int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + width + 1));
    int y0 = static_cast<int>(std::floor(std::min(ay, by) - width - 1));
    int y1 = static_cast<int>(std::ceil(std::max(ay, by) + width + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = SegmentDistance(x + 0.5f, y + 0.5f, ax, ay, bx, by);
            // Coverage falls from 1 to 0 over one pixel across the edge: a line of width 2 is
            // solid up to 0.5 from its axis and gone at 1.5.
            image.Blend(x, y, c, Clamp01(width * 0.5f + 0.5f - d));
        }
}

void Disc(Image& image, float cx, float cy, float r, const Rgba& c) {
    for (int y = static_cast<int>(cy - r - 2); y <= static_cast<int>(cy + r + 2); ++y)
        for (int x = static_cast<int>(cx - r - 2); x <= static_cast<int>(cx + r + 2); ++x)
            image.Blend(x, y, c, Clamp01(r + 0.5f - std::hypot(x + 0.5f - cx, y + 0.5f - cy)));
}

// Draws the part of a circle between two angles in radians. y grows downwards, so negative angles
// lie above the centre. from and to are compared directly with atan2's range of -pi to pi, so an
// arc cannot run across the left-hand side where the two meet.
void Ring(Image& image, float cx, float cy, float r, float width, float from, float to, const Rgba& c) {
    for (int y = static_cast<int>(cy - r - width - 2); y <= static_cast<int>(cy + r + width + 2); ++y)
        for (int x = static_cast<int>(cx - r - width - 2); x <= static_cast<int>(cx + r + width + 2); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float a = std::atan2(dy, dx);
            if (a < from || a > to) continue;
            image.Blend(x, y, c, Clamp01(width * 0.5f + 0.5f - std::fabs(std::hypot(dx, dy) - r)));
        }
}

// A frame with cut corners, the HUD's shape language.
void BevelFrame(Image& image, float x0, float y0, float x1, float y1, float cut, const Rgba& c, float width) {
    // Eight segments run clockwise from the top edge. They overlap at the joints, which does not
    // show while the colour is opaque, as kFrame is.
    Line(image, x0 + cut, y0, x1 - cut, y0, width, c);
    Line(image, x1 - cut, y0, x1, y0 + cut, width, c);
    Line(image, x1, y0 + cut, x1, y1 - cut, width, c);
    Line(image, x1, y1 - cut, x1 - cut, y1, width, c);
    Line(image, x1 - cut, y1, x0 + cut, y1, width, c);
    Line(image, x0 + cut, y1, x0, y1 - cut, width, c);
    Line(image, x0, y1 - cut, x0, y0 + cut, width, c);
    Line(image, x0, y0 + cut, x0 + cut, y0, width, c);
}

// x1 and y1 are exclusive, unlike the edge coordinates BevelFrame takes.
void BevelFill(Image& image, int x0, int y0, int x1, int y1, int cut, const Rgba& c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int dx = std::min(x - x0, x1 - 1 - x), dy = std::min(y - y0, y1 - 1 - y);
            // dx + dy counts steps from the nearest corner, so the test cuts it off diagonally:
            // with cut 10, the outermost row loses 10 pixels at each end.
            if (dx + dy >= cut) image.Blend(x, y, c, 1.0f);
        }
}

void Label(Image& image, const Font& font, int cx, int baseline, const char* text, const Rgba& c) {
    // The text is gathered as coverage first and tinted in one pass. The mask has the image's size
    // so that both use the same coordinates.
    Mask mask(image.Width(), image.Height());
    font.DrawCentred(mask, cx, baseline, text, 1);
    Composite(image, mask, c, Layer::Over);
}

void LaserIcon(Image& image, int left) {
    const Rgba glow = Rgba{0.2f, 1.0f, 0.3f, 0.5f}, core = MakeRgb(0.8f, 1.0f, 0.8f);
    for (int i = 0; i < 2; ++i) {
        // The two beams stand at left + 17 and left + 31, evenly about the middle of the 48-pixel
        // box. The wide glow goes down before the narrow core.
        float x = left + 17.0f + 14.0f * i;
        Line(image, x, 18, x, 38, 5.0f, glow);
        Line(image, x, 19, x, 37, 2.0f, core);
    }
}

void FlameIcon(Image& image, int left) {
    const float cx = left + 24.0f;
    for (int y = 15; y <= 28; ++y)
        for (int x = left + 8; x < left + 40; ++x) {
            float v = (y - 15) / 13.0f;  // tip at the top
            // Half the flame's width: 0 at the tip, about 5 a quarter of the way down and 8 at the
            // bottom.
            float half = 10.0f * std::sqrt(Clamp01(v)) * (1.1f - 0.3f * v);
            float d = std::fabs(x + 0.5f - cx);
            float k = Clamp01(half + 0.5f - d);
            if (k <= 0) continue;
            // Yellow on the centre line, turning orange towards the edge of the same row.
            Rgba c = Lerp(MakeRgb(1.0f, 0.95f, 0.5f), MakeRgb(1.0f, 0.4f, 0.05f), Clamp01(d / std::max(half, 1.0f)));
            image.Blend(x, y, c, k);
        }
}

void SpreadIcon(Image& image, int left) {
    const Rgba c = MakeRgb(1.0f, 0.6f, 0.15f);
    const float ox = left + 24.0f, oy = 29.0f;
    for (int i = -1; i <= 1; ++i) {
        float ang = i * 0.55f;
        // Angles are measured from straight up, hence the minus on the cosine: the middle ray ends
        // 13 pixels above its origin, and the others lean 0.55 radians to either side.
        float ex = ox + std::sin(ang) * 13.0f, ey = oy - std::cos(ang) * 13.0f;
        Line(image, ox, oy, ex, ey, 1.5f, Rgba{1.0f, 0.5f, 0.1f, 0.6f});
        Disc(image, ex, ey, 2.6f, c);
    }
}

// Three arcs of radius 5, 9.5 and 14 fade outwards with alpha 1, 0.8 and 0.6. Their angles span
// about 1.03 radians on either side of straight up.
void ShockwaveIcon(Image& image, int left) {
    const float cx = left + 24.0f, cy = 30.0f;
    Disc(image, cx, cy, 2.5f, MakeRgb(0.8f, 0.95f, 1.0f));
    for (int i = 0; i < 3; ++i)
        Ring(image, cx, cy, 5.0f + 4.5f * i, 1.6f, -2.6f, -0.54f, Rgba{0.45f, 0.75f, 1.0f, 1.0f - 0.2f * i});
}

}  // namespace

void MakeInterface(Output& out) {
    Image image(256, 256, Rgba{0, 0, 0, 0});
    // The plate behind the four boxes.
    BevelFill(image, 2, 4, 254, 72, 10, kPlate);
    BevelFrame(image, 2.5f, 4.5f, 253.5f, 80.0f, 10, kFrame, 1.5f);
    Line(image, 96, 2.5f, 160, 2.5f, 2.0f, kFrame);

    Font label(out.FontPath(QUORVANE_FONT_LABEL), 9);
    const char* names[4] = {"LASER", "FLAME", "SPREAD", "SHOCK"};
    for (int k = 0; k < 4; ++k) {
        // Boxes start at 8, 72, 136 and 200; the icon calls below use the same numbers and must
        // move with them.
        const int left = 8 + 64 * k;
        BevelFill(image, left, 13, left + 48, 61, 5, Rgba{0.0f, 0.1f, 0.15f, 0.6f});
        BevelFrame(image, left + 0.5f, 13.5f, left + 47.5f, 60.5f, 5, kFrame, 1.2f);
        // Sockets for the game's power pips.
        const int pips[3][2] = {{4, 15}, {18, 30}, {33, 45}};
        for (const auto& p : pips) {
            // Rows 53 and 58 outline a socket, and the four rows between them are its fill.
            for (int x = left + p[0]; x < left + p[1]; ++x) {
                image.Blend(x, 53, kFrame, 0.5f);
                image.Blend(x, 58, kFrame, 0.5f);
            }
            for (int y = 54; y < 58; ++y)
                for (int x = left + p[0]; x < left + p[1]; ++x) image.Blend(x, y, Rgba{0.1f, 0.3f, 0.3f, 0.5f}, 1.0f);
        }
        Label(image, label, left + 24, 51, names[k], MakeRgb(0.7f, 0.9f, 1.0f));
        // Key number in the corner.
        Label(image, label, left + 42, 22, std::to_string(k + 1).c_str(), MakeRgb(0.5f, 0.75f, 0.9f));
    }
    LaserIcon(image, 8);
    FlameIcon(image, 72);
    SpreadIcon(image, 136);
    ShockwaveIcon(image, 200);
    out.Png("textures/interface.png", image, PngChannels::Rgba);
}

void MakeStats(Output& out) {
    Image image(128, 128, Rgba{0, 0, 0, 0});
    BevelFill(image, 2, 2, 126, 126, 10, kPlate);
    BevelFrame(image, 2.5f, 2.5f, 125.5f, 125.5f, 10, kFrame, 1.5f);

    Font label(out.FontPath(QUORVANE_FONT_LABEL), 10);
    // One mask serves all four words because they share a colour. The first two baselines sit four
    // pixels above the tracks at 20 and 52.
    Mask text(128, 128);
    label.Draw(text, 20, 16, "ENERGY", 1);
    label.Draw(text, 20, 48, "HULL", 1);
    label.Draw(text, 20, 77, "SCORE", 1);
    label.Draw(text, 20, 107, "LIVES", 1);
    Composite(image, text, MakeRgb(0.7f, 0.9f, 1.0f), Layer::Over);

    // Tracks under the two bars, tinted as the bars are.
    struct Track {
        int top;
        Rgba tint;
    };
    const Track tracks[] = {{20, Rgba{0.1f, 0.3f, 0.8f, 0.35f}}, {52, Rgba{0.8f, 0.15f, 0.1f, 0.35f}}};
    for (const Track& t : tracks) {
        for (int y = t.top; y < t.top + 15; ++y)
            for (int x = 20; x < 120; ++x) image.Blend(x, y, t.tint, 1.0f);
        BevelFrame(image, 18.5f, t.top - 1.5f, 121.5f, t.top + 15.5f, 3, kFrame, 1.0f);
        // A track is 100 pixels wide, from 20 to 119, so ten pixels are a tenth; the ends get no
        // tick.
        for (int x = 30; x < 120; x += 10)  // tick marks every tenth
            for (int y = t.top + 12; y < t.top + 15; ++y) image.Blend(x, y, kFrame, 0.5f);
    }
    out.Png("textures/stats.png", image, PngChannels::Rgba);
}

void MakeGradient(Output& out) {
    // Across: dim at the empty end, bright at the full end; down: a glossy
    // highlight along the top of the bar.
    Image image(128, 32);
    for (int y = 0; y < 32; ++y) {
        float v = (y + 0.5f) / 32.0f;
        // A bell curve centred 28% of the way down makes the highlight, and the last term darkens
        // the bar towards its bottom edge, to about half brightness.
        float gloss = 0.75f + 0.35f * std::exp(-std::pow((v - 0.28f) / 0.16f, 2.0f)) - 0.25f * v;
        for (int x = 0; x < 128; ++x) {
            float u = (x + 0.5f) / 128.0f;
            float k = (0.35f + 0.65f * u) * gloss;
            image.At(x, y) = MakeRgb(k, k, k);
        }
    }
    // Needed because the highlight at the full end reaches about 1.03.
    image.Clamp();
    out.Png("textures/gradient.png", image, PngChannels::Rgb);
}

void MakeGlyphAtlases(Output& out) {
    struct Atlas {
        const char* name;
        int cell;
    };
    // Sixteen cells a side make the atlases 256 and 512 pixels square.
    for (const Atlas& atlas : {Atlas{"ascii.png", 16}, Atlas{"ascii2.png", 32}}) {
        const int cell = atlas.cell;
        // Monospaced and narrowed so that the widest glyph fits the advance
        // of 6/16 of a cell with a pixel to spare.
        const float advance = cell * 6.0f / 16.0f;
        Font font(out.FontPath(QUORVANE_FONT_MONO), cell * 0.75f, 0.66f);
        Mask mask(cell * 16, cell * 16);
        const int baseline = static_cast<int>(cell * 0.76f);
        for (int code = 33; code < 256; ++code) {
            // Codes 127 to 160 are DEL, control codes and the no-break space, which have nothing
            // to draw; their cells stay blank.
            if (code >= 127 && code < 161) continue;
            const int ink = font.InkWidth(static_cast<unsigned char>(code));
            if (ink <= 0) continue;
            // The code itself gives the cell: 65, the letter A, goes to column 1, row 4.
            const int col = code % 16, row = code / 16;
            // Centres the ink in the advance less one pixel. In the 16-pixel cell, ink 3 wide
            // starts at 1; ink 6 wide gives -1, which the next line raises to 0 so that it cannot
            // enter the cell to its left.
            int left = static_cast<int>(std::floor((advance - 1.0f - ink) * 0.5f));
            left = std::max(0, left);
            font.DrawGlyph(mask, col * cell + left, row * cell + baseline, static_cast<unsigned char>(code));
        }
        Image image(cell * 16, cell * 16);
        Composite(image, mask, MakeRgb(1, 1, 1), Layer::Add);
        image.Clamp();
        out.Png(std::string("textures/") + atlas.name, image, PngChannels::Rgb);
    }
}
