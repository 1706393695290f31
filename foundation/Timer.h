// Timer.h - a stopwatch of game time in whole milliseconds that moves only
// when it is advanced, so everything timed with it freezes while the game is
// paused.

#pragma once

#include <cstdint>

#include "foundation/TruncateToInt32.h"

class Timer {
public:
    Timer() : elapsed(0), running(false) {}
    ~Timer() {}

    void Reset() { elapsed = 0; }
    void Start() {
        elapsed = 0;
        running = true;
    }
    void Stop() { running = false; }
    // Drops the fraction of a millisecond: 0.0167 s adds 16. NaN adds
    // nothing; a time past the 32-bit range adds the range's end.
    void Advance(float seconds) {
        if (running) elapsed += static_cast<uint32_t>(TruncateToInt32(seconds * 1000.0f));
    }
    uint32_t GetElapsed() const { return elapsed; }
    bool IsRunning() const { return running; }

private:
    uint32_t elapsed;
    bool running;
};
