// test_png.cpp - the PNG writer behind every test fixture and screenshot.

#include "tests/support/test_png.h"

#include <png.h>

#include <cstdio>

// Checks the pixel count, then lets libpng write the header and one converted row at a time, so
// only a single row is buffered. Pixels are taken apart by shifts, which makes the byte order
// independent of the machine.
bool WritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
              bool alpha) {
    if (pixels.size() < size_t(width) * height) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error jumps back to this setjmp with a nonzero result and so lands in the cleanup.
    // The null checks come first because png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 4);
    for (uint32_t y = 0; y < height; ++y) {
        size_t n = 0;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y) * width + x];
            row[n++] = png_byte(p >> 16);
            row[n++] = png_byte(p >> 8);
            row[n++] = png_byte(p);
            if (alpha) row[n++] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write failure still yields false.
    return std::fclose(file) == 0;
}
