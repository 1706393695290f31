// Starting programs: an argument vector that no shell ever sees, the working
// folder unchanged, and failures that are reported instead of ignored.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/LauncherError.h"
#include "launcher/Paths.h"
#include "launcher/ProgramStart.h"
#include "tests/launcher/TempFolder.h"

namespace {

// A program that writes its working folder and each argument on a line.
std::string WriteRecorder(const TempFolder& folder, const std::string& record) {
    // The blank in the name checks that the program's own path is also taken as one word.
    std::string path = folder / "record me";
    // The first redirection empties the record and the second appends to it. The record's path
    // stands in single quotes, so it must not contain one.
    WriteText(path, "#!/bin/sh\npwd > '" + record + "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                        record + "'\n");
    chmod(path.c_str(), 0755);
    return path;
}

// Returns the exit code, or -1 if a signal ended the child. Waiting also ensures that the record
// is complete before a test reads it.
int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramStartTest, ArgumentsArriveWholeAndTheWorkingFolderStays) {
    TempFolder folder;
    std::string record = folder / "record.txt";
    std::string program = WriteRecorder(folder, record);
    // A shell would split, expand or unquote each of these arguments, or run the touch.
    std::vector<std::string> argv = {program, folder / "game folder; x/readMe.html", "$(touch pwned)",
                                     "a && b", "*", "'quoted'"};
    EXPECT_EQ(WaitFor(StartProgram(argv)), 0);

    std::string expected = std::filesystem::current_path().string() + "\n";
    // Starts at 1 because "$@" leaves out the program itself.
    for (size_t i = 1; i < argv.size(); ++i) expected += argv[i] + "\n";
    EXPECT_EQ(ReadText(record), expected);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(ProgramStartTest, AProgramThatCannotStartIsAnError) {
    TempFolder folder;
    std::string plain = folder / "not a program";
    WriteText(plain, "just text\n");
    // In turn a name that does not exist, a file without execute permission, and a folder.
    for (const std::string& program : {folder / "quorvane", plain, folder.Path()}) {
        SCOPED_TRACE(program);
        try {
            StartProgram({program});
            FAIL() << "started";
        } catch (const LauncherError& e) {
            EXPECT_NE(std::string(e.what()).find("Couldn't start " + program), std::string::npos)
                << e.what();
        }
    }
    // An empty vector names no program to start.
    EXPECT_THROW(StartProgram({}), LauncherError);
}

TEST(ProgramStartTest, OwnFolderIsTheFolderOfTheRunningBinary) {
    EXPECT_EQ(std::filesystem::path(OwnFolder()), std::filesystem::path(LAUNCHER_TEST_DIR));
}

TEST(ProgramStartTest, FileSystemPathTurnsBackslashesIntoSlashes) {
    EXPECT_EQ(FileSystemPath("data\\config.xml"), "data/config.xml");
    // Separators are replaced one for one, so a doubled backslash becomes a doubled slash and is
    // not merged.
    EXPECT_EQ(FileSystemPath("\\a\\\\b/c"), "/a//b/c");
}

}  // namespace
