// test_files.cpp - fixture writers for the graphics tests.

#include "tests/graphics/test_files.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testfiles {

std::string ScratchDir() {
    static std::string dir;
    if (dir.empty()) {
        dir = std::string(SCRATCH_ROOT) + "/scratch-" + std::to_string(getpid());
        std::string command = "mkdir -p '" + dir + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make " + dir);
    }
    return dir;
}

void WritePng(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<uint32_t>& pixels, bool alpha) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(width * 4);
    for (uint32_t y = 0; y < height; ++y) {
        size_t n = 0;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = pixels[y * width + x];
            row[n++] = (p >> 16) & 0xFF;
            row[n++] = (p >> 8) & 0xFF;
            row[n++] = p & 0xFF;
            if (alpha) row[n++] = p >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void WriteSolidPng(const std::string& path, uint32_t width, uint32_t height, uint32_t argb,
                   bool alpha) {
    WritePng(path, width, height, std::vector<uint32_t>(size_t(width) * height, argb), alpha);
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testfiles
