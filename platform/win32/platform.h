// platform.h - the layer's own helpers beside the Win32 names: path spelling
// and the headless switch (host.h), and the hooks through which tests watch
// or steer the platform. Nothing here exists on Windows; the system's code
// calls only FileSystemPath.

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32/host.h"
#include "platform/win32/win32.h"

namespace platform {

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
