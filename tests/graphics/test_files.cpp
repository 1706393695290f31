// test_files.cpp - fixture writers for the graphics tests.

#include "tests/graphics/test_files.h"

#include "tests/support/test_png.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace testfiles {

// These helpers build the files that the graphics tests load, so that no image or mesh has to be
// kept with the sources. ScratchDir makes its folder on the first call and returns the same path
// afterwards; the process id in the name keeps programs running side by side apart. SolidJpeg
// returns bytes in memory, while the writers take a full path and replace what was there.
std::string ScratchDir() {
    static std::string dir;
    if (dir.empty()) {
        dir = std::string(SCRATCH_ROOT) + "/scratch-" + std::to_string(getpid());
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error) throw std::runtime_error("cannot make " + dir);
    }
    return dir;
}

void WriteSolidPng(const std::string& path, uint32_t width, uint32_t height, uint32_t argb,
                   bool alpha) {
    if (!WritePng(path, width, height, std::vector<uint32_t>(size_t(width) * height, argb), alpha))
        throw std::runtime_error("cannot write " + path);
}

std::vector<unsigned char> SolidJpeg(uint32_t width, uint32_t height, uint32_t rgb, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progressive
    // mode then adjust the defaults and would be lost if set before them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    // Every row is the same, so one is filled and handed over again until the image is complete.
    for (uint32_t x = 0; x < width; ++x)
        row[x * 3] = (rgb >> 16) & 0xFF, row[x * 3 + 1] = (rgb >> 8) & 0xFF, row[x * 3 + 2] = rgb & 0xFF;
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    // The library allocated this buffer with malloc and leaves it to the caller; destroying the
    // compressor does not free it.
    std::free(buffer);
    return bytes;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testfiles
