// bench/frames - the game's own frames on the OpenGL device at 800 x 600:
// the start screen, a level-1 frame and the busiest frame of the campaign
// (the last level with flames, a shockwave, power-ups, explosions and the
// HUD). For each, the median CPU time per frame (every thread of the
// process, so llvmpipe's too) with the general fixed-function program and
// with the programs made for each state, and their ratio; the same drawn
// off screen and copied to the window; the pixels that differ between the
// two programs; then the real game's time to its first window, CPU load
// and peak memory. Needs a display (xvfb-run) and, for comparable
// numbers, LP_NUM_THREADS=1.
//
//   LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/frames/bench_frames
//
// --frames leaves out the real game; --general or --specialised draws
// only with that program and --scene WORD only the frames whose name
// starts with it (for a profiler); --shots DIR keeps each frame drawn both
// ways as PNG files.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/frames/real_game.h"
#include "foundation/Exception.h"
#include "game/Asteroid.h"
#include "game/Effects.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/InfoScreen.h"
#include "game/Level.h"
#include "game/PlayerShip.h"
#include "game/PlayingStep.h"
#include "game/PowerUp.h"
#include "game/Weapons.h"
#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "platform/win32/win32.h"
#include "tests/support/test_png.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kRounds = 6;          // alternating general and specialised
constexpr int kFramesPerRound = 8;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Row {
    std::string name;
    double generalMs = 0, specialisedMs = 0;  // drawing into the window, as the game does
    double offScreenMs = 0;                   // specialised, off screen and copied to the window
    size_t programs = 0;
    size_t differing = 0;  // pixels of the frame that differ between the two programs
};

std::string shotFolder;
std::vector<bool> programChoices = {true, false};

// Median CPU time of the frame per program, in rounds of each; the first
// frame of each program is left out (it compiles).
std::vector<double> timeFrames(const std::function<void()>& frame, const std::vector<bool>& choices) {
    std::vector<std::vector<double>> times(choices.size());
    for (bool g : choices) {
        platform::d3d8::SetGeneralProgram(g);
        frame();
    }
    for (int round = 0; round < kRounds; ++round)
        for (size_t c = 0; c < choices.size(); ++c) {
            platform::d3d8::SetGeneralProgram(choices[c]);
            for (int i = 0; i < kFramesPerRound; ++i) {
                double start = cpuMs();
                frame();
                times[c].push_back(cpuMs() - start);
            }
        }
    platform::d3d8::SetGeneralProgram(false);
    std::vector<double> medians;
    for (auto& t : times) medians.push_back(median(t));
    return medians;
}

// The frame drawn with the program chosen, as its pixels (off screen: the
// frame stays readable after Present).
std::vector<uint32_t> picture(const std::function<void()>& frame, bool general, const std::string& name) {
    platform::d3d8::SetGeneralProgram(general);
    crt::srand(7);  // flames turn at random as they are drawn
    frame();
    platform::d3d8::SetGeneralProgram(false);
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    platform::d3d8::ReadBackBuffer(engineSystems.device->GetD3DDevice(), pixels, w, h);
    if (!shotFolder.empty())
        WritePng(shotFolder + "/" + name + (general ? "-general.png" : "-specialised.png"), w, h, pixels, false);
    return pixels;
}

size_t differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

void steps(int count, const std::function<void()>& each = {}) {
    for (int i = 0; i < count; ++i) {
        if (each) each();
        RunPlayingStep(kStep);
    }
}

// The level's fade-in and name are over; nothing shakes the camera.
void settle() {
    gameClock.Advance(5.0f);
    messageText = "";
    shakeActive = false;
}

// The last level in full fight: flames fired for a second, a shockwave
// among the asteroids, explosions, power-ups, the thrusters and the shield.
void busiestFrameState() {
    LoadLevel("level6.xml");
    steps(30);
    PlayerShip* ship = playerShip;
    float interval = fireInterval;
    fireInterval = 40.0f;  // the flamethrower's, as its key sets it
    ship->weapon = 1;
    ship->ammo[1] = 1000;
    steps(75, [&] { Fire(ship); });
    ship->weapon = 3;
    ship->ammo[3] = 1;
    ship->powerLevel[3] = 3;
    Fire(ship);
    fireInterval = interval;
    for (float x : {-150.0f, 0.0f, 150.0f}) CreateExplosion(D3DXVECTOR3(x, 0.0f, 120.0f), 40.0f);
    Asteroid source;
    source.SetPositionVector(D3DXVECTOR3(-60.0f, 0.0f, -80.0f));
    source.StoreVelocity(5.0f, 0.0f, 3.0f);
    for (int i = 0; i < 60; ++i) SpawnPowerUp(&source, ship);  // one in ten spawns
    steps(12);
    settle();
    ship->thrusting = true;
    ship->shieldOn = true;
}

