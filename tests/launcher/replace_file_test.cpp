// Replacing a file whole: the new bytes exactly, or on failure the old file
// untouched and no temporary file left over.

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "launcher/ReplaceFile.h"
#include "tests/launcher/TempFolder.h"

namespace {

int Entries(const std::string& folder) {
    int count = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) {
        ++count;
    }
    return count;
}

TEST(ReplaceFileTest, WritesTheBytesExactly) {
    TempFolder folder;
    const std::string path = folder / "config.xml";
    WriteText(path, "old content that is longer than the new one");
    const std::string bytes("new\0bytes\n", 10);
    EXPECT_EQ(ReplaceFile(path, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(ReadText(path), bytes);
    EXPECT_EQ(Entries(folder.Path()), 1);

    EXPECT_EQ(ReplaceFile(folder / "fresh.xml", "x", 1), 0);
    EXPECT_EQ(ReadText(folder / "fresh.xml"), "x");
}

TEST(ReplaceFileTest, FailureLeavesTheOldStateAndNoTemporaryFile) {
    TempFolder folder;
    EXPECT_EQ(ReplaceFile(folder / "missing/config.xml", "x", 1), ENOENT);
    EXPECT_EQ(Entries(folder.Path()), 0);

    // A folder that is in the way cannot be replaced by a file.
    std::filesystem::create_directory(folder / "config.xml");
    WriteText(folder / "config.xml/inside", "kept");
    EXPECT_NE(ReplaceFile(folder / "config.xml", "x", 1), 0);
    EXPECT_EQ(ReadText(folder / "config.xml/inside"), "kept");
    EXPECT_EQ(Entries(folder.Path()), 1);
}

}  // namespace
