// Image.h - a float RGBA picture that the texture makers paint into before
// it is written as PNG.

#pragma once

#include <vector>

#include "assets/Color.h"

class Image {
public:
    Image(int width, int height, Rgba fill = Rgba{0, 0, 0, 1});

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Adds colour x coverage to the RGB (light on a black sky).
    void Add(int x, int y, const Rgba& c, float coverage);
    // Paints c over the pixel with c.a x coverage ("over" blending).
    void Blend(int x, int y, const Rgba& c, float coverage);
    // Clamps every component into 0..1.
    void Clamp();
    // Bilinear sample with wrap-around, coordinates in pixels.
    Rgba SampleWrapped(float x, float y) const;

private:
    int width;
    int height;
    std::vector<Rgba> pixels;
};
