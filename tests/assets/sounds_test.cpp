// The clips as the audio layer reads them: 16-bit PCM WAV, audible, without
// clicks at their ends, and looping seamlessly where the game loops them.

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/assets/GeneratedAssets.h"

namespace {

// Reads generated WAV clips by bare name and measures their decoded samples. Each test loads
// through one helper and stops at a clip that failed to parse, so the measurements run on parsed
// samples. Two more helpers reduce a clip to its peak and to its largest step within a channel,
// which the loudness and loop checks compare with limits.
Wav Clip(const std::string& name) { return ParseWav(GeneratedDir() + "/audio/" + name + ".wav"); }

// Samples are widened to int first, so -32768 counts as 32768 and fails the full-scale limit just
// as 32767 does.
int Peak(const Wav& wav) {
    int peak = 0;
    for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The largest step between neighbouring samples of one channel.
int LargestStep(const Wav& wav) {
    int step = 0;
    // Channels are interleaved, so the sample one step earlier in the same channel lies
    // wav.channels places back.
    for (size_t i = wav.channels; i < wav.samples.size(); ++i)
        step = std::max(step, std::abs(wav.samples[i] - wav.samples[i - wav.channels]));
    return step;
}

}  // namespace

TEST(Sounds, EveryClipIsAudible16BitPcm) {
    for (const std::string& name : FixedSounds()) {
        Wav wav = Clip(name);
        ASSERT_TRUE(wav.ok) << name;
        EXPECT_EQ(wav.format, 1) << name;
        EXPECT_EQ(wav.bits, 16) << name;
        EXPECT_EQ(wav.rate, 44100) << name;
        EXPECT_GT(wav.Seconds(), 0.1) << name;
        EXPECT_GT(Peak(wav), 8000) << name;
        EXPECT_LT(Peak(wav), 32767) << name << " clips";
    }
}

TEST(Sounds, OneShotClipsStartAndEndInSilence) {
    for (const char* name : {"sfx_laser_01", "sfx_explosion_01", "sfx_collision_01", "sfx_shield_start",
                             "sfx_shockwave", "sfx_spread", "sfx_powerup", "sfx_ammoup", "sfx_extra_life"}) {
        Wav wav = Clip(name);
        ASSERT_TRUE(wav.ok) << name;
        EXPECT_LT(std::abs(wav.samples.front()), 200) << name;
        EXPECT_LT(std::abs(wav.samples.back()), 200) << name;
    }
}

TEST(Sounds, LoopedClipsRunFromTheirLastSampleIntoTheirFirstWithoutAJump) {
    for (const char* name : {"sfx_shield", "sfx_thrust", "sfx_flamethrower", "music_intro"}) {
        Wav wav = Clip(name);
        ASSERT_TRUE(wav.ok) << name;
        const size_t n = wav.samples.size();
        for (int c = 0; c < wav.channels; ++c) {
            int seam = std::abs(wav.samples[c] - wav.samples[n - wav.channels + c]);
            // The allowed seam scales with the clip: a largest step of 1000 permits 1000 / 2 + 64
            // = 564. The 64 leaves a little room for very quiet clips.
            EXPECT_LE(seam, LargestStep(wav) / 2 + 64) << name << " channel " << c;
        }
    }
}

TEST(Sounds, MusicIsAStereoPieceOfAtLeastTwentySeconds) {
    Wav music = Clip("music_intro");
    ASSERT_TRUE(music.ok);
    EXPECT_EQ(music.channels, 2);
    EXPECT_GE(music.Seconds(), 20.0);
    // Not one sound held: the loudness changes from beat to beat.
    const size_t quarter = 44100 / 8 * 2;
    std::vector<double> energy;
    // A window is 5512 stereo frames, or 11024 values; a shorter remainder at the end is dropped.
    for (size_t at = 0; at + quarter <= music.samples.size(); at += quarter) {
        double e = 0;
        for (size_t i = at; i < at + quarter; ++i) e += std::fabs(music.samples[i]);
        energy.push_back(e / quarter);
    }
    double lo = *std::min_element(energy.begin(), energy.end()), hi = *std::max_element(energy.begin(), energy.end());
    EXPECT_GT(hi, 1.5 * lo);
}
