/*
 * Computes the effect sprites pixel by pixel from distance falloffs and noise and writes them as
 * RGBA pictures under textures/. Each maker fills its own Image and hands it to Output, and no
 * state passes between them, so they can run in any order. Flames and bolts go through Glow, which
 * puts the intensity into both colour and alpha; particles, explosion, shockwave and shields keep
 * full colour and let alpha alone carry the shape. Shapes fade out before the picture or cell
 * border where a hard edge would show.
 */
#include "assets/Sprites.h"

#include <cmath>

#include "assets/Noise.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// Straight colour from a ramp by intensity, alpha = intensity: drawn with
// source alpha onto one this adds colour x intensity, and drawn one onto one
// the colour itself is already dark where the sprite fades.
Rgba Glow(const Rgba& c, float intensity) {
    // Callers pass sums of core and halo that go past 1, up to 1.7 for the laser, so the clamp is
    // needed to keep colour and alpha in range.
    intensity = Clamp01(intensity);
    return Rgba{c.r * intensity, c.g * intensity, c.b * intensity, intensity};
}

// The ramp runs from the hottest colour to the coolest. A length below 1 ends the flame early:
// with 0.7 the body is gone from row 90 of 128 on.
void Flame(Output& out, const char* name, const Rgba (&ramp)[5], float length, uint32_t seed) {
    const int w = 64, h = 128;
    Image image(w, h, Rgba{0, 0, 0, 0});
    for (int y = 0; y < h; ++y) {
        float v = (y + 0.5f) / h;  // 0 at the engine, 1 at the tail
        float along = v / length;
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w - 0.5f;
            // Noise shifts the flame's centre line sideways by a different amount in each row,
            // which makes the outline waver.
            float flicker = 0.08f * Fbm2(u * 6.0f, v * 5.0f, 0, 3, 0.5f, seed);
            // Opens from a narrow nozzle to full width within the first 8 percent, about ten rows,
            // then tapers to the tail. The added 0.02 keeps width above zero for the division
            // below, also past the tail where the rest is 0.
            float width = 0.32f * std::pow(Clamp01(1.0f - along), 0.55f) * SmoothStep(0.0f, 0.08f, v) + 0.02f;
            float across = (u + flicker) / width;
            float i = std::exp(-across * across * 2.2f) * std::pow(Clamp01(1.0f - along), 1.3f);
            // The bright core right at the nozzle.
            i += 0.6f * std::exp(-(u * u) / 0.004f) * std::exp(-v * 9.0f);
            // Intensity is turned round for the ramp: full intensity picks entry 0, and fading
            // pixels move towards the last, darkest entry.
            image.At(x, y) = Glow(Ramp(ramp, 1.0f - Clamp01(i)), i);
        }
    }
    out.Png(std::string("textures/") + name, image, PngChannels::Rgba);
}

}  // namespace

void MakeFlares(Output& out) {
    // flare1 burns while boosting: hotter, bluer, longer.
    static const Rgba boost[5] = {MakeRgb(1, 1, 1), MakeRgb(0.7f, 0.9f, 1), MakeRgb(0.3f, 0.6f, 1),
                                  MakeRgb(0.3f, 0.2f, 0.9f), MakeRgb(0.2f, 0.05f, 0.4f)};
    static const Rgba normal[5] = {MakeRgb(1, 1, 0.85f), MakeRgb(1, 0.85f, 0.35f), MakeRgb(1, 0.5f, 0.1f),
                                   MakeRgb(0.8f, 0.2f, 0.05f), MakeRgb(0.3f, 0.05f, 0.0f)};
    // The seeds differ so that the two flames do not waver alike.
    Flame(out, "flare1.png", boost, 1.0f, 5);
    Flame(out, "flare2.png", normal, 0.7f, 6);
}

