// manager_calls_test.cpp - the DirectMusic calls AudioManager2 makes, watched
// through recording fakes put in place of the performance and the loader.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "AudioManager/source/AudioManager2.h"
#include "foundation/Exception.h"
#include "platform/win32/platform.h"
#include "tests/audio/fake_direct_music.h"

namespace {

// Runs the real manager against recording fakes, so tests can check the exact calls, arguments and
// order, and can choose results that real files rarely give. Setup registers class factories that
// hand out the two fakes when the manager asks COM for a performance and a loader. A test then
// makes a manager, acts on it and compares the shared log, the recorded arguments or the collected
// alerts. Teardown destroys the manager first, because its destructor still calls the fakes, and
// only then clears the factories and the message hook.
class ManagerCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fakes must exist before a manager is made, since the factories below hand out their
        // raw pointers.
        performance = std::make_unique<fakes::FakePerformance>(log);
        loader = std::make_unique<fakes::FakeLoader>(log);
        platform::com::SetClassFactory(CLSID_DirectMusicPerformance, [this](REFIID iid, void** out) {
            // The test's result is read at each creation, so it can be changed after setup and
            // before the manager is made.
            if (performanceResult != S_OK) return performanceResult;
            EXPECT_EQ(iid, IID_IDirectMusicPerformance8);
            *out = static_cast<IDirectMusicPerformance8*>(performance.get());
            return S_OK;
        });
        platform::com::SetClassFactory(CLSID_DirectMusicLoader, [this](REFIID iid, void** out) {
            if (loaderResult != S_OK) return loaderResult;
            EXPECT_EQ(iid, IID_IDirectMusicLoader8);
            *out = static_cast<IDirectMusicLoader8*>(loader.get());
            return S_OK;
        });
        platform::SetMessageBoxHook([this](const char* text, const char*) { alerts.push_back(text); });
    }
    void TearDown() override {
        manager.reset();
        platform::com::SetClassFactory(CLSID_DirectMusicPerformance, nullptr);
        platform::com::SetClassFactory(CLSID_DirectMusicLoader, nullptr);
        platform::SetMessageBoxHook(nullptr);
    }
    // The log is cleared after construction, so a test's list starts with its own calls.
    void Make(int clips = 4, int paths = 8) {
        manager = std::make_unique<AudioManager2>(clips, paths, "audio\\");
        log.calls.clear();
    }
    int Load(const char* name, bool is3D) {
        int handle = -1;
        manager->Load(&handle, name, is3D);
        return handle;
    }
    // The message is copied into a string before the exception is destroyed. If nothing is thrown,
    // the returned text matches no expected message, so the comparison fails.
    std::string Failure(const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "(nothing thrown)";
    }

    // Declared before the fakes because they hold a reference to it; members are destroyed in
    // reverse order, so the log outlives them.
    fakes::MusicLog log;
    std::unique_ptr<fakes::FakePerformance> performance;
    std::unique_ptr<fakes::FakeLoader> loader;
    HRESULT performanceResult = S_OK;
    HRESULT loaderResult = S_OK;
    std::vector<std::string> alerts;
    std::unique_ptr<AudioManager2> manager;
};

TEST_F(ManagerCallsTest, ConstructionInitialisesAndMakesEveryPath) {
    // Made directly and not through the helper. The two counts differ, so the check for eight
    // paths can't pass by mistaking the clip count for the path count.
    manager = std::make_unique<AudioManager2>(13, 8, "audio\\");
    EXPECT_TRUE(performance->initExact);
    EXPECT_TRUE(loader->searchExact);
    EXPECT_EQ(loader->directory, u"audio\\");
    EXPECT_EQ(performance->paths.size(), 8u);
    for (bool exact : performance->pathExact) EXPECT_TRUE(exact);
}

TEST_F(ManagerCallsTest, DestructionStopsClosesAndReleasesInOrder) {
    Make(2, 1);
    Load("a.wav", false);
    log.calls.clear();
    manager.reset();
    // The whole list is compared, so an extra call fails as surely as a wrong order. Playback
    // stops and the performance closes before anything is released; the clip and the path go last.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"performance.Stop(all)", "performance.CloseDown",
                                        "loader.Release", "performance.Release", "a.wav.Release",
                                        "path0.Release"}));
}

TEST_F(ManagerCallsTest, LoadDownloadsToThePerformance) {
    Make();
    EXPECT_EQ(Load("sfx_laser_01.wav", false), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"loader.LoadObjectFromFile(sfx_laser_01.wav)",
                                                   "sfx_laser_01.wav.Download"}));
    // Both sides are compared as IUnknown pointers, the type in which the fake stored the target.
    EXPECT_EQ(loader->segments["sfx_laser_01.wav"]->downloadedTo,
              static_cast<IUnknown*>(performance.get()));
}

