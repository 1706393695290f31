// Wav.h - 16-bit PCM RIFF WAVE files.

#pragma once

#include <vector>

constexpr int kSampleRate = 44100;

// Samples in -1..1 (clipped), interleaved when channels is 2.
std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int channels);
