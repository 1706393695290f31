// The generator's run as a whole: every fixed name is written, and two runs
// give identical bytes.

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/assets/GeneratedAssets.h"

namespace fs = std::filesystem;

TEST(Generator, WritesEveryFileTheGameAndLauncherLoad) {
    const std::string& dir = GeneratedDir();
    std::vector<std::string> expected = {"data/config.xml", "readMe.html", "launcher.png"};
    for (const std::string& t : FixedTextures()) expected.push_back("textures/" + t + ".png");
    for (const std::string& m : FixedMeshes()) expected.push_back("models/" + m + ".x");
    for (const std::string& s : FixedSounds()) expected.push_back("audio/" + s + ".wav");
    // Expected rather than asserted, so one run names all the missing files.
    for (const std::string& file : expected) EXPECT_TRUE(fs::is_regular_file(dir + "/" + file)) << file;
}

TEST(Generator, TwoRunsGiveIdenticalFiles) {
    const std::string& first = GeneratedDir();
    // A sibling of the first folder, not a child, so that listing the first doesn't pick up the
    // second run's files.
    const std::string second = first + "_again";
    fs::remove_all(second);
    ASSERT_EQ(RunGenerator(second), 0);
    const std::vector<std::string> files = ListFiles(first);
    // The lists must match before contents are compared. This also catches a file that only the
    // second run wrote, which the loop over the first list would miss.
    ASSERT_EQ(files, ListFiles(second));
    for (const std::string& file : files)
        EXPECT_TRUE(ReadBytes(first + "/" + file) == ReadBytes(second + "/" + file)) << file << " differs";
    fs::remove_all(second);
}

TEST(Generator, FailsCleanlyWithoutFonts) {
    const std::string dir = GeneratedDir() + "_nofont";
    std::string command = std::string("'") + QUORVANE_ASSETS_EXE + "' '" + dir + "' /nonexistent 2>/dev/null";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    // Exactly 1 is required, so the shell's 127 for a program it can't find doesn't count as the
    // expected failure.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    fs::remove_all(dir);
}
