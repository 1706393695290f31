// SpaceScene.h - the painted deep-space look shared by the level
// backgrounds, the picture screens and the launcher's picture: a dark sky,
// coloured nebulae, stars and, where wanted, a planet.

#pragma once

#include <cstdint>

#include "assets/Image.h"

struct SkyStyle {
    uint32_t seed = 1;
    Rgba deep = MakeRgb(0.01f, 0.01f, 0.03f);  // the darkest sky
    Rgba nebulaA = MakeRgb(0.3f, 0.1f, 0.5f);  // the nebula's main colour
    Rgba nebulaB = MakeRgb(0.1f, 0.4f, 0.6f);  // its second colour
    float nebula = 0.6f;                       // nebula brightness
    float nebulaScale = 3.0f;                  // nebula features per picture width
    float stars = 1.0f;                        // star density
};

struct PlanetStyle {
    float cx = 0, cy = 0, radius = 0;  // pixels
    Rgba dark = MakeRgb(0.1f, 0.2f, 0.4f);
    Rgba light = MakeRgb(0.5f, 0.7f, 0.9f);
    Rgba atmosphere = MakeRgb(0.4f, 0.6f, 1.0f);
    float bands = 6.0f;  // cloud bands across the disc
    uint32_t seed = 7;
    bool ring = false;
};

void PaintSky(Image& image, const SkyStyle& style);
// Lit from the upper left, where the game's sun sits.
void PaintPlanet(Image& image, const PlanetStyle& style);
// A dim, rough rock silhouette lit from the upper left (decoration for the
// picture screens).
void PaintRock(Image& image, float cx, float cy, float radius, uint32_t seed, const Rgba& tint);
// Darkens the picture towards its edges.
void Vignette(Image& image, float strength);
