// Noise.h - seeded gradient noise for the procedural pictures and rocks.
//
// The 2D noise tiles with a whole-number period, so textures that the game
// repeats (detail, reflection, asteroid skins) show no seams.

#pragma once

#include <cstdint>

// Gradient noise in about -1..1; repeats every `period` units in x and y
// (period 0: no repetition).
float Noise2(float x, float y, int period, uint32_t seed);
// Sum of `octaves` layers, each twice the frequency and `gain` the weight of
// the one before; normalised to about -1..1.
float Fbm2(float x, float y, int period, int octaves, float gain, uint32_t seed);
// |noise| summed: ridged, vein-like structure in 0..1.
float Turbulence2(float x, float y, int period, int octaves, uint32_t seed);

// 3D gradient noise in about -1..1 (used on the unit sphere for the rocks).
float Noise3(float x, float y, float z, uint32_t seed);
float Fbm3(float x, float y, float z, int octaves, float gain, uint32_t seed);

// Distance to the nearest of a jittered grid of feature points (cellular
// noise), in cell units, tiling with `period` cells.
float Cellular2(float x, float y, int period, uint32_t seed);
