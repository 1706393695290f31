// PngWriter.h - writes an Image as an 8-bit PNG through libpng.

#pragma once

#include <string>

#include "assets/Image.h"

enum class PngChannels { Rgb, Rgba };

// Throws std::runtime_error naming the file when it cannot be written.
// The file carries no time stamp, so equal pictures give equal bytes.
void WritePng(const std::string& path, const Image& image, PngChannels channels);
