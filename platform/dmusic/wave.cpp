// wave.cpp - RIFF WAVE PCM files to clips at the output rate. Every size in
// the file is checked against the bytes there before memory is taken.

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/dmusic/clip.h"
#include "platform/dmusic/dmusic.h"
#include "platform/win32/regular_file.h"

//==============================================================================
// Constants
//==============================================================================
namespace {

// Reads a whole wave file into memory and converts it to 16-bit stereo at the output rate.
// LoadWaveFile fetches the bytes and maps read errors to loader codes; DecodeWave then walks the
// RIFF chunks, checks the format, and resamples into the clip. Chunk sizes are compared with the
// bytes left before their contents are read, and the output length is limited before the clip is
// allocated.
constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 192000;
// Ten minutes of output: the longest clip (about 100 MB) the loader takes.
constexpr size_t kMaxFrames = static_cast<size_t>(platform::dmusic::kOutputRate) * 600;
// A file beyond this is not read at all.
constexpr size_t kMaxFileSize = size_t(256) * 1024 * 1024;

// Little-endian: 44 AC 00 00 gives 0xAC44, or 44100. The top byte is widened to unsigned first, as
// shifting it as an int could run into the sign bit.
uint32_t readU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint16_t blockAlign = 0;
};

// One sample of a frame as 16 bit.
int sampleAt(const uint8_t* frame, const Format& f, int channel) {
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (f.bits == 8) return (frame[channel] - 128) * 256;
    return static_cast<int16_t>(readU16(frame + channel * 2));
}

}  // namespace

namespace platform::dmusic {

HRESULT DecodeWave(const uint8_t* bytes, size_t size, Clip& clip) {
    if (size < 12 || !tagIs(bytes, "RIFF") || !tagIs(bytes + 8, "WAVE"))
        return DMUS_E_LOADER_FORMATNOTSUPPORTED;
    // The stored size leaves out the first 8 bytes. The sum is 64-bit so that a size near 4 GB
    // cannot wrap and pass the check; bytes after riffEnd are ignored.
    uint64_t riffEnd = uint64_t{readU32(bytes + 4)} + 8;
    if (riffEnd > size) return E_FAIL;

    Format format;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint64_t pos = 12;
    while (pos < riffEnd) {
        if (riffEnd - pos < 8) return E_FAIL;
        const uint8_t* chunk = bytes + pos;
        uint32_t chunkSize = readU32(chunk + 4);
        // The check above guarantees at least 8 bytes left, so this subtraction cannot wrap.
        if (chunkSize > riffEnd - pos - 8) return E_FAIL;
        if (tagIs(chunk, "fmt ")) {
            // The fields read below take up 16 bytes; a longer chunk is accepted and its extra
            // bytes skipped.
            if (chunkSize < 16) return DMUS_E_LOADER_FORMATNOTSUPPORTED;
            if (readU16(chunk + 8) != kFormatPcm) return DMUS_E_LOADER_FORMATNOTSUPPORTED;
            format.channels = readU16(chunk + 10);
            format.rate = readU32(chunk + 12);
            format.blockAlign = readU16(chunk + 20);
            format.bits = readU16(chunk + 22);
            haveFormat = true;
        } else if (tagIs(chunk, "data") && !data) {
            // The first data chunk wins. It is only remembered here, so the format chunk may also
            // come after it.
            data = chunk + 8;
            dataSize = chunkSize;
        }
        // A chunk of 5 bytes advances 8 + 5 + 1 = 14. If the last chunk's pad byte is absent, pos
        // ends one past riffEnd and the loop still stops.
        pos += 8 + uint64_t{chunkSize} + (chunkSize & 1);  // chunks are word-aligned
    }
    if (!haveFormat) return DMUS_E_LOADER_FORMATNOTSUPPORTED;
    // The blockAlign match also makes it nonzero, which the division below needs, and equal to the
    // layout sampleAt assumes.
    if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) ||
        format.rate < kMinRate || format.rate > kMaxRate ||
        format.blockAlign != format.channels * format.bits / 8)
        return DMUS_E_LOADER_FORMATNOTSUPPORTED;
    if (!data) return E_FAIL;

    // A partial frame at the end is dropped.
    size_t frames = dataSize / format.blockAlign;
    // Source frames per output frame: a file at half the output rate has step 0.5, so 100 frames
    // become 200.
    double step = static_cast<double>(format.rate) / kOutputRate;
    size_t outFrames = frames == 0 ? 0 : static_cast<size_t>(std::ceil(frames / step));
    if (outFrames > kMaxFrames) return E_OUTOFMEMORY;

    // Empty data is no error: it yields an empty clip, which Mixer::Play ignores.
    clip.samples.assign(outFrames * kOutputChannels, 0);
    int last = format.channels - 1;  // mono plays on both sides
    for (size_t i = 0; i < outFrames; ++i) {
        // Linear interpolation between the two nearest source frames.
        double source = i * step;
        size_t i0 = static_cast<size_t>(source);
        // With step 0.5, output frame 3 lies at 1.5 and blends source frames 1 and 2 equally. Past
        // the last source frame i1 equals i0, so that frame is held instead of reading beyond the
        // data.
        if (i0 >= frames) i0 = frames - 1;
        size_t i1 = i0 + 1 < frames ? i0 + 1 : i0;
        double t = source - static_cast<double>(i0);
        const uint8_t* f0 = data + i0 * format.blockAlign;
        const uint8_t* f1 = data + i1 * format.blockAlign;
        for (int c = 0; c < kOutputChannels; ++c) {
            int channel = c < last ? c : last;
            double v = sampleAt(f0, format, channel) * (1.0 - t) +
                       sampleAt(f1, format, channel) * t;
            clip.samples[i * kOutputChannels + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    return S_OK;
}

HRESULT LoadWaveFile(const std::string& path, Clip& clip) {
    std::vector<uint8_t> bytes;
    int error = platform::ReadRegularFile(path, kMaxFileSize, bytes);
    // An oversized file reports the same code as a clip over kMaxFrames; other read errors count
    // as a failed open.
    if (error == EFBIG) return E_OUTOFMEMORY;
    if (error) return DMUS_E_LOADER_FAILEDOPEN;
    return DecodeWave(bytes.data(), bytes.size(), clip);
}

}  // namespace platform::dmusic
