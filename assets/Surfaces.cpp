/*
 * Builds the 256 x 256 mesh skins and writes them as RGB pictures under textures/. The rock,
 * detail and reflection skins must tile, so their continuous noise is sampled over a whole number
 * of units with the same number passed as the period; changing one without the other opens a seam.
 * The ship skin is not tiled: it turns each texel into ship coordinates and paints hull parts over
 * one another. Each maker clamps its picture before writing it.
 */
#include "assets/Surfaces.h"

#include <cmath>

#include "assets/Noise.h"
#include "assets/ShipShape.h"

namespace {

constexpr int kSkin = 256;

// When plates is set, veins and craters are ignored and vein colours the rivets instead.
struct RockStyle {
    Rgba dark, light;
    Rgba vein;          // colour of cracks or crystals
    float veins;        // how much of it shows
    float craters;      // crater count scale
    bool plates;        // armour plating instead of rock
    uint32_t seed;
};

// Craters on a tiling cellular pattern: a dark bowl inside a bright rim.
float CraterShade(float u, float v, float density, uint32_t seed) {
    float shade = 0;
    for (int layer = 0; layer < 2; ++layer) {
        // Truncated to a whole number of cells so that the pattern still tiles. Density 0.75 gives
        // periods 3 and 6, 1.25 gives 5 and 10, and below 0.25 the result is 0 and the layer is
        // skipped.
        int period = static_cast<int>(4 * density) * (layer + 1);
        if (period <= 0) continue;
        float d = Cellular2(u * period, v * period, period, seed + layer * 17);
        float r = 0.32f;
        // Darkest, at -0.5, in the middle of a cell's crater and back to 0 at radius r, where the
        // rim peaks.
        float bowl = -0.5f * SmoothStep(r, 0.0f, d);
        float rim = 0.35f * std::exp(-std::pow((d - r) / 0.06f, 2.0f));
        shade += (bowl + rim) * (layer == 0 ? 1.0f : 0.6f);
    }
    return shade;
}

void Rock(Output& out, int type, const RockStyle& s) {
    Image image(kSkin, kSkin);
    for (int y = 0; y < kSkin; ++y)
        for (int x = 0; x < kSkin; ++x) {
            float u = x / static_cast<float>(kSkin), v = y / static_cast<float>(kSkin);
            // Layers take their own offsets from the style's seed, so cracks, craters and grain do
            // not repeat this base pattern.
            float base = 0.5f + 0.5f * Fbm2(u * 4, v * 4, 4, 6, 0.55f, s.seed);
            Rgba c = Lerp(s.dark, s.light, Clamp01(base));
            if (s.plates) {
                // Riveted plates: an 4 x 4 grid with seams and panel shading.
                float pu = u * 4, pv = v * 4;
                float fu = pu - std::floor(pu), fv = pv - std::floor(pv);
                // Distance to the nearest plate edge. The shading below is 0.35 on the seam itself
                // and back to full at 0.05, about 3 texels in.
                float seam = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
                // floor gives the same input across a whole plate, so each plate gets one even
                // shade.
                float panel = 0.5f + 0.5f * Noise2(std::floor(pu) * 3.1f, std::floor(pv) * 1.7f, 0, s.seed + 5);
                c = Scale(c, 0.75f + 0.35f * panel);
                c = Scale(c, 0.35f + 0.65f * SmoothStep(0.0f, 0.05f, seam));
                // Folding around the plate's middle lets one distance serve four rivets, at 0.1
                // and 0.9 of the plate on each axis.
                float rivet = std::hypot(std::fabs(fu - 0.5f) - 0.4f, std::fabs(fv - 0.5f) - 0.4f);
                c = Lerp(c, s.vein, 0.8f * SmoothStep(0.05f, 0.02f, rivet));
            } else {
                float crack = Turbulence2(u * 6, v * 6, 6, 4, s.seed + 3);
                // Shows just where turbulence is under 0.2. A crack value of 0.05 gives 0.75
                // cubed, 0.42, times the style's veins.
                float vein = s.veins * std::pow(Clamp01(1.0f - crack * 5.0f), 3.0f);
                c = Lerp(c, s.vein, Clamp01(vein));
                float crater = CraterShade(u, v, s.craters, s.seed + 9);
                c = Scale(c, Clamp01(1.0f + crater));
            }
            // Fine grain everywhere.
            float grain = 0.93f + 0.14f * Noise2(u * 32, v * 32, 32, s.seed + 21);
            image.At(x, y) = Scale(c, grain);
        }
    // Grain and lightened colours can push a channel past 1.
    image.Clamp();
    out.Png("textures/asteroid" + std::to_string(type) + ".png", image, PngChannels::Rgb);
}

}  // namespace

