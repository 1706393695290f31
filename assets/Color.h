// Color.h - a straight (not premultiplied) colour with components in 0..1.

#pragma once

#include <algorithm>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba MakeRgb(float r, float g, float b) { return Rgba{r, g, b, 1.0f}; }

// t is not clamped, so values outside 0..1 extrapolate; alpha is blended like the other
// components.
inline Rgba Lerp(const Rgba& x, const Rgba& y, float t) {
    return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
}

inline Rgba Scale(const Rgba& c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a}; }

inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// e0 and e1 must differ, since their difference is the divisor.
inline float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// A colour ramp through evenly spaced stops, t in 0..1.
template <size_t N>
Rgba Ramp(const Rgba (&stops)[N], float t) {
    t = Clamp01(t) * static_cast<float>(N - 1);
    // Stopping at N - 2 keeps stops[i + 1] in range: with 4 stops, t = 1 becomes 3, i is 2, and
    // the blend lands fully on the last stop. N must be at least 2.
    size_t i = std::min(static_cast<size_t>(t), N - 2);
    return Lerp(stops[i], stops[i + 1], t - static_cast<float>(i));
}
