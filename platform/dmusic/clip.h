// clip.h - decoded sound: 16-bit stereo frames at the output rate. Private
// to platform/dmusic and its benchmark; no SDL here.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32.h"

namespace platform::dmusic {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

struct Clip {
    std::vector<int16_t> samples;  // interleaved left, right
    size_t Frames() const { return samples.size() / kOutputChannels; }
};

// A wave file's bytes to a clip. DMUS_E_LOADER_FORMATNOTSUPPORTED when it is
// no RIFF WAVE or not 8/16-bit PCM with one or two channels; E_FAIL when a
// size inside runs past the end (a file cut short); E_OUTOFMEMORY when the
// sound would be longer than the longest clip taken.
HRESULT DecodeWave(const uint8_t* bytes, size_t size, Clip& clip);

// Reads and decodes a file: DMUS_E_LOADER_FAILEDOPEN when it cannot be read.
HRESULT LoadWaveFile(const std::string& path, Clip& clip);

}  // namespace platform::dmusic