void MakeAsteroidSkins(Output& out) {
    // The sun reaches the rocks at a low angle, so the skins are kept bright.
    const RockStyle styles[8] = {
        {MakeRgb(0.35f, 0.32f, 0.3f), MakeRgb(0.75f, 0.7f, 0.64f), MakeRgb(0.3f, 0.28f, 0.26f), 0.3f, 1.0f, false, 1},
        {MakeRgb(0.4f, 0.17f, 0.1f), MakeRgb(0.85f, 0.45f, 0.3f), MakeRgb(0.95f, 0.6f, 0.35f), 0.5f, 1.0f, false, 2},
        {MakeRgb(0.5f, 0.4f, 0.25f), MakeRgb(0.95f, 0.82f, 0.55f), MakeRgb(0.45f, 0.3f, 0.18f), 0.6f, 0.75f, false, 3},
        {MakeRgb(0.16f, 0.17f, 0.2f), MakeRgb(0.45f, 0.47f, 0.52f), MakeRgb(0.3f, 0.6f, 1.0f), 0.8f, 1.25f, false, 4},
        {MakeRgb(0.55f, 0.7f, 0.85f), MakeRgb(0.92f, 0.97f, 1.0f), MakeRgb(0.4f, 0.75f, 1.0f), 0.6f, 0.5f, false, 5},
        {MakeRgb(0.12f, 0.3f, 0.2f), MakeRgb(0.4f, 0.75f, 0.5f), MakeRgb(0.6f, 1.0f, 0.5f), 0.9f, 0.75f, false, 6},
        {MakeRgb(0.25f, 0.1f, 0.3f), MakeRgb(0.6f, 0.35f, 0.7f), MakeRgb(1.0f, 0.3f, 0.9f), 1.0f, 0.75f, false, 7},
        {MakeRgb(0.12f, 0.12f, 0.14f), MakeRgb(0.38f, 0.38f, 0.42f), MakeRgb(0.7f, 0.7f, 0.75f), 0.0f, 0.0f, true, 8},
    };
    // The position in the table becomes the number in the file name, so reordering rows changes
    // which asteroid gets which skin.
    for (int type = 0; type < 8; ++type) Rock(out, type, styles[type]);
}

void MakeDetail(Output& out) {
    Image image(kSkin, kSkin);
    for (int y = 0; y < kSkin; ++y)
        for (int x = 0; x < kSkin; ++x) {
            float u = x / static_cast<float>(kSkin), v = y / static_cast<float>(kSkin);
            float n = 0.6f * Fbm2(u * 8, v * 8, 8, 4, 0.6f, 41) + 0.4f * Noise2(u * 48, v * 48, 48, 43);
            // The noise swings around 0.5, which keeps the average at the neutral grey; a
            // different centre would brighten or darken the surfaces it is laid over.
            float k = 0.5f + 0.22f * n;
            image.At(x, y) = MakeRgb(k, k, k);
        }
    image.Clamp();
    out.Png("textures/detail.png", image, PngChannels::Rgb);
}

