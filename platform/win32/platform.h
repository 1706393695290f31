// platform.h - the layer's own helpers beside the Win32 names: path spelling,
// the headless switch and the hooks through which tests watch or steer the
// platform. Nothing here exists on Windows; the system's code calls only
// FileSystemPath.

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32/win32.h"

namespace platform {

// The system spells paths with backslashes ("data\config.xml"). Every place
// where a path reaches the file system passes it through here; stored names,
// comparisons and messages keep the original text.
std::string FileSystemPath(const char* path);

// True in a run without a player: the QUORVANE_HEADLESS environment switch
// is set (to anything but "0"), or there is no display at all. Message boxes
// then print to standard error and return at once.
bool IsHeadless();

// Receives every message box's text and caption instead of showing it;
// an empty function restores the normal behaviour.
using MessageBoxHook = std::function<void(const char* text, const char* caption)>;
void SetMessageBoxHook(MessageBoxHook hook);

// A clock that tests substitute for the performance counter and
// timeGetTime; an empty member falls back to the real clock.
struct Clock {
    std::function<int64_t()> counter;       // QueryPerformanceCounter
    std::function<int64_t()> frequency;     // QueryPerformanceFrequency
    std::function<DWORD()> milliseconds;    // timeGetTime
};
void SetClock(Clock clock);
void ResetClock();

}  // namespace platform
