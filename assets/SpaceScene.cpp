/*
 * Paints space backdrops into a picture the caller owns, one layer over another. PaintSky
 * overwrites every pixel with a vertical gradient, adds the nebula's light to it and then scatters
 * stars, so it has to run before PaintPlanet and PaintRock, which blend over what is already
 * there. Vignette multiplies the colours it finds, so layers painted after it stay undarkened. The
 * seeds passed in pick the noise patterns and the star positions.
 */
#include "assets/SpaceScene.h"

#include <cmath>

#include "assets/Noise.h"
#include "assets/Random.h"

namespace {

constexpr float kPi = 3.14159265f;

void PaintNebula(Image& image, const SkyStyle& style) {
    // Nebulae are soft: paint at half resolution and sample it up.
    const int w = image.Width() / 2, h = image.Height() / 2;
    Image low(w, h);
    // Noise coordinates run from 0 to nebulaScale across the width. Rows use the same factor, so
    // features keep their shape on wide pictures.
    const float f = style.nebulaScale / static_cast<float>(w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float u = x * f, v = y * f;
            // Domain warp gives the wispy, folded shapes.
            float wx = Fbm2(u + 3.1f, v + 7.7f, 0, 4, 0.5f, style.seed + 11);
            float wy = Fbm2(u + 9.2f, v + 1.3f, 0, 4, 0.5f, style.seed + 23);
            float n = Fbm2(u + 1.5f * wx, v + 1.5f * wy, 0, 6, 0.55f, style.seed + 37);
            float density = SmoothStep(-0.4f, 0.65f, n);
            float mixT = Clamp01(0.5f + 0.9f * Fbm2(u * 0.7f + 5, v * 0.7f, 0, 3, 0.5f, style.seed + 41));
            Rgba c = Lerp(style.nebulaA, style.nebulaB, mixT);
            // Dark dust lanes cut through the glow.
            float dust = SmoothStep(0.1f, 0.6f, Turbulence2(u * 1.7f, v * 1.7f, 0, 4, style.seed + 53));
            // The power thins out weak areas and leaves full density alone. Dust takes away at
            // most 65 percent: with nebula 0.6 and density 1, k is 0.9 where dust is 1 and 0.315
            // where it is 0.
            float k = 1.5f * style.nebula * std::pow(density, 1.6f) * (0.35f + 0.65f * dust);
            low.At(x, y) = Rgba{c.r * k, c.g * k, c.b * k, 1};
        }
    }
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // The centre of full-size pixel x lies at (x + 0.5) / 2 in the small picture; taking
            // off that picture's own half-pixel centre gives x * 0.5 - 0.25.
            Rgba n = low.SampleWrapped(x * 0.5f - 0.25f, y * 0.5f - 0.25f);
            Rgba& p = image.At(x, y);
            p.r += n.r;
            p.g += n.g;
            p.b += n.b;
        }
    }
}

void PaintStar(Image& image, float sx, float sy, float size, const Rgba& c, float brightness) {
    // Three sizes out the falloff is down to exp(-14.4), so the box cuts off nothing visible. Size
    // 0.55 gives r = 3, a 7 x 7 box.
    int r = static_cast<int>(std::ceil(size * 3.0f)) + 1;
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            int px = static_cast<int>(std::floor(sx)) + x, py = static_cast<int>(std::floor(sy)) + y;
            float dx = px + 0.5f - sx, dy = py + 0.5f - sy;
            float d2 = (dx * dx + dy * dy) / (size * size);
            image.Add(px, py, c, brightness * std::exp(-d2 * 1.6f));
        }
    }
    // A size above 1 also keeps len at 9 or more, so the division by len is never by zero.
    // Ordinary stars can get here too: their size passes 1 once roll exceeds about 0.966.
    if (brightness > 0.9f && size > 1.0f) {
        // Diffraction spikes on the brightest stars.
        int len = static_cast<int>(size * 9.0f);
        for (int i = -len; i <= len; ++i) {
            float k = 0.5f * brightness * std::pow(1.0f - std::fabs(static_cast<float>(i)) / len, 2.0f);
            image.Add(static_cast<int>(sx) + i, static_cast<int>(sy), c, k);
            image.Add(static_cast<int>(sx), static_cast<int>(sy) + i, c, k);
        }
    }
}

}  // namespace

void PaintSky(Image& image, const SkyStyle& style) {
    const int w = image.Width(), h = image.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = static_cast<float>(y) / h;
            image.At(x, y) = Scale(style.deep, 0.8f + 0.4f * t);
        }
    PaintNebula(image, style);

    // All stars share this generator and draw from it in a fixed order, so adding, removing or
    // swapping a draw changes every star that follows.
    Random random(style.seed * 7919u + 13);
    // One star per 900 pixels at density 1: a 1024 x 1024 picture gets 1165.
    const int count = static_cast<int>(style.stars * w * h / 900.0f);
    static const Rgba tints[] = {MakeRgb(1.0f, 0.95f, 0.9f), MakeRgb(0.75f, 0.85f, 1.0f),
                                 MakeRgb(1.0f, 0.85f, 0.6f), MakeRgb(0.9f, 0.9f, 1.0f),
                                 MakeRgb(1.0f, 0.7f, 0.6f)};
    for (int i = 0; i < count; ++i) {
        float x = random.Range(0, static_cast<float>(w)), y = random.Range(0, static_cast<float>(h));
        float roll = random.Uniform();
        // Cubing keeps large sizes rare: a roll of 0.5 gives only 0.61, while the top of the range
        // is near 1.05.
        float size = 0.55f + 0.5f * roll * roll * roll;
        float brightness = 0.15f + 0.85f * std::pow(random.Uniform(), 3.0f);
        // The argument has to stay equal to the number of tints.
        const Rgba& c = tints[random.Below(5)];
        if (roll > 0.995f) {
            size = 1.6f + random.Uniform();
            brightness = 1.0f;
        }
        PaintStar(image, x, y, size, c, brightness);
    }
}

