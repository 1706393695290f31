// test_png.h - writes 0xAARRGGBB pixels (top row first) as an 8-bit PNG: the
// textures and glyph atlases tests make, and the screenshots they keep.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RGBA when alpha is true, else RGB. False when the file cannot be written
// or there are fewer than width x height pixels.
bool WritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
              bool alpha = true);
