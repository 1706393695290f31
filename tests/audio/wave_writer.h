// wave_writer.h - writes the small wave files the audio tests load, and
// reads back what SDL's disk driver wrote.

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace audiotest {

// Builds PCM wave files in memory, saves them, and reads captured output back as stereo frames.
// WaveBytes encodes the samples first, because the header must state their size, then assembles
// the file with the put helpers, which push the low byte first on any host. ReadFrames goes the
// other way without parsing a header: it copies raw bytes into Frame, so its input must be
// headerless 16-bit stereo in the host's byte order.
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters, so the tag must have at least that many; the terminator is left
// out.
inline void putTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A PCM wave: samples interleaved by channel, 8-bit ones stored unsigned.
inline std::vector<uint8_t> WaveBytes(int rate, int channels, int bits,
                                      const std::vector<int>& samples) {
    std::vector<uint8_t> data;
    for (int s : samples) {
        if (bits == 8)
            data.push_back(static_cast<uint8_t>(s));
        else
            put16(data, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    // The RIFF size counts what follows this field: the WAVE tag, the fmt header and body, the
    // data header and the samples. With 17640 sample bytes it is 17676.
    put32(b, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(b, static_cast<uint16_t>(channels * bits / 8));
    put16(b, static_cast<uint16_t>(bits));
    putTag(b, "data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A 16-bit stereo clip at 44,100 Hz holding one level on both sides.
inline std::vector<uint8_t> LevelWave(int level, int frames) {
    return WaveBytes(44100, 2, 16, std::vector<int>(static_cast<size_t>(frames) * 2, level));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct Frame {
    int16_t left;
    int16_t right;
};

inline std::vector<Frame> ReadFrames(const std::string& path) {
    std::vector<Frame> frames;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that can't be opened gives an empty result, the same as a capture without a whole
    // frame. An incomplete frame at the end is dropped.
    if (!f) return frames;
    Frame frame;
    while (std::fread(&frame, sizeof frame, 1, f) == 1) frames.push_back(frame);
    std::fclose(f);
    return frames;
}

}  // namespace audiotest
