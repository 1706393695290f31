// test_files.h - fixture files written by the tests themselves: one-colour
// PNG images, text files, and a scratch folder per test program (PNGs of
// given pixels: tests/support/test_png.h).

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testfiles {

// A fresh folder under the build tree for this test program.
std::string ScratchDir();

// A PNG of one colour; throws when it cannot be written.
void WriteSolidPng(const std::string& path, uint32_t width, uint32_t height, uint32_t argb,
                   bool alpha = false);
// A JPEG of one colour (0xRRGGBB), baseline or progressive, at quality 100.
std::vector<unsigned char> SolidJpeg(uint32_t width, uint32_t height, uint32_t rgb, bool progressive = false);
void WriteText(const std::string& path, const std::string& text);
std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace testfiles