void MakeBolts(Output& out) {
    // Laser: a long green bolt along v (the square is stretched along its z).
    Image laser(32, 128, Rgba{0, 0, 0, 0});
    for (int y = 0; y < 128; ++y) {
        float v = (y + 0.5f) / 128.0f - 0.5f;
        // The edges are given high first, so this is 1 up to |v| = 0.3 and falls to 0 at the
        // bolt's two ends.
        float ends = SmoothStep(0.5f, 0.3f, std::fabs(v));
        for (int x = 0; x < 32; ++x) {
            float u = (x + 0.5f) / 32.0f - 0.5f;
            // The core drops to 1/e about 2 pixels from the axis, the halo below about 5.5 pixels
            // from it, so both have died away at the sides of the 32-pixel picture.
            float core = std::exp(-u * u / 0.004f) * ends;
            float halo = std::exp(-u * u / 0.03f) * ends * 0.7f;
            Rgba c = Lerp(MakeRgb(0.1f, 1.0f, 0.25f), MakeRgb(0.9f, 1.0f, 0.9f), Clamp01(core));
            laser.At(x, y) = Glow(c, core + halo);
        }
    }
    out.Png("textures/laser.png", laser, PngChannels::Rgba);

    // Spread: a round orange plasma ball (its square stays square).
    Image spread(64, 64, Rgba{0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
            float d2 = dx * dx + dy * dy;
            // The last factor brings the halo to zero on the circle that touches the sides, so the
            // square's corners never show.
            float core = std::exp(-d2 / 0.04f), halo = 0.8f * std::exp(-d2 / 0.2f) * Clamp01(1.0f - d2);
            Rgba c = Lerp(MakeRgb(1.0f, 0.45f, 0.05f), MakeRgb(1.0f, 0.95f, 0.7f), Clamp01(core));
            spread.At(x, y) = Glow(c, core + halo);
        }
    out.Png("textures/spread.png", spread, PngChannels::Rgba);
}

void MakeParticles(Output& out) {
    struct Spark {
        const char* name;
        Rgba hot, cool;
    };
    const Spark sparks[] = {{"particleGlow.png", MakeRgb(1.0f, 0.97f, 0.8f), MakeRgb(1.0f, 0.55f, 0.1f)},
                            {"particleBlue.png", MakeRgb(0.85f, 0.95f, 1.0f), MakeRgb(0.2f, 0.45f, 1.0f)}};
    for (const Spark& s : sparks) {
        Image image(64, 64, Rgba{0, 0, 0, 0});
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                float core = std::exp(-d * d / 0.02f);
                float halo = std::pow(Clamp01(1.0f - d), 2.5f);
                Rgba c = Lerp(s.cool, s.hot, Clamp01(core));
                // The colour is not darkened as Glow would do it: alpha alone holds the falloff.
                // The halo is exactly 0 from d = 1 outwards.
                image.At(x, y) = Rgba{c.r, c.g, c.b, Clamp01(core + 0.75f * halo)};
            }
        out.Png(std::string("textures/") + s.name, image, PngChannels::Rgba);
    }
}

