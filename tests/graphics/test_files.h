// test_files.h - fixture files written by the tests themselves: PNG images
// of given pixels, text files, and a scratch folder per test program.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testfiles {

// A fresh folder under the build tree for this test program.
std::string ScratchDir();

// Writes pixels (0xAARRGGBB, top row first) as an 8-bit RGBA (alpha true)
// or RGB PNG.
void WritePng(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<uint32_t>& pixels, bool alpha);
// A PNG of one colour.
void WriteSolidPng(const std::string& path, uint32_t width, uint32_t height, uint32_t argb,
                   bool alpha = false);
void WriteText(const std::string& path, const std::string& text);
std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace testfiles
