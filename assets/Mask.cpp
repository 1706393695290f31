/*
 * Blurs coverage masks and paints them onto an image in one colour or a vertical ramp. Blurred
 * works on a copy and leaves its input alone. Both painters shift mask coordinates by dx, dy and
 * rely on Image to drop pixels that land outside.
 */
#include "assets/Mask.h"

#include <algorithm>

namespace {

// Slides a window of 2r + 1 samples along each row or column, so the cost per pixel does not grow
// with r. The two vectors must differ, since samples already passed are subtracted later.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int r, bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        auto idx = [&](int i) {
            // Repeats the edge sample past both ends, so a flat mask stays flat up to its border.
            i = std::min(n - 1, std::max(0, i));
            return horizontal ? static_cast<size_t>(line) * w + i : static_cast<size_t>(i) * w + line;
        };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += in[idx(i)];
        for (int i = 0; i < n; ++i) {
            out[idx(i)] = sum * scale;
            // Moves the window on by one: with r 2 at i 5, sample 8 enters and sample 3 leaves.
            sum += in[idx(i + r + 1)] - in[idx(i - r)];
        }
    }
}

}  // namespace

Mask Blurred(const Mask& mask, int radius) {
    Mask result = mask;
    if (radius <= 0) return result;
    std::vector<float> tmp(result.v.size());
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(result.v, tmp, mask.width, mask.height, radius, true);
        BoxPass(tmp, result.v, mask.width, mask.height, radius, false);
    }
    return result;
}

void Composite(Image& image, const Mask& mask, const Rgba& color, Layer layer, int dx, int dy) {
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float c = mask.At(x, y);
            if (c <= 0.0f) continue;
            // Image::Add ignores the colour's alpha, so it is multiplied in here; Blend applies it
            // itself.
            if (layer == Layer::Add)
                image.Add(x + dx, y + dy, color, c * color.a);
            else
                image.Blend(x + dx, y + dy, color, c);
        }
    }
}

void CompositeGradient(Image& image, const Mask& mask, const Rgba& top, const Rgba& bottom, int y0, int y1,
                       Layer layer, int dx, int dy) {
    for (int y = 0; y < mask.height; ++y) {
        // An empty range takes the top colour throughout. With y0 10 and y1 20, row 15 gets t 0.5.
        float t = y1 > y0 ? Clamp01(static_cast<float>(y - y0) / static_cast<float>(y1 - y0)) : 0.0f;
        Rgba color = Lerp(top, bottom, t);
        for (int x = 0; x < mask.width; ++x) {
            float c = mask.At(x, y);
            if (c <= 0.0f) continue;
            if (layer == Layer::Add)
                image.Add(x + dx, y + dy, color, c * color.a);
            else
                image.Blend(x + dx, y + dy, color, c);
        }
    }
}