void MakeExplosion(Output& out) {
    const int cell = 128, grid = 5;
    Image image(cell * grid, cell * grid, Rgba{0, 0, 0, 0});
    static const Rgba fire[5] = {MakeRgb(1, 1, 0.9f), MakeRgb(1, 0.85f, 0.4f), MakeRgb(1, 0.45f, 0.1f),
                                 MakeRgb(0.55f, 0.12f, 0.05f), MakeRgb(0.15f, 0.08f, 0.08f)};
    for (int frame = 0; frame < grid * grid; ++frame) {
        // Runs from 0 in the first frame to 1 in the last, hence the division by 24 and not 25.
        const float t = frame / static_cast<float>(grid * grid - 1);
        // Cells fill row by row: frame 7 is column 2 of row 1, so its corner is at (256, 128).
        const int ox = (frame % grid) * cell, oy = (frame / grid) * cell;
        // The square root makes the ball grow fast at first: frame 6, a quarter of the way
        // through, is already at 0.625 on the way from 0.35 to 0.9.
        const float radius = 0.35f + 0.55f * std::sqrt(t);  // of the half cell
        const float heat = 1.0f - t;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                float dx = (x + 0.5f) / (cell * 0.5f) - 1.0f, dy = (y + 0.5f) / (cell * 0.5f) - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                float ang = std::atan2(dy, dx);
                // Using the angle's cosine and sine keeps the billows seamless all the way round;
                // the terms in t make them drift from frame to frame.
                float billow = Fbm2(std::cos(ang) * 2.0f + t * 1.5f, std::sin(ang) * 2.0f + d * 3.0f - t * 2.0f, 0, 4,
                                    0.55f, 77);
                float edge = radius * (1.0f + 0.25f * billow);
                // Solid out to 55 percent of the ragged edge, then fading to nothing at the edge
                // itself.
                float inside = SmoothStep(edge, edge * 0.55f, d);
                // Hot in the middle early on; an expanding shell as it cools.
                float swirl = 0.5f + 0.5f * Fbm2(dx * 3.0f + t * 4.0f, dy * 3.0f, 0, 4, 0.5f, 91);
                float temp = heat * (1.2f - 0.8f * d / std::max(edge, 0.01f)) * (0.6f + 0.6f * swirl);
                // The time factor holds at 1 until t is about 0.27 and ends at 0.2, so the last
                // frame is faint but not empty.
                float alpha = inside * Clamp01(1.3f - t * 1.1f) * (0.55f + 0.45f * swirl);
                // Stay clear of the cell border: neighbouring cells must not
                // bleed in when the picture is filtered.
                float border = SmoothStep(0.97f, 0.88f, std::max(std::fabs(dx), std::fabs(dy)));
                Rgba c = Ramp(fire, 1.0f - Clamp01(temp));
                image.At(ox + x, oy + y) = Rgba{c.r, c.g, c.b, Clamp01(alpha * border)};
            }
        }
        // Comes after the cell's own loop because that loop overwrites its pixels. The flash
        // weakens as 1, 0.67 and 0.33 over the three frames, and the 3 in the divisor has to match
        // this test.
        if (frame < 3) {
            // The first frames carry a white flash at the centre.
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    float dx = (x + 0.5f) / (cell * 0.5f) - 1.0f, dy = (y + 0.5f) / (cell * 0.5f) - 1.0f;
                    float k = (1.0f - frame / 3.0f) * std::exp(-(dx * dx + dy * dy) / 0.05f);
                    image.Blend(ox + x, oy + y, MakeRgb(1, 1, 1), k);
                }
        }
    }
    out.Png("textures/explosion.png", image, PngChannels::Rgba);
}

