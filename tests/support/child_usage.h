// child_usage.h - runs a piece of work in a child process and reports what
// it cost there: how far its peak memory rose above what the process held
// when the work began, and the processor time it took (which, unlike the
// time on the clock, does not grow when the machine is busy). A reader that
// takes memory without bound shows it here without taking the test program
// with it.

#pragma once

#include <functional>

struct ChildUsage {
    bool finished = false;  // the child ran the work within 30 s and exited normally
    int result = -1;        // the work's return value, 0 to 255; 255 when it threw
    long peakGrowthKb = 0;
    double cpuSeconds = 0;
};

ChildUsage RunInChild(const std::function<int()>& work);

// The bounds a test sets, as they hold in this build. AddressSanitizer holds
// freed memory back (up to its 256 MB quarantine) and runs about three times
// slower, so there the peak also counts what the work freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr long PeakGrowthBoundKb(long kb) { return 2 * kb + 256 * 1024; }
constexpr double CpuBoundSeconds(double seconds) { return 3 * seconds; }
#else
constexpr long PeakGrowthBoundKb(long kb) { return kb; }
constexpr double CpuBoundSeconds(double seconds) { return seconds; }
#endif
