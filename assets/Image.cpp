/*
 * Paints into and reads from a float picture: adding light, "over" blending, clamping and wrapped
 * sampling. Add and Blend skip pixels outside the picture, so shapes may hang over an edge. Add
 * leaves alpha alone and lets sums pass 1 until Clamp cuts them.
 */
#include "assets/Image.h"

#include <cmath>

Image::Image(int width, int height, Rgba fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

void Image::Add(int x, int y, const Rgba& c, float coverage) {
    if (!Inside(x, y)) return;
    Rgba& p = At(x, y);
    p.r += c.r * coverage;
    p.g += c.g * coverage;
    p.b += c.b * coverage;
}

void Image::Blend(int x, int y, const Rgba& c, float coverage) {
    if (!Inside(x, y)) return;
    float k = Clamp01(c.a * coverage);
    Rgba& p = At(x, y);
    float outA = k + p.a * (1.0f - k);
    if (outA <= 0.0f) {
        p = Rgba{0, 0, 0, 0};
        return;
    }
    // Colours are stored without alpha multiplied in, so the weighted sum is divided by the new
    // alpha.
    p.r = (c.r * k + p.r * p.a * (1.0f - k)) / outA;
    p.g = (c.g * k + p.g * p.a * (1.0f - k)) / outA;
    p.b = (c.b * k + p.b * p.a * (1.0f - k)) / outA;
    p.a = outA;
}

void Image::Clamp() {
    for (Rgba& p : pixels) {
        p.r = Clamp01(p.r);
        p.g = Clamp01(p.g);
        p.b = Clamp01(p.b);
        p.a = Clamp01(p.a);
    }
}

Rgba Image::SampleWrapped(float x, float y) const {
    float fx = std::floor(x), fy = std::floor(y);
    float tx = x - fx, ty = y - fy;
    // C++ % keeps the sign of v, hence the extra + n: v -1 with n 256 gives 255.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    int x0 = wrap(static_cast<int>(fx), width), x1 = wrap(x0 + 1, width);
    int y0 = wrap(static_cast<int>(fy), height), y1 = wrap(y0 + 1, height);
    Rgba top = Lerp(At(x0, y0), At(x1, y0), tx);
    Rgba bottom = Lerp(At(x0, y1), At(x1, y1), tx);
    return Lerp(top, bottom, ty);
}
