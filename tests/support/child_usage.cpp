// child_usage.cpp - fork, measure in the child, send the numbers back
// through a pipe.

#include "tests/support/child_usage.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

long residentKb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double cpuSeconds(const struct rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

ChildUsage RunInChild(const std::function<int()>& work) {
    ChildUsage usage;
    int channel[2];
    if (pipe(channel) != 0) return usage;
    pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return usage;
    }
    if (child == 0) {
        close(channel[0]);
        // Work that never ends is ended: the child then reports nothing.
        alarm(30);
        // A new process starts its peak afresh; what it shares with the
        // parent counts as resident from the start.
        long before = residentKb();
        struct rusage start;
        getrusage(RUSAGE_SELF, &start);
        // Nothing may leave the child but its exit: an exception would run
        // the rest of the test program a second time.
        int result = 255;
        try {
            result = work();
        } catch (...) {
        }
        struct rusage end;
        getrusage(RUSAGE_SELF, &end);
        ChildUsage measured;
        measured.peakGrowthKb = end.ru_maxrss - before;
        measured.cpuSeconds = cpuSeconds(end) - cpuSeconds(start);
        ssize_t ignored = write(channel[1], &measured, sizeof measured);
        (void)ignored;
        _exit(result & 0xFF);
    }
    close(channel[1]);
    ChildUsage measured;
    bool got = read(channel[0], &measured, sizeof measured) == ssize_t(sizeof measured);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got && WIFEXITED(status)) {
        usage = measured;
        usage.finished = true;
        usage.result = WEXITSTATUS(status);
    }
    return usage;
}
