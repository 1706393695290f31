// audio_fixture.h - a temporary audio folder and SDL's disk driver, whose
// output file the tests read once the manager (and so the device) is gone.

#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "AudioManager/source/AudioManager2.h"
#include "foundation/Exception.h"
#include "platform/win32/platform.h"
#include "tests/audio/wave_writer.h"
#include "tests/support/catch_exception.h"

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvane-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        output = folder + "/output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        platform::SetMessageBoxHook([this](const char* text, const char*) { alerts.push_back(text); });
    }
    void TearDown() override {
        manager.reset();
        platform::SetMessageBoxHook(nullptr);
        std::filesystem::remove_all(folder);
    }

    // The folder as the game spells it: backslash at the end.
    std::string SearchDirectory() const { return folder + "\\"; }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        audiotest::WriteFile(folder + "/" + name, bytes);
    }
    void MakeManager(int clips = 4, int paths = 8) {
        manager = std::make_unique<AudioManager2>(clips, paths, SearchDirectory().c_str());
    }
    int Load(const std::string& name, const std::vector<uint8_t>& bytes, bool is3D = false) {
        Write(name, bytes);
        int handle = -1;
        manager->Load(&handle, name.c_str(), is3D);
        return handle;
    }
    // Closes the device and gives what it played.
    std::vector<audiotest::Frame> Played() {
        manager.reset();
        return audiotest::ReadFrames(output);
    }
    static void Sleep(int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    // Waits until the device has written this much more sound (44,100 Hz,
    // 16-bit stereo) to its file. Counting the output instead of the clock
    // keeps the tests exact when the machine is busy and the device's thread
    // runs late.
    void PlayFor(int milliseconds) {
        const long long wanted = OutputBytes() + 44100LL * milliseconds / 1000 * 4;
        for (int i = 0; i < 4000 && OutputBytes() < wanted; ++i) Sleep(5);
        ASSERT_GE(OutputBytes(), wanted) << "the device wrote no sound for 20 s";
    }
    long long OutputBytes() const {
        struct stat info {};
        return stat(output.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
    }

    std::string folder;
    std::string output;
    std::vector<std::string> alerts;
    std::unique_ptr<AudioManager2> manager;
};

// Runs of equal frames, in order: the shape of what was played.
struct LevelRun {
    int left;
    int right;
    size_t length;
};

inline std::vector<LevelRun> RunsOf(const std::vector<audiotest::Frame>& frames) {
    std::vector<LevelRun> runs;
    for (const audiotest::Frame& f : frames) {
        if (!runs.empty() && runs.back().left == f.left && runs.back().right == f.right)
            ++runs.back().length;
        else
            runs.push_back(LevelRun{f.left, f.right, 1});
    }
    return runs;
}

// The longest run at one level on both sides.
inline size_t LongestRun(const std::vector<audiotest::Frame>& frames, int left, int right) {
    size_t best = 0;
    for (const LevelRun& r : RunsOf(frames))
        if (r.left == left && r.right == right) best = std::max(best, r.length);
    return best;
}
