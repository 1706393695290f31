/*
 * Turns a floating-point picture into an 8-bit PNG, one row at a time through a single reused
 * buffer. Failures leave as exceptions, although libpng itself reports errors with longjmp, so the
 * order of set-up matters: the file and the row buffer exist before the jump point is set.
 */
#include "assets/PngWriter.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <png.h>

namespace {

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and so 128, and 1.7 becomes 255 instead
// of wrapping.
unsigned char ToByte(float v) {
    return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f));
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void WritePng(const std::string& path, const Image& image, PngChannels channels) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot create " + path);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("libpng: out of memory writing " + path);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng: out of memory writing " + path);
    }

    // volatile: it must survive libpng's longjmp on an error.
    volatile const int comps = channels == PngChannels::Rgba ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(image.Width()) * comps);

    // With no error handler given above, a libpng error jumps back here. The throw then unwinds
    // normally, so the row buffer and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.Width(), image.Height(), 8,
                 comps == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgba& p = image.At(x, y);
            unsigned char* out = &row[static_cast<size_t>(x) * comps];
            out[0] = ToByte(p.r);
            out[1] = ToByte(p.g);
            out[2] = ToByte(p.b);
            if (comps == 4) out[3] = ToByte(p.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The closer ignores the result of fclose, so buffered data is pushed out here, where a full
    // disk can still be reported.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}
