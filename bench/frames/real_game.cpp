// real_game.cpp - runs the game program and reads it from outside: the
// window found by xdotool, CPU times and VmHWM from /proc.

#include "bench/frames/real_game.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Must match the window title the game sets, letter for letter, since the search anchors it at
// both ends. It also goes inside single quotes in a shell command, so an apostrophe here would
// break that command.
const char* const kTitle = "Quorvane - Another one of those pointless games in which you shoot asteroids";

// Returns what the command printed. The exit status is dropped, so callers take empty output to
// mean failure or nothing found.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// user + system CPU seconds of every thread of the process.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or brackets, so fields are
    // counted from the last closing one. Skipping two characters lands on field 3; fields 14 and
    // 15 are the user and system ticks.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The kernel's high-water mark does not fall, so the value read in the level also covers the start
// screen before it.
long peakKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Divides by the measured time, since a sleep may overrun. Three CPU seconds over four give 0.75,
// and several busy threads can push it above 1.
double coresOver(pid_t pid, double seconds) {
    double before = cpuSeconds(pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return (cpuSeconds(pid) - before) / wall;
}

// Held for a few frames, so that the game's polled keyboard sees it.
void press(const std::string& window, const char* key) {
    run("xdotool windowfocus " + window + " 2>/dev/null");
    run(std::string("xdotool keydown ") + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    run(std::string("xdotool keyup ") + key);
}

}  // namespace

// A null llvmpipeThreads removes the variable for the game, so a value set for this program does
// not carry over. The figures count only when ran is true; otherwise failure says why.
RealGameNumbers MeasureRealGame(const std::string& gameDir, const char* llvmpipeThreads) {
    RealGameNumbers n;
    if (run("command -v xdotool").empty()) {
        n.failure = "xdotool is not installed";
        return n;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (llvmpipeThreads)
            setenv("LP_NUM_THREADS", llvmpipeThreads, 1);
        else
            unsetenv("LP_NUM_THREADS");
        if (chdir(gameDir.c_str()) == 0) execl("./quorvane", "quorvane", static_cast<char*>(nullptr));
        // Reached only when the folder or program could not be opened. _exit skips the exit
        // handlers and buffered output copied from the parent.
        _exit(127);
    }
    if (pid < 0) {
        n.failure = "fork failed";
        return n;
    }
    const std::string search = std::string("xdotool search --onlyvisible --name '^") + kTitle + "$' 2>/dev/null";
    std::string window;
    while (window.empty()) {
        window = run(search);
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (window.empty() && waited > 20) break;
        if (window.empty()) continue;
        n.windowSeconds = waited;
    }
    if (window.empty()) {
        n.failure = "no game window within 20 s";
    } else {
        // The search prints one window id per line; the first is used.
        window = window.substr(0, window.find('\n'));
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the start screen's fade-in
        n.startScreenCores = coresOver(pid, 4);
        n.startScreenPeakKb = peakKb(pid);
        press(window, "space");  // the start screen ends
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        press(window, "space");  // so does the campaign's first picture
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        n.levelCores = coresOver(pid, 4);
        n.levelPeakKb = peakKb(pid);
        n.ran = true;
    }
    // Runs whether or not a window appeared. Waiting for the killed process removes its entry and
    // makes sure it is gone before a caller starts another measurement.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return n;
}

void PrintRealGame(const RealGameNumbers& n) {
    if (!n.ran) {
        std::printf("  not measured: %s\n", n.failure.c_str());
        return;
    }
    std::printf("  window shown after      %6.3f s\n", n.windowSeconds);
    std::printf("  start screen CPU        %6.0f %% of a core\n", n.startScreenCores * 100);
    std::printf("  level 1 CPU             %6.0f %% of a core\n", n.levelCores * 100);
    std::printf("  peak RSS, start screen  %6.1f MB\n", double(n.startScreenPeakKb) / 1024);
    std::printf("  peak RSS, level 1       %6.1f MB\n", double(n.levelPeakKb) / 1024);
}
