// Mask.h - a single-channel coverage picture (0..1): text, shapes and their
// blurred glows are drawn into masks and then laid onto an Image in colour.

#pragma once

#include <vector>

#include "assets/Image.h"

struct Mask {
    Mask(int width, int height) : width(width), height(height), v(static_cast<size_t>(width) * height, 0.0f) {}
    float& At(int x, int y) { return v[static_cast<size_t>(y) * width + x]; }
    float At(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Keeps the larger coverage, so overlapping shapes do not darken.
    void Max(int x, int y, float c) {
        if (Inside(x, y) && c > At(x, y)) At(x, y) = c;
    }

    int width;
    int height;
    std::vector<float> v;
};

// Three box blurs of the given radius: close to a Gaussian.
Mask Blurred(const Mask& mask, int radius);

enum class Layer { Add, Over };
// Lays colour onto the image with the mask's coverage (offset by dx, dy).
void Composite(Image& image, const Mask& mask, const Rgba& color, Layer layer, int dx = 0, int dy = 0);
// As Composite, with a vertical colour ramp from top to bottom of the
// mask's rows [y0, y1) (mask coordinates).
void CompositeGradient(Image& image, const Mask& mask, const Rgba& top, const Rgba& bottom, int y0, int y1,
                       Layer layer, int dx = 0, int dy = 0);
