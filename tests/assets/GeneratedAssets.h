// GeneratedAssets.h - runs the content generator once into a fresh folder
// for the whole test program, and reads back what it wrote: PNGs through
// libpng, WAV headers, and the generator's text X files.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder of this program's generator run (made on first use).
const std::string& GeneratedDir();
// Runs the generator into dir; returns its exit status.
int RunGenerator(const std::string& dir);

std::vector<unsigned char> ReadBytes(const std::string& path);
// Every file under dir, as paths relative to it, sorted.
std::vector<std::string> ListFiles(const std::string& dir);

struct DecodedPng {
    bool ok = false;
    int width = 0, height = 0;
    int channels = 0;                 // 3 (RGB) or 4 (RGBA), as stored
    std::vector<unsigned char> rgba;  // always 4 bytes a pixel
    unsigned char At(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + c]; }
};
DecodedPng DecodePng(const std::string& path);

struct Wav {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
    double Seconds() const { return ok ? samples.size() / static_cast<double>(channels * rate) : 0; }
};
Wav ParseWav(const std::string& path);

struct XVec {
    float x, y, z;
};
struct XMesh {
    bool ok = false;
    std::vector<XVec> positions;
    std::vector<XVec> normals;
    std::vector<std::vector<unsigned>> faces;
    std::vector<std::pair<float, float>> uvs;
    int materials = 0;
    std::vector<unsigned> faceMaterials;
};
// Reads the generator's own layout of a text X file.
XMesh ParseXFile(const std::string& path);

// The file names the game loads.
const std::vector<std::string>& FixedTextures();
const std::vector<std::string>& FixedMeshes();
const std::vector<std::string>& FixedSounds();
