// real_game.h - the real game program run under the bench's display: how
// soon its window shows, its CPU load and its peak memory at the start
// screen and in level 1.

#pragma once

#include <string>

struct RealGameNumbers {
    bool ran = false;
    std::string failure;          // why not, when not
    double windowSeconds = 0;     // start to the window being mapped
    double startScreenCores = 0;  // CPU over wall time, start screen
    double levelCores = 0;        // the same in level 1
    long startScreenPeakKb = 0;   // VmHWM at the start screen
    long levelPeakKb = 0;         // VmHWM after a while in level 1
};

// Runs gameDir/quorvane with LP_NUM_THREADS set to llvmpipeThreads, or
// unset (llvmpipe's own count) when it is null; needs xdotool.
RealGameNumbers MeasureRealGame(const std::string& gameDir, const char* llvmpipeThreads);
void PrintRealGame(const RealGameNumbers& numbers);