TEST_F(ManagerCallsTest, APartialDownloadIsAFailureThatKeepsTheSegment) {
    Make();
    // This is a success code, so the fake still hands out a segment with it. The manager must
    // report a failure all the same, and the positive number in the message shows that the code
    // was not an error.
    loader->loadResults["part.wav"] = DMUS_S_PARTIALDOWNLOAD;
    EXPECT_EQ(Failure([&] { Load("part.wav", false); }),
              "Failed to load file part.wav (HR: 142086290)  (DMUS_S_PARTIALDOWNLOAD)");
    // The slot holds the segment: the next load takes the one after it.
    EXPECT_EQ(Load("next.wav", false), 1);
}

TEST_F(ManagerCallsTest, LoadResultsWithoutANameGetNoSuffix) {
    Make();
    // As a signed number 0x80001234 is -2147483648 + 4660 = -2147478988. The message keeps its
    // trailing space even with no name after it.
    loader->loadResults["odd.wav"] = static_cast<HRESULT>(0x80001234);
    EXPECT_EQ(Failure([&] { Load("odd.wav", false); }),
              "Failed to load file odd.wav (HR: -2147478988) ");
}

TEST_F(ManagerCallsTest, ASuccessWithoutASegmentIsALoadFailure) {
    Make();
    // The load returns S_OK with a null object. The manager has to check the pointer as well, or
    // it would call Download on null; the message then reads HR: 0.
    loader->withoutObject.insert("none.wav");
    EXPECT_EQ(Failure([&] { Load("none.wav", false); }), "Failed to load file none.wav (HR: 0) ");
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "none.wav.Download"), 0);
    EXPECT_EQ(Load("next.wav", false), 0) << "the slot stays free";
}

TEST_F(ManagerCallsTest, AFailedDownloadNamesItsResultAndKeepsTheSegment) {
    Make();
    loader->loadResults["d.wav"] = S_OK;
    Load("warm.wav", false);
    // Placed in the map in advance so that its download result can be set before the load. The
    // loader finds this entry and makes no other, and its destructor deletes the segment.
    loader->segments["d.wav"] = new fakes::FakeSegment(log, "d.wav");
    loader->segments["d.wav"]->downloadResult = DMUS_E_NOT_FOUND;
    std::string expected = "Failed to download segment to performance d.wav (HR: " +
                           std::to_string(DMUS_E_NOT_FOUND) + ")  (DMUS_E_NOT_FOUND)";
    EXPECT_EQ(Failure([&] { Load("d.wav", false); }), expected);
    // warm.wav took slot 0 and d.wav kept slot 1 despite its failure, so this load gets 2.
    EXPECT_EQ(Load("e.wav", false), 2);
}

TEST_F(ManagerCallsTest, PlayLoopedThenPlaySetsTheRepeatsBackToZero) {
    Make();
    int clip = Load("thrust.wav", false);
    log.calls.clear();
    // The repeat count belongs to the segment and outlasts a play. Without the reset to 0, the
    // plain Play that follows would loop as well.
    manager->PlayLooped(clip);
    manager->Play(clip);
    EXPECT_EQ(log.calls, (std::vector<std::string>{
                             "thrust.wav.SetRepeats(INFINITE)", "performance.PlaySegment",
                             "thrust.wav.SetRepeats(0)", "performance.PlaySegment"}));
    for (bool exact : performance->playExact) EXPECT_TRUE(exact);
}

TEST_F(ManagerCallsTest, PlaybackFailuresAlertAndGoOn) {
    Make();
    int clip = Load("x.wav", false);
    loader->segments["x.wav"]->repeatsResult = E_FAIL;
    performance->playResult = E_FAIL;
    manager->PlayLooped(clip);
    manager->Play(clip);
    // PlayLooped gives the first two alerts, so it still tries to play after its repeat call
    // fails. Play gives the third and is silent about its own failed repeat call.
    EXPECT_EQ(alerts, (std::vector<std::string>{"Failed to SetRepeats", "Failed to play audioclip",
                                                "Failed to play audioclip"}));
}

TEST_F(ManagerCallsTest, IsPlayingIsExactlyS_OK) {
    Make();
    int clip = Load("x.wav", false);
    // S_FALSE is a success code too, so a manager that only tested for success would report a
    // stopped clip as playing.
    for (HRESULT hr : {S_OK, S_FALSE, E_FAIL}) {
        performance->isPlayingResult = hr;
        EXPECT_EQ(manager->IsPlaying(clip), hr == S_OK) << hr;
    }
}

