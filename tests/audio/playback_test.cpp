// playback_test.cpp - clips played through the real mixer into SDL's disk
// driver: what sounds, for how long, and what stops it.

#include "tests/audio/audio_fixture.h"

namespace {

// Plays generated wave clips through the audio manager and checks what reaches the mixer's output.
// Except in the last two tests, the path is the same: MakeManager, Load a clip built in memory,
// start it, let sound run with PlayFor, then search the frames from Played for the clip's levels.
// Levels are chosen so that a sum or a pan shows as its own number. Lengths are compared with some
// slack, since a start need not fall on a known output frame.
constexpr int kRate = 44100;
// Turns a duration into a count of frames at kRate, rounded down: ms(250) is 11025 and ms(95) is
// 4189. The cast comes first, so the product is computed in size_t.
constexpr size_t ms(int milliseconds) { return static_cast<size_t>(kRate) * milliseconds / 1000; }

TEST_F(AudioTest, APlayedClipsSamplesAppearInTheOutput) {
    MakeManager();
    std::vector<int> samples;
    for (int i = 0; i < 4410; ++i) {
        // Values run from -9999 to 10000, so they fit 16 bits. Neighbouring frames differ, so a
        // dropped or repeated frame breaks the comparison, and the opposite sign on the right
        // exposes swapped channels.
        int v = (i * 37) % 20000 - 9999;  // never 0, so the clip's start shows
        samples.push_back(v);
        samples.push_back(-v);
    }
    int clip = Load("pattern.wav", audiotest::WaveBytes(kRate, 2, 16, samples));
    ASSERT_EQ(clip, 0);
    manager->Play(clip);
    PlayFor(300);
    std::vector<audiotest::Frame> frames = Played();

    auto first = std::find_if(frames.begin(), frames.end(),
                              [](const audiotest::Frame& f) { return f.left != 0; });
    ASSERT_NE(first, frames.end()) << "nothing played";
    // The extra frame is the one read after the loop at first[4410]; without this check that read
    // could pass the end.
    ASSERT_GE(frames.end() - first, 4410 + 1);
    for (int i = 0; i < 4410; ++i) {
        ASSERT_EQ(first[i].left, samples[2 * i]) << "frame " << i;
        ASSERT_EQ(first[i].right, samples[2 * i + 1]) << "frame " << i;
    }
    EXPECT_EQ(first[4410].left, 0);  // played once
}

TEST_F(AudioTest, EightBitMonoIsConvertedToTheOutputRate) {
    MakeManager();
    // 0.1 s at 22,050 Hz, 8-bit 192 = +64 of 128: 16384 on both sides.
    int clip = Load("mono8.wav", audiotest::WaveBytes(22050, 1, 8, std::vector<int>(2205, 192)));
    manager->Play(clip);
    PlayFor(300);
    // 2205 frames at half the output rate become 4410 output frames, and two either way are
    // accepted.
    size_t run = LongestRun(Played(), 16384, 16384);
    EXPECT_NEAR(static_cast<double>(run), 4410.0, 2.0);
}

TEST_F(AudioTest, InstancesOfOneClipOverlap) {
    MakeManager();
    int clip = Load("level.wav", audiotest::LevelWave(1000, static_cast<int>(ms(300))));
    manager->Play(clip);
    manager->Play(clip);
    PlayFor(500);
    // Both instances started within one device period of each other.
    EXPECT_GE(LongestRun(Played(), 2000, 2000), ms(250));
}

TEST_F(AudioTest, ALoopedClipSoundsPastItsLengthUntilStopped) {
    MakeManager();
    int clip = Load("short.wav", audiotest::LevelWave(1000, static_cast<int>(ms(50))));
    manager->PlayLooped(clip);
    PlayFor(400);
    EXPECT_TRUE(manager->IsPlaying(clip));
    manager->Stop(clip);
    EXPECT_FALSE(manager->IsPlaying(clip));
    // Keeps the output running after Stop, so that there is a silent tail to measure below.
    PlayFor(200);
    std::vector<audiotest::Frame> frames = Played();
    std::vector<LevelRun> runs = RunsOf(frames);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_GE(LongestRun(frames, 1000, 1000), ms(300));  // 6 lengths and more, unbroken
    EXPECT_EQ(runs.back().left, 0);                     // silent after Stop
    EXPECT_GE(runs.back().length, ms(100));
}

TEST_F(AudioTest, StopOfOneClipLeavesAnotherAndStopAllSilencesBoth) {
    MakeManager();
    // Levels 1000 and 3000 make each mix recognisable: 4000 is both clips, 3000 is b alone, 1000
    // is a alone.
    int a = Load("a.wav", audiotest::LevelWave(1000, static_cast<int>(ms(40))));
    int b = Load("b.wav", audiotest::LevelWave(3000, static_cast<int>(ms(70))));
    ASSERT_NE(a, b);
    manager->PlayLooped(a);
    manager->PlayLooped(b);
    PlayFor(300);
    manager->Stop(a);
    EXPECT_FALSE(manager->IsPlaying(a));
    EXPECT_TRUE(manager->IsPlaying(b));
    PlayFor(300);
    manager->StopAll();
    EXPECT_FALSE(manager->IsPlaying(b));
    PlayFor(200);
    std::vector<audiotest::Frame> frames = Played();

    // Together, then b alone, then nothing.
    std::vector<LevelRun> runs = RunsOf(frames);
    auto together = std::find_if(runs.begin(), runs.end(), [](const LevelRun& r) {
        return r.left == 4000 && r.length >= ms(200);
    });
    ASSERT_NE(together, runs.end());
    // Searching from together onwards demands that b alone comes after the mix, not before it.
    auto alone = std::find_if(together, runs.end(), [](const LevelRun& r) {
        return r.left == 3000 && r.length >= ms(200);
    });
    EXPECT_NE(alone, runs.end());
    for (auto r = alone; r != runs.end(); ++r) EXPECT_NE(r->left, 1000);
    EXPECT_EQ(runs.back().left, 0);
    EXPECT_GE(runs.back().length, ms(100));
}

TEST_F(AudioTest, Play3DPlacesTheSoundByPanAndDistance) {
    MakeManager();
    int clip = Load("boom.wav", audiotest::LevelWave(8000, static_cast<int>(ms(100))), true);
    // (400, 0, 0) at scale 2 is (1, 0, 0): to the right, at full volume.
    manager->Play3D(clip, 400.0f, 0.0f, 0.0f, 2.0f);
    // Longer than the 100 ms clip, so the first sound has ended before the second starts and their
    // levels don't add up.
    PlayFor(250);
    // (0, 0, 1600) at scale 2 is 4 units ahead: a quarter on both sides.
    manager->Play3D(clip, 0.0f, 0.0f, 1600.0f, 2.0f);
    PlayFor(250);
    std::vector<audiotest::Frame> frames = Played();
    EXPECT_GE(LongestRun(frames, 0, 8000), ms(95));
    EXPECT_GE(LongestRun(frames, 2000, 2000), ms(95));
    // A run at 8000 on both sides would be the clip played without any placement.
    EXPECT_EQ(LongestRun(frames, 8000, 8000), 0u);
}

TEST_F(AudioTest, Play3DOfAClipNotLoadedAs3DDoesNothing) {
    MakeManager();
    int clip = Load("flat.wav", audiotest::LevelWave(500, static_cast<int>(ms(200))), false);
    manager->Play3D(clip, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(manager->IsPlaying(clip));
    // The refusal is silent: no alert is raised for the wrong kind of clip.
    EXPECT_TRUE(alerts.empty());
}

TEST_F(AudioTest, WithoutASoundDeviceClipsStillKeepTime) {
    // Must precede MakeManager, because SDL looks at this variable when its audio starts.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MakeManager();
    int clip = Load("tick.wav", audiotest::LevelWave(1000, static_cast<int>(ms(100))));
    manager->PlayLooped(clip);
    Sleep(300);
    EXPECT_TRUE(manager->IsPlaying(clip));  // a loop goes on
    manager->Stop(clip);
    EXPECT_FALSE(manager->IsPlaying(clip));
    // Play sets the repeat count back to 0: this instance ends.
    manager->Play(clip);
    EXPECT_TRUE(manager->IsPlaying(clip));
    bool ended = false;
    // Polls for up to 500 times 10 ms, about five seconds, so a slow machine doesn't fail the
    // test, and leaves as soon as the clip ends.
    for (int i = 0; i < 500 && !ended; ++i) {
        Sleep(10);
        ended = !manager->IsPlaying(clip);
    }
    EXPECT_TRUE(ended);
}

}  // namespace