// The radius must be positive, since pixel offsets are divided by it; the struct's default of 0 is
// not a usable value.
void PaintPlanet(Image& image, const PlanetStyle& s) {
    const float lx = -0.55f, ly = -0.6f, lz = 0.58f;  // towards the light
    // The box has to hold the widest part drawn below: the ring ends at 1.9 radii, the glow at
    // 1.25.
    int r = static_cast<int>(s.radius * (s.ring ? 2.0f : 1.25f)) + 2;
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            int px = static_cast<int>(s.cx) + x, py = static_cast<int>(s.cy) + y;
            if (!image.Inside(px, py)) continue;
            float nx = (px + 0.5f - s.cx) / s.radius, ny = (py + 0.5f - s.cy) / s.radius;
            float d2 = nx * nx + ny * ny;
            float d = std::sqrt(d2);
            if (d < 1.0f) {
                // Treats the disc as a sphere facing the viewer: nz completes (nx, ny) to a unit
                // normal, which the nearly unit-length light vector then shades.
                float nz = std::sqrt(1.0f - d2);
                float lambert = Clamp01(nx * lx + ny * ly + nz * lz);
                float lat = ny + 0.15f * Fbm2(nx * 3 + 10, ny * 3, 0, 4, 0.5f, s.seed);
                // From ny = -1 to 1 the phase grows by 2 * pi * bands, so bands counts light and
                // dark pairs. The noise terms bend them out of straight lines.
                float band = 0.5f + 0.5f * std::sin(lat * s.bands * kPi + 2.0f * Fbm2(nx * 2, ny * 6, 0, 5, 0.5f, s.seed + 3));
                Rgba surface = Lerp(s.dark, s.light, band);
                float light = 0.04f + 1.1f * std::pow(lambert, 0.8f);
                Rgba c = Scale(surface, light);
                // Atmosphere thickens at the limb.
                float limb = std::pow(1.0f - nz, 3.0f) * Clamp01(lambert * 2.0f + 0.2f);
                c = Lerp(c, s.atmosphere, Clamp01(limb * 0.8f));
                float edge = Clamp01((1.0f - d) * s.radius);  // anti-aliased rim
                image.Blend(px, py, c, edge);
            }
            if (d > 0.97f && d < 1.25f) {
                float glow = std::exp(-(d - 1.0f) * 14.0f) * Clamp01(0.3f - (nx * lx + ny * ly) * 0.9f);
                if (d >= 1.0f) image.Add(px, py, s.atmosphere, glow * 0.6f);
            }
            if (s.ring) {
                // A thin tilted ring passing in front of the lower half.
                float rx = nx, ry = (ny - 0.1f * nx) * 4.0f;
                float rd = std::sqrt(rx * rx + ry * ry);
                // Where the ring's upper half crosses the disc it is hidden. At nx = 0 the ring
                // covers ny from about 0.34 to 0.475, in front of the planet; the same span above
                // the centre is skipped.
                bool front = ry > 0 || d > 1.0f;
                if (front && rd > 1.35f && rd < 1.9f) {
                    float bands = 0.5f + 0.5f * std::sin(rd * 40.0f);
                    float k = 0.35f * bands * SmoothStep(1.35f, 1.45f, rd) * (1.0f - SmoothStep(1.8f, 1.9f, rd));
                    image.Blend(px, py, Scale(s.light, 0.9f), k);
                }
            }
        }
    }
}

void PaintRock(Image& image, float cx, float cy, float radius, uint32_t seed, const Rgba& tint) {
    const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
    int r = static_cast<int>(radius * 1.4f) + 2;
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            int px = static_cast<int>(cx) + x, py = static_cast<int>(cy) + y;
            if (!image.Inside(px, py)) continue;
            float nx = (px + 0.5f - cx) / radius, ny = (py + 0.5f - cy) / radius;
            float ang = std::atan2(ny, nx);
            // The noise is sampled around a circle instead of by the angle itself, so the outline
            // closes without a step where atan2 jumps from pi to -pi.
            float edgeR = 1.0f + 0.22f * Fbm2(std::cos(ang) * 1.5f + 4, std::sin(ang) * 1.5f, 0, 4, 0.5f, seed);
            float d = std::sqrt(nx * nx + ny * ny) / edgeR;
            if (d >= 1.0f) continue;
            // Dividing by edgeR makes the lumpy outline a unit disc again, so (nx / edgeR, ny /
            // edgeR, nz) is a unit normal.
            float nz = std::sqrt(1.0f - d * d);
            float bump = Fbm2(nx * 4, ny * 4, 0, 5, 0.55f, seed + 9);
            float lambert = Clamp01((nx / edgeR) * lx + (ny / edgeR) * ly + nz * lz + bump * 0.35f);
            Rgba c = Scale(tint, 0.03f + 0.9f * lambert * (0.8f + 0.4f * bump));
            image.Blend(px, py, c, Clamp01((1.0f - d) * radius));
        }
    }
}

void Vignette(Image& image, float strength) {
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.4f;
    // Both axes are scaled by the width, so the darkening is circular. On a picture 1000 wide it
    // starts 300 pixels from the centre point and is complete at 825.
    const float norm = 1.0f / (image.Width() * 0.75f);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            float d = std::hypot(x - cx, y - cy) * norm;
            float k = 1.0f - strength * SmoothStep(0.4f, 1.1f, d);
            Rgba& p = image.At(x, y);
            p.r *= k;
            p.g *= k;
            p.b *= k;
        }
}
