// test_files.cpp - fixture writers for the graphics tests.

#include "tests/graphics/test_files.h"

#include "tests/support/test_png.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testfiles {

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
