// loading_test.cpp - the clip table and the failures of loading, with the
// real loader.

#include "tests/audio/audio_fixture.h"

namespace {

// Loads real files from a temporary folder through the real loader and checks which slot each load
// takes and which message each failure gives. A load writes to the caller's handle, so the tests
// start it at a value no valid slot has and look at what it became. Bad files run as one
// parameterised test that ends with a good load, to show that the slot was not used up. The last
// tests build managers on search directories that are missing, null or near the length limit.
TEST_F(AudioTest, TheFourteenthLoadIntoThirteenSlotsLeavesTheHandleUnchanged) {
    MakeManager(13);
    Write("clip.wav", audiotest::LevelWave(100, 10));
    for (int i = 0; i < 13; ++i) {
        int handle = -1;
        manager->Load(&handle, "clip.wav", false);
        EXPECT_EQ(handle, i);
    }
    // 77 lies outside slots 0 to 12, so an unwanted write would show.
    int handle = 77;
    manager->Load(&handle, "clip.wav", false);
    EXPECT_EQ(handle, 77);
    // A freed slot is the next one taken.
    manager->Unload(5);
    EXPECT_FALSE(manager->IsPlaying(5));
    manager->Load(&handle, "clip.wav", false);
    EXPECT_EQ(handle, 5);
}

TEST_F(AudioTest, HandlesWithoutAClipDoNothing) {
    MakeManager(3);
    // In a table of three, slots 0 and 2 exist but are empty, while -1, 3 and 1000 lie outside it.
    for (int handle : {0, 2, -1, 3, 1000}) {
        manager->Play(handle);
        manager->PlayLooped(handle);
        manager->Play3D(handle, 1, 2, 3, 1);
        manager->Stop(handle);
        manager->Unload(handle);
        EXPECT_FALSE(manager->IsPlaying(handle));
    }
    EXPECT_TRUE(alerts.empty());
}

struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;  // empty name in the folder: no file at all
    // Separates a missing file from an empty one, since both have no bytes: missing.wav is never
    // written, empty.wav is written with length 0.
    bool exists;
    const char* message;
};

// Printed by its name, so that test names and failures read as the case.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> truncatedWave() {
    std::vector<uint8_t> wave = audiotest::LevelWave(1000, 1000);
    // The header sits at the front and survives the cut, so its sizes promise more data than the
    // file still has.
    wave.resize(wave.size() / 2);
    return wave;
}

std::vector<uint8_t> hugeDataChunk() {
    // The data chunk claims 4 GB; the RIFF size claims the same.
    std::vector<uint8_t> wave = audiotest::LevelWave(1000, 4);
    // In a WAV file with a 44-byte header, bytes 4 to 7 hold the RIFF size and 40 to 43 the data
    // size. All ones make each 4294967295.
    for (int i = 0; i < 4; ++i) wave[4 + i] = 0xFF, wave[40 + i] = 0xFF;
    return wave;
}

std::vector<uint8_t> floatWave() {
    std::vector<uint8_t> wave = audiotest::WaveBytes(44100, 2, 16, {1, 2, 3, 4});
    // The tag is a little-endian 16-bit value at bytes 20 and 21. PCM is 1, so changing the low
    // byte is enough.
    wave[20] = 3;  // IEEE float format tag
    return wave;
}

class BadFileTest : public AudioTest, public ::testing::WithParamInterface<BadFile> {};

// The handle is already 0 after the failed load, though slot 0 holds no clip. Playing it must do
// nothing, and the next good load must receive 0 again; a slot left occupied would give 1.
TEST_P(BadFileTest, GivesTheLoadMessageAndKeepsTheSlotFree) {
    const BadFile& f = GetParam();
    MakeManager(2);
    if (f.exists) Write(f.name, f.bytes);
    int handle = -1;
    Exception e = CatchException([&] { manager->Load(&handle, f.name, false); });
    EXPECT_STREQ(e.GetMessage(), f.message);
    EXPECT_EQ(e.GetSeverity(), 0);
    EXPECT_STREQ(e.GetWhere(), "AudioManager2::Load");
    EXPECT_STREQ(e.GetSourcePath(), "AudioManager/source/AudioManager2");
    EXPECT_EQ(handle, 0);  // written before the load
    EXPECT_FALSE(manager->IsPlaying(0));
    manager->Play(0);
    EXPECT_FALSE(manager->IsPlaying(0));

    Write("good.wav", audiotest::LevelWave(100, 10));
    manager->Load(&handle, "good.wav", false);
    EXPECT_EQ(handle, 0);
}