void MakeShockwave(Output& out) {
    const int size = 256;
    Image image(size, size, Rgba{0, 0, 0, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / (size * 0.5f) - 1.0f, dy = (y + 0.5f) / (size * 0.5f) - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float ang = std::atan2(dy, dx);
            // Moves the ring's radius in and out a little around the circle, again sampled by
            // cosine and sine so the ring closes.
            float ripple = 0.03f * Noise2(std::cos(ang) * 4 + 4, std::sin(ang) * 4 + 4, 0, 11);
            float ring = std::exp(-std::pow((d - 0.86f + ripple) / 0.05f, 2.0f));
            // A faint fill that grows towards the ring. Its hard stop at 0.88 falls within the
            // bright band around 0.86, which hides the step.
            float inner = 0.25f * SmoothStep(0.2f, 0.85f, d) * (d < 0.88f ? 1.0f : 0.0f);
            float i = Clamp01(ring + inner);
            Rgba c = Lerp(MakeRgb(0.2f, 0.5f, 1.0f), MakeRgb(0.9f, 0.97f, 1.0f), Clamp01(ring));
            image.At(x, y) = Rgba{c.r, c.g, c.b, i};
        }
    out.Png("textures/shockwave.png", image, PngChannels::Rgba);
}

void MakeShields(Output& out) {
    const int w = 256, h = 128;
    // shield.png: a hexagonal force grid. Eight hexagons across tile u.
    {
        Image image(w, h, Rgba{0, 0, 0, 0});
        // One unit is one hexagon's width, 32 pixels. Exactly eight fit across, so the left and
        // right sides join; a width that held a fraction of a hexagon would show a seam.
        const float unit = w / 8.0f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float px = (x + 0.5f) / unit, py = (y + 0.5f) / unit;
                // Gives the signed distance from the middle of the repeating cell that holds p,
                // from -r/2 to r/2.
                auto cellOffset = [](float p, float r) { return p - r * std::floor(p / r) - r * 0.5f; };
                const float ry = 1.7320508f;
                float ax = cellOffset(px, 1.0f), ay = cellOffset(py, ry);
                float bx = cellOffset(px - 0.5f, 1.0f), by = cellOffset(py - ry * 0.5f, ry);
                float gx = ax, gy = ay;
                // Hexagon centres form two rectangular grids of 1 by 1.732, the second moved by
                // half a cell both ways. The nearer centre owns the pixel.
                if (bx * bx + by * by < ax * ax + ay * ay) {
                    gx = bx;
                    gy = by;
                }
                // Distance towards the nearest side: 0 at the centre, 0.5 on each side. Halfway to
                // a diagonal neighbour, at (0.25, 0.433), it is 0.125 + 0.375 = 0.5, so both
                // hexagons agree on where the line runs.
                float hexDist = std::max(std::fabs(gx), std::fabs(gx) * 0.5f + std::fabs(gy) * 0.8660254f);
                float edge = 0.5f - hexDist;
                float line = std::exp(-edge * edge / 0.0015f);
                // px * 0.5 spans 0 to 4 over the width, equal to the period passed, so the pulse
                // wraps along with the grid.
                float pulse = 0.5f + 0.5f * Noise2(px * 0.5f, py * 0.5f, 4, 19);
                float a = Clamp01(0.12f + 0.85f * line * (0.5f + 0.5f * pulse));
                Rgba c = Lerp(MakeRgb(0.2f, 0.5f, 1.0f), MakeRgb(0.75f, 0.95f, 1.0f), line);
                image.At(x, y) = Rgba{c.r, c.g, c.b, a};
            }
        out.Png("textures/shield.png", image, PngChannels::Rgba);
    }
    // shield2.png (blue) and shield3.png (gold): rippling energy.
    struct Skin {
        const char* name;
        Rgba base, bright;
        uint32_t seed;
    };
    const Skin skins[] = {{"shield2.png", MakeRgb(0.1f, 0.35f, 1.0f), MakeRgb(0.7f, 0.95f, 1.0f), 23},
                          {"shield3.png", MakeRgb(1.0f, 0.55f, 0.05f), MakeRgb(1.0f, 0.95f, 0.55f), 29}};
    for (const Skin& s : skins) {
        Image image(w, h, Rgba{0, 0, 0, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // v is divided by w as well, not h, so the ripples are not squashed on the 2:1
                // picture. u spans 8, the noise period, and therefore wraps.
                float u = x * 8.0f / w, v = y * 8.0f / w;
                float n = Turbulence2(u, v, 8, 5, s.seed);
                // Bright where turbulence is near zero: 0 gives 1, and anything from 0.4 up gives
                // 0.
                float streak = std::pow(Clamp01(1.0f - n * 2.5f), 4.0f);
                // Two whole waves fit across the width, so the glow meets itself at the seam;
                // adding v slants it.
                float glow = 0.5f + 0.5f * std::sin(kTwoPi * (x / static_cast<float>(w)) * 2.0f + v);
                float a = Clamp01(0.18f + 0.75f * streak + 0.1f * glow);
                Rgba c = Lerp(s.base, s.bright, streak);
                image.At(x, y) = Rgba{c.r, c.g, c.b, a};
            }
        out.Png(std::string("textures/") + s.name, image, PngChannels::Rgba);
    }
}
