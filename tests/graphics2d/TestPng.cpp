// TestPng.cpp - a minimal libpng writer.

#include "tests/graphics2d/TestPng.h"

#include <png.h>

#include <cstdio>

bool WriteTestPng(const std::string& path, const std::vector<uint32_t>& pixels, unsigned width,
                  unsigned height) {
    // The product is formed in size_t, so a large width and height do not overflow 32 bits.
    // Surplus pixels are accepted and ignored.
    if (pixels.size() < size_t(width) * height) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp is reached only when both structures exist. A later libpng error jumps back to this
    // point with a nonzero result, and the same branch then frees the structures and closes the
    // file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y) * width + x];
            // Reorders 0xAARRGGBB into the R, G, B, A bytes of a PNG row; each cast keeps the low
            // eight bits. 0x80FF4020 becomes FF 40 20 80.
            row[x * 4 + 0] = png_byte(p >> 16);
            row[x * 4 + 1] = png_byte(p >> 8);
            row[x * 4 + 2] = png_byte(p);
            row[x * 4 + 3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}