void MakeReflection(Output& out) {
    // Glowing energy veins, cyan and violet, added onto the rock's place.
    Image image(kSkin, kSkin);
    for (int y = 0; y < kSkin; ++y)
        for (int x = 0; x < kSkin; ++x) {
            float u = x / static_cast<float>(kSkin), v = y / static_cast<float>(kSkin);
            float t = Turbulence2(u * 3, v * 3, 3, 5, 61);
            // Veins appear where turbulence is below a third: 0.1 gives 0.7 squared, 0.49.
            float vein = std::pow(Clamp01(1.0f - t * 3.0f), 2.0f);
            float haze = 0.5f + 0.5f * Fbm2(u * 2, v * 2, 2, 4, 0.5f, 67);
            Rgba c = Lerp(MakeRgb(0.35f, 0.1f, 0.7f), MakeRgb(0.2f, 0.8f, 1.0f), haze);
            c = Scale(c, 0.35f + 0.5f * haze);
            // Mixed in after the haze has scaled the colour, so veins stay equally bright in dim
            // areas.
            c = Lerp(c, MakeRgb(0.85f, 1.0f, 1.0f), vein);
            image.At(x, y) = c;
        }
    image.Clamp();
    out.Png("textures/reflection.png", image, PngChannels::Rgb);
}

void MakeSpaceshipSkin(Output& out) {
    Image image(kSkin, kSkin);
    // Half the ship-space span the picture covers. It has to agree with the mapping in the ship
    // mesh, or the painted parts slide off the geometry.
    const float half = kShipUvHalfExtent;
    for (int y = 0; y < kSkin; ++y)
        for (int x = 0; x < kSkin; ++x) {
            // Texel -> ship coordinates: u across x, v from the nose down.
            float sx = ((x + 0.5f) / kSkin * 2.0f - 1.0f) * half;
            float sz = (1.0f - (y + 0.5f) / kSkin * 2.0f) * half;
            float n = Fbm2(sx * 0.3f, sz * 0.3f, 0, 3, 0.5f, 71);
            // Light grey hull with panel lines every 4 units.
            Rgba c = MakeRgb(0.78f + 0.05f * n, 0.8f + 0.05f * n, 0.85f + 0.05f * n);
            // Lines fall on multiples of 4 in x and 5 in z, 0.15 to either side. Adding 100, a
            // multiple of both, keeps fmod's input positive without moving them.
            float px = std::fabs(std::fmod(sx + 100.0f, 4.0f) - 2.0f), pz = std::fabs(std::fmod(sz + 100.0f, 5.0f) - 2.5f);
            if (px > 1.85f || pz > 2.35f) c = Scale(c, 0.7f);
            // A red racing stripe down the spine and on the wing tips.
            if (std::fabs(sx) < 1.2f && sz < 10.0f) c = MakeRgb(0.85f, 0.15f, 0.1f);
            if (std::fabs(sx) > 14.5f && std::fabs(sx) < 16.0f && sz > -7.0f && sz < 1.0f) c = MakeRgb(0.85f, 0.15f, 0.1f);
            // Cockpit glass.
            float cz = (sz - 8.0f) / 4.5f, cx = sx / 2.2f;
            if (cx * cx + cz * cz < 1.0f) {
                float g = 1.0f - (cx * cx + cz * cz);
                // The comparison counts as 0 or 1 and adds a highlight to the forward part of the
                // glass, beyond z = 9.35.
                c = Lerp(MakeRgb(0.05f, 0.2f, 0.45f), MakeRgb(0.5f, 0.85f, 1.0f), g * 0.6f + 0.2f * (cz > 0.3f));
            }
            // Engine housings, dark with a hot ring.
            for (float ex : {-kShipEngineX, kShipEngineX}) {
                // Scaling z by 0.6 stretches the housing lengthwise, to about 4.2 units either way
                // from a centre 2 units ahead of the tail.
                float d = std::hypot(sx - ex, (sz - kShipTailZ - 2.0f) * 0.6f);
                if (d < 2.5f) c = Lerp(MakeRgb(0.2f, 0.2f, 0.22f), MakeRgb(1.0f, 0.5f, 0.2f), SmoothStep(1.8f, 1.0f, d));
            }
            // Gun barrels at the muzzles.
            for (float gx : {-13.5f, 13.5f})
                if (std::fabs(sx - gx) < 1.4f && sz > -4.0f && sz < 2.5f) c = MakeRgb(0.3f, 0.3f, 0.33f);
            image.At(x, y) = c;
        }
    image.Clamp();
    out.Png("textures/spaceship.png", image, PngChannels::Rgb);
}
