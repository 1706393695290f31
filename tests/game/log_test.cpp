// The log file always holds exactly what was logged since the start.

#include <gtest/gtest.h>

#include "game/GameGlobals.h"
#include "game/Log.h"
#include "tests/game/working_folder.h"

TEST(LogTest, FileHoldsTheConcatenationOfEveryText) {
    WorkingFolder folder;
    logText = "";
    Log("Loading audio...");
    EXPECT_EQ(folder.Read("debug.txt"), "Loading audio...");
    Log("DONE!\n");
    Log("Loading level \"");
    Log("level1.xml");
    Log("\"...");
    EXPECT_EQ(folder.Read("debug.txt"), "Loading audio...DONE!\nLoading level \"level1.xml\"...");
    logText = "";
}

TEST(LogTest, UnwritableFileIsSkipped) {
    WorkingFolder folder;
    logText = "";
    folder.Write("debug.txt/inside", "");  // a folder where the file would go
    Log("text\n");
    EXPECT_TRUE(logText == "text\n");
    logText = "";
}
