// mixer_bench.cpp - the performance's mixer with 32 instances playing at
// once, half of them on a 3D path: CPU time per second of audio. A second of
// audio is 44,100 frames mixed in device periods of 1024 frames; the
// reported time over 1 s is the share of one core the mixer takes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/mixer.h"

namespace {

using platform::dmusic::Clip;
using platform::dmusic::kOutputRate;
using platform::dmusic::Mixer;
using platform::dmusic::Placement;

constexpr int kClips = 32;
constexpr int kPeriod = 1024;

std::shared_ptr<const Clip> tone(int index) {
    auto clip = std::make_shared<Clip>();
    int frames = kOutputRate / 2 + index * 997;  // lengths differ, so loops wrap at different places
    clip->samples.resize(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(2000 * std::sin(i * 0.01 * (index + 1)));
        clip->samples[2 * i] = v;
        clip->samples[2 * i + 1] = v;
    }
    return clip;
}

void BM_MixOneSecond32Clips(benchmark::State& state) {
    Mixer mixer;
    auto placement = std::make_shared<Placement>();
    placement->x = 2.0f;
    placement->z = 1.0f;
    for (int i = 0; i < kClips; ++i)
        mixer.Play(tone(i), static_cast<uint64_t>(i + 1), DMUS_SEG_REPEAT_INFINITE,
                   i % 2 ? placement : nullptr);
    std::vector<int16_t> out(kPeriod * 2);
    for (auto _ : state) {
        for (int mixed = 0; mixed < kOutputRate; mixed += kPeriod) {
            mixer.Mix(out.data(), kPeriod);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetLabel("per second of audio");
}
BENCHMARK(BM_MixOneSecond32Clips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
