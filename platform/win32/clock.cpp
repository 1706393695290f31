// clock.cpp - the performance counter and timeGetTime over SDL's clocks,
// with a clock that tests can substitute.

#include "platform/win32/win32_local.h"

namespace {
platform::Clock clock;
}  // namespace

namespace platform {
void SetClock(Clock substitute) { clock = std::move(substitute); }
void ResetClock() { clock = Clock{}; }
}  // namespace platform

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = clock.frequency ? clock.frequency()
                                          : static_cast<int64_t>(SDL_GetPerformanceFrequency());
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = clock.counter ? clock.counter()
                                    : static_cast<int64_t>(SDL_GetPerformanceCounter());
    return TRUE;
}

// 32-bit, wraps like the original.
DWORD timeGetTime() {
    if (clock.milliseconds) return clock.milliseconds();
    return static_cast<DWORD>(SDL_GetTicks64());
}
