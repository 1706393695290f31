/*
 * Computes repeatable noise: gradient noise in two and three dimensions, sums of its octaves, and
 * the distance to the closest scattered point in the surrounding cells. All of it rests on Hash,
 * which turns lattice coordinates and a seed into bits, so equal arguments give equal results in
 * any call order. The 2D functions tile when period is positive, because lattice coordinates are
 * wrapped before hashing; zero or less turns tiling off. Octave sums are divided by their total
 * weight, so more octaves do not widen the range.
 */
#include "assets/Noise.h"

#include <cmath>

namespace {

// Unsigned arithmetic wraps by definition, so large products and negative coordinates are well
// defined. The closing shifts and multiplications carry high bits into the low ones, which Grad2
// uses to pick a direction.
uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x165667B1u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The slope and curvature are zero at 0 and 1, so neighbouring cells join without a visible
// crease; the middle stays put, as Fade(0.5) is 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

int Wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder takes the sign of v: -1 with period 8 gives m -1, which becomes 7.
    int m = v % period;
    return m < 0 ? m + period : m;
}

struct Directions {
    // 64 directions on the unit circle: few directions show the lattice.
    float d[64][2];
    Directions() {
        for (int i = 0; i < 64; ++i) {
            // The half step keeps the directions off the axes: the first lies at about 2.8
            // degrees.
            double a = (i + 0.5) * 6.283185307179586 / 64.0;
            d[i][0] = static_cast<float>(std::cos(a));
            d[i][1] = static_cast<float>(std::sin(a));
        }
    }
};

float Grad2(uint32_t h, float dx, float dy) {
    // Filled on the first call and shared by later ones.
    static const Directions dirs;
    const float* d = dirs.d[h & 63];
    return d[0] * dx + d[1] * dy;
}

float Grad3(uint32_t h, float dx, float dy, float dz) {
    // The twelve cube-edge directions.
    switch (h % 12) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx + dz;
        case 5: return -dx + dz;
        case 6: return dx - dz;
        case 7: return -dx - dz;
        case 8: return dy + dz;
        case 9: return -dy + dz;
        case 10: return dy - dz;
        default: return -dy - dz;
    }
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float Noise2(float x, float y, int period, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float dx = x - fx, dy = y - fy;
    // Only the hashed corners wrap; dx and dy keep the true offset. With period 4, x 3.25 lies
    // between corners 3 and 0, so the right edge meets the left.
    int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
    int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    // Each gradient is multiplied by the offset from its own corner, so the noise is zero at every
    // lattice point.
    float n00 = Grad2(Hash(x0, y0, 0, seed), dx, dy);
    float n10 = Grad2(Hash(x1, y0, 0, seed), dx - 1, dy);
    float n01 = Grad2(Hash(x0, y1, 0, seed), dx, dy - 1);
    float n11 = Grad2(Hash(x1, y1, 0, seed), dx - 1, dy - 1);
    float u = Fade(dx), v = Fade(dy);
    // With unit gradients the blend stays within about 0.707, so the factor stretches it to
    // roughly -1..1.
    return 1.4142f * Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
}

float Fbm2(float x, float y, int period, int octaves, float gain, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // A new seed per octave keeps the layers from repeating one pattern at different sizes.
        sum += weight * Noise2(x, y, period, seed + 101u * i);
        total += weight;
        weight *= gain;
        if (period > 0) {
            x *= 2;
            y *= 2;
            // Doubles along with the coordinates, so every octave repeats over the same input
            // span: period 4 at x 4 becomes period 8 at x 8.
            period *= 2;
        } else {
            // Turning each octave hides the lattice's axes; tiling noise
            // cannot turn, so it keeps them.
            float nx = 1.6f * x - 1.2f * y, ny = 1.2f * x + 1.6f * y;
            // The step turns by about 37 degrees and doubles the frequency, since 1.6 squared plus
            // 1.2 squared is 4. The shift stops the octaves' zero points from meeting at the
            // origin.
            x = nx + 17.3f;
            y = ny + 5.1f;
        }
    }
    // Needs at least one octave, or total is zero.
    return sum / total;
}

float Turbulence2(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // The absolute value folds the noise where it crosses zero, which leaves sharp creases and
        // no negative results.
        sum += weight * std::fabs(Noise2(x, y, period, seed + 977u * i));
        total += weight;
        weight *= 0.5f;
        x *= 2;
        y *= 2;
        if (period > 0) period *= 2;
    }
    return sum / total;
}

float Noise3(float x, float y, float z, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float dx = x - fx, dy = y - fy, dz = z - fz;
    float n[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                n[k][j][i] = Grad3(Hash(ix + i, iy + j, iz + k, seed), dx - i, dy - j, dz - k);
    float u = Fade(dx), v = Fade(dy), w = Fade(dz);
    // n is indexed z, y, x: a blends the four corners at the lower z, b those at the upper.
    float a = Mix(Mix(n[0][0][0], n[0][0][1], u), Mix(n[0][1][0], n[0][1][1], u), v);
    float b = Mix(Mix(n[1][0][0], n[1][0][1], u), Mix(n[1][1][0], n[1][1][1], u), v);
    return Mix(a, b, w);
}

float Fbm3(float x, float y, float z, int octaves, float gain, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * Noise3(x, y, z, seed + 131u * i);
        total += weight;
        weight *= gain;
        x *= 2;
        y *= 2;
        z *= 2;
    }
    return sum / total;
}

float Cellular2(float x, float y, int period, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // Larger than any distance to the point in the sample's own cell, which is below 1.42, so best
    // is always replaced.
    float best = 10.0f;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            // The hash uses the wrapped cell but the position below does not, so points across a
            // tile edge are measured from the near side. The 7 separates these hashes from Noise2,
            // which passes 0.
            uint32_t h = Hash(Wrap(ix + i, period), Wrap(iy + j, period), 7, seed);
            // The low 16 bits place the point in x and the high 16 in y: 0x8000 gives 0.5,
            // mid-cell.
            float px = static_cast<float>(ix + i) + static_cast<float>(h & 0xFFFF) / 65536.0f;
            float py = static_cast<float>(iy + j) + static_cast<float>(h >> 16) / 65536.0f;
            float d = std::hypot(px - x, py - y);
            if (d < best) best = d;
        }
    }
    return best;
}