int run(int argc, char** argv) {
    bool realGame = true;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames") realGame = false;
        if (a == "--general") programChoices = {true};
        if (a == "--specialised") programChoices = {false};
        if (a == "--shots" && i + 1 < argc) shotFolder = argv[++i];
        if (a == "--scene" && i + 1 < argc) only = argv[++i];
    }
    if (!shotFolder.empty()) shotFolder = std::filesystem::absolute(shotFolder).string();
    // The real game first, as players run it and with one llvmpipe thread.
    RealGameNumbers real, oneThread;
    real.failure = oneThread.failure = "left out (--frames)";
    if (realGame) {
        real = MeasureRealGame(GAME_DIR, nullptr);
        oneThread = MeasureRealGame(GAME_DIR, "1");
    }

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(GAME_DIR) != 0) {
        std::fprintf(stderr, "no game folder %s\n", GAME_DIR);
        return 1;
    }
    platform::d3d8::SetFramePacing(false);
    game = new Game();
    game->Create("Quorv", "Quorvane - Another one of those pointless games in which you shoot asteroids", 100,
                 100, 800, 620);
    game->Show();
    game->OnInit();
    if (!engineSystems.device || !engineSystems.device->GetD3DDevice()) {
        std::fprintf(stderr, "no OpenGL device (is there a display?)\n");
        return 1;
    }

    struct Scene {
        const char* name;
        std::function<void()> setUp, frame;
    };
    const std::vector<Scene> allScenes = {
        // The start screen once its fade-in is over: a still picture.
        {"start screen",
         [] {
             ShowInfoScreenFrame("startscreen.png", 50000.0f, 500.0f, 0.0f);
             ShowInfoScreenFrame("startscreen.png", 50000.0f, 500.0f, 1.0f);
         },
         [] { ShowInfoScreenFrame("startscreen.png", 50000.0f, 500.0f, 0.0f); }},
        {"level 1",
         [] {
             LoadLevel("level1.xml");
             steps(60);
             settle();
         },
         [] { game->OnRender(); }},
        {"busiest (level 6 in fight)", busiestFrameState, [] { game->OnRender(); }},
    };
    std::vector<Scene> scenes;
    for (const Scene& s : allScenes)
        if (std::string(s.name).rfind(only, 0) == 0) scenes.push_back(s);
    std::vector<Row> rows(scenes.size());
    // As the game draws: straight into the window.
    for (size_t i = 0; i < scenes.size(); ++i) {
        crt::srand(1);  // the same asteroids and effects in every run
        scenes[i].setUp();
        std::vector<double> ms = timeFrames(scenes[i].frame, programChoices);
        rows[i].name = scenes[i].name;
        for (size_t c = 0; c < programChoices.size(); ++c)
            (programChoices[c] ? rows[i].generalMs : rows[i].specialisedMs) = ms[c];
    }
    const bool direct = platform::d3d8::DrawsIntoWindow(engineSystems.device->GetD3DDevice());
    // Off screen, as the device draws when the window's buffers differ:
    // the cost of the copy to the window, and the pictures, read back.
    platform::d3d8::SetOffScreenBackBuffer(true);
    game->Deactivate();
    game->Activate();
    for (size_t i = 0; i < scenes.size(); ++i) {
        crt::srand(1);
        scenes[i].setUp();
        rows[i].offScreenMs = timeFrames(scenes[i].frame, {false}).front();
        std::string file = scenes[i].name;
        std::replace(file.begin(), file.end(), ' ', '-');
        rows[i].differing = differingPixels(picture(scenes[i].frame, true, file), picture(scenes[i].frame, false, file));
        rows[i].programs = platform::d3d8::MadeProgramCount(engineSystems.device->GetD3DDevice());
    }

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("CPU ms per frame, median of %d frames each, 800 x 600, LP_NUM_THREADS=%s\n",
                kRounds * kFramesPerRound, threads ? threads : "(unset)");
    std::printf("drawing %s; off screen: specialised, drawn off screen and copied to the window\n",
                direct ? "straight into the window" : "off screen (the window's buffers differ)");
    std::printf("%-28s %10s %12s %7s %11s %9s %10s\n", "frame", "general", "specialised", "ratio", "off screen",
                "programs", "px differ");
    for (const Row& r : rows)
        std::printf("%-28s %10.2f %12.2f %6.1fx %11.2f %9zu %10zu\n", r.name.c_str(), r.generalMs,
                    r.specialisedMs, r.specialisedMs > 0 ? r.generalMs / r.specialisedMs : 0.0, r.offScreenMs,
                    r.programs, r.differing);
    std::printf("\nreal game (build/game/quorvane), llvmpipe's own thread count:\n");
    PrintRealGame(real);
    std::printf("real game, LP_NUM_THREADS=1:\n");
    PrintRealGame(oneThread);

    game->OnShutdown();
    return 0;
}

}  // namespace

// A window that cannot be made (no display, say) is thrown as an
// Exception: said in one line, instead of ending by std::terminate.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const Exception& e) {
        std::fprintf(stderr, "bench_frames stopped: %s: %s\n", e.GetWhere(), e.GetMessage());
        return 1;
    }
}