TEST_F(ManagerCallsTest, NinePlay3DCallsGoRoundTheEightPaths) {
    Make(2, 8);
    int clip = Load("boom.wav", true);
    // Calls 0 to 7 take paths 0 to 7 and call 8 comes back to path 0, which is why that path's
    // buffer has two positions below.
    for (int i = 0; i < 9; ++i) manager->Play3D(clip, 400.0f, 0.0f, 0.0f, 2.0f);
    ASSERT_EQ(performance->exPaths.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(performance->exPaths[i], static_cast<IUnknown*>(performance->paths[i % 8]))
            << "call " << i;
    for (bool exact : performance->playExact) EXPECT_TRUE(exact);
    fakes::FakeSoundBuffer& first = performance->paths[0]->buffer;
    ASSERT_EQ(first.positions.size(), 2u);
    // An x of 400 with a last argument of 2 must reach the buffer as 1, so the coordinates are
    // scaled on the way.
    EXPECT_FLOAT_EQ(first.positions[0].x, 1.0f);
    EXPECT_FLOAT_EQ(first.positions[0].y, 0.0f);
    EXPECT_FLOAT_EQ(first.positions[0].z, 0.0f);
    EXPECT_EQ(first.applies[0], DS3D_IMMEDIATE);
    // Each buffer went back after use.
    for (fakes::FakePath* path : performance->paths) EXPECT_EQ(path->buffer.references, 1u);
}

TEST_F(ManagerCallsTest, Play3DFailuresAlertAndStillAdvanceTheRing) {
    Make(2, 2);
    int clip = Load("boom.wav", true);
    int flat = Load("flat.wav", false);
    performance->playResult = E_FAIL;
    // Only path 0 refuses its buffer, while playing fails on both, so the two calls give different
    // sets of alerts.
    performance->paths[0]->objectResult = E_FAIL;
    manager->Play3D(flat, 1, 1, 1, 1);  // not 3D: nothing at all
    EXPECT_TRUE(performance->exPaths.empty());
    manager->Play3D(clip, 1, 1, 1, 1);
    manager->Play3D(clip, 1, 1, 1, 1);
    // The first call gives two alerts, play before buffer, so a failed play does not end it. The
    // second fails only to play and still sets its position on path 1.
    EXPECT_EQ(alerts, (std::vector<std::string>{"PlaySegmentEx failed", "getobjectinpath failed",
                                                "PlaySegmentEx failed"}));
    EXPECT_EQ(performance->exPaths.at(1), static_cast<IUnknown*>(performance->paths[1]));
    EXPECT_TRUE(performance->paths[0]->buffer.positions.empty());
    EXPECT_EQ(performance->paths[1]->buffer.positions.size(), 1u);
}

TEST_F(ManagerCallsTest, StopAndStopAllReachThePerformance) {
    Make();
    int clip = Load("x.wav", false);
    log.calls.clear();
    manager->Stop(clip);
    manager->StopAll();
    // Stop passes the clip's segment and StopAll passes null, which the fake logs as different
    // calls.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"performance.Stop(segment)",
                                                   "performance.Stop(all)"}));
}

struct ConstructorFailure {
    const char* name;
    // Picks the result that the switch in the test makes fail. From 1 upward, the manager has
    // already received the performance.
    int step;
    const char* message;
};

// Printed by its name, so that test names and failures read as the case.
void PrintTo(const ConstructorFailure& c, std::ostream* os) { *os << c.name; }

class ConstructorFailureTest : public ManagerCallsTest,
                               public ::testing::WithParamInterface<ConstructorFailure> {};

TEST_P(ConstructorFailureTest, ThrowsFatalAndReleasesWhatItMade) {
    const ConstructorFailure& f = GetParam();
    switch (f.step) {
    case 0: performanceResult = REGDB_E_CLASSNOTREG; break;
    case 1: performance->initResult = E_FAIL; break;
    case 2: loaderResult = REGDB_E_CLASSNOTREG; break;
    case 3: loader->searchResult = E_OUTOFMEMORY; break;
    // The same call fails in two ways: E_OUTOFMEMORY is named in the message and E_FAIL is not,
    // although messages from Load do name E_FAIL.
    case 4: loader->searchResult = E_FAIL; break;
    case 5: performance->pathResult = E_OUTOFMEMORY; break;
    }
    try {
        // No destructor runs for an object whose constructor throws, so the constructor itself has
        // to close and release what it already holds.
        AudioManager2 m(4, 8, "audio\\");
        ADD_FAILURE() << "no Exception thrown";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.GetMessage(), f.message);
        EXPECT_EQ(e.GetSeverity(), 0);
        EXPECT_STREQ(e.GetWhere(), "AudioManager2::AudioManager2");
        EXPECT_STREQ(e.GetSourcePath(), "AudioManager/source/AudioManager2");
    }
    // In step 0 the factory refuses before handing out the performance, so there is nothing to
    // close and its count stays at 1.
    if (f.step >= 1) {
        EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "performance.CloseDown"),
                  log.calls.end());
        EXPECT_EQ(performance->references, 0u);
    }
}

// The first field becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, ConstructorFailureTest,
    ::testing::Values(
        ConstructorFailure{"Performance", 0, "failed to create direct music performance"},
        ConstructorFailure{"InitAudio", 1, "failed to initialize audio subsystem"},
        ConstructorFailure{"Loader", 2, "failed to create direct music loader"},
        ConstructorFailure{"SearchDirectoryNamed", 3,
                           "Failed to set search directory (E_OUTOFMEMORY)"},
        ConstructorFailure{"SearchDirectoryUnnamed", 4, "Failed to set search directory"},
        ConstructorFailure{"Paths", 5, "failed to allocate 3D buffers"}),
    [](const ::testing::TestParamInfo<ConstructorFailure>& info) { return info.param.name; });

}  // namespace