// Results are printed as signed decimals, so E_FAIL, 0x80004005, appears as -2147467259. The cases
// cover three outcomes: a file that can't be opened, contents the loader does not accept, and data
// shorter than the header claims.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"missing.wav", {}, false,
                "Failed to load file missing.wav (HR: -2005397118)  (DMUS_E_LOADER_FAILEDOPEN)"},
        BadFile{"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, true,
                "Failed to load file text.wav (HR: -2005397117)  "
                "(DMUS_E_LOADER_FORMATNOTSUPPORTED)"},
        BadFile{"empty.wav", {}, true,
                "Failed to load file empty.wav (HR: -2005397117)  "
                "(DMUS_E_LOADER_FORMATNOTSUPPORTED)"},
        BadFile{"float.wav", floatWave(), true,
                "Failed to load file float.wav (HR: -2005397117)  "
                "(DMUS_E_LOADER_FORMATNOTSUPPORTED)"},
        BadFile{"cut.wav", truncatedWave(), true,
                "Failed to load file cut.wav (HR: -2147467259)  (E_FAIL)"},
        BadFile{"huge.wav", hugeDataChunk(), true,
                "Failed to load file huge.wav (HR: -2147467259)  (E_FAIL)"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest allows only letters, digits and underscores in this suffix, so missing.wav
        // becomes missing.
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

// A named pipe, opened as a file is, would wait for a writer.
TEST_F(AudioTest, AFolderOrAPipeNamedAsAFileFailsToOpen) {
    MakeManager(2);
    // Both names exist in the folder, yet they must give the same result as a file that is not
    // there.
    std::filesystem::create_directories(folder + "/dir.wav");
    ASSERT_EQ(mkfifo((folder + "/pipe.wav").c_str(), 0600), 0);
    for (const char* name : {"dir.wav", "pipe.wav"}) {
        int handle = -1;
        Exception e = CatchException([&] { manager->Load(&handle, name, false); });
        EXPECT_EQ(std::string(e.GetMessage()), std::string("Failed to load file ") + name +
                                                   " (HR: -2005397118)  (DMUS_E_LOADER_FAILEDOPEN)");
    }
}

TEST_F(AudioTest, NamesWithBackslashesAreFoundInSubfolders) {
    MakeManager(1);
    std::filesystem::create_directories(folder + "/sub");
    Write("sub/x.wav", audiotest::LevelWave(100, 10));
    int handle = -1;
    // Written with a slash above and loaded with a backslash, so the separator has to be converted
    // on the way to the file system.
    manager->Load(&handle, "sub\\x.wav", false);
    EXPECT_EQ(handle, 0);
    manager->PlayLooped(handle);
    EXPECT_TRUE(manager->IsPlaying(handle));
}

TEST_F(AudioTest, AMissingSearchDirectoryIsFatal) {
    std::string missing = folder + "/none\\";
    // The exception comes out of the constructor, so no manager exists afterwards.
    Exception e = CatchException([&] { AudioManager2 m(1, 1, missing.c_str()); });
    EXPECT_STREQ(e.GetMessage(), "Failed to set search directory (DMUS_E_LOADER_BADPATH)");
    EXPECT_EQ(e.GetSeverity(), 0);
    EXPECT_STREQ(e.GetWhere(), "AudioManager2::AudioManager2");
}

// The loader's path holds 259 characters and the terminator: a longer
// folder, or none, never becomes the working folder.
TEST_F(AudioTest, ASearchDirectoryThatDoesNotFitOrIsNullIsFatal) {
    // Padding stops at 258 characters and the slash makes 259. The temporary folder and its slash
    // take 27, leaving a name of 231 letters, within the usual limit of 255 for one path
    // component.
    std::string fits = folder + "/";
    while (fits.size() < 258) fits += "d";
    fits += "/";  // 259 characters
    std::filesystem::create_directories(fits);
    std::string tooLong = fits + "e/";  // 261 characters
    std::filesystem::create_directories(tooLong);
    // At 260 characters this is one over the limit. Its folder exists, so only the length can
    // cause the failure.
    std::string justTooLong = tooLong.substr(0, 260);  // the same folder without its slash
    const char* badPath = "Failed to set search directory (DMUS_E_LOADER_BADPATH)";
    struct Case {
        const char* directory;
        const char* message;  // null: made
    } cases[] = {{fits.c_str(), nullptr},
                 {justTooLong.c_str(), badPath},
                 {tooLong.c_str(), badPath},
                 {nullptr, "Failed to set search directory (E_POINTER)"}};
    for (const Case& c : cases) {
        // Stays in place when the constructor succeeds, so success and failure can be compared as
        // one string.
        std::string got = "(made)";
        try {
            AudioManager2 m(1, 1, c.directory);
        } catch (const Exception& e) {
            got = e.GetMessage();
            EXPECT_STREQ(e.GetWhere(), "AudioManager2::AudioManager2");
        }
        // The length printed on failure tells the cases apart, with 0 for the null directory.
        EXPECT_EQ(got, c.message ? c.message : "(made)") << (c.directory ? std::strlen(c.directory) : 0);
    }
}

}  // namespace
