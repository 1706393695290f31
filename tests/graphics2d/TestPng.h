// TestPng.h - writes 0xAARRGGBB pixels (top row first) as an RGBA PNG: the
// glyph atlases and textures the tests make, and the screenshots they keep.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be written.
bool WriteTestPng(const std::string& path, const std::vector<uint32_t>& pixels, unsigned width,
                  unsigned height);
