// particles_bench.cpp - the particle manager at its capacity: 512 emitters
// of 64 live particles each, updated and drawn once a frame at 800 x 600.
//
// Prints the median update time and draw time per frame, and the number of
// heap allocations made inside the measured frames (counted by replacing
// the global operator new); exits 1 when a frame allocated.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./particles_bench [frames]

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "foundation/MathHelpers.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleManager.h"
#include "graphics/device3d.h"
#include "platform/d3d8/d3d8_hooks.h"
#include "platform/win32/win32.h"
#include "tests/support/test_png.h"
#include "tests/support/test_window.h"

//==============================================================================
// Counting allocator
//==============================================================================
namespace {
// Fills one particle manager with 512 emitters, runs ten unmeasured frames, then times each
// further frame and prints medians. The replaced global operator new below feeds this counter,
// which main reads just before and just after the measured loop, so setup and reporting do not
// count. The exit code is 0 when the measured frames allocated nothing, 1 when they did and 2
// without a window.
std::atomic<uint64_t> allocations{0};
}  // namespace

// Counts before allocating, so a failed request counts too. A size of 0 asks malloc for 1 byte
// because malloc(0) may return null, which would be taken for exhaustion. Relaxed order is enough:
// only the total matters. The array form forwards here and is counted once; direct malloc calls
// are not counted.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kEmitters = 512;
constexpr int kParticles = 64;
// The simulated step is fixed, whatever a frame really takes. The emission setting kParticles * 60
// in main depends on it: 64 * 60 * 1/60 = 64, a full pool in one step.
constexpr float kDt = 1.0f / 60.0f;

// A soft round glow, written as a PNG for the device to load.
bool writeGlow(const std::string& path) {
    constexpr int side = 32;
    std::vector<uint32_t> pixels(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Maps pixel centres to the range -1 to 1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.96875, x
            // = 31 gives +0.96875.
            float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
            // Falls off with the squared distance from the centre; the corners lie outside the
            // unit circle and would go negative without the clamp.
            float v = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            uint32_t b = uint32_t(v * 255);
            // The same value goes into all four bytes, so alpha fades together with the colour.
            pixels[y * side + x] = b << 24 | b << 16 | b << 8 | b;
        }
    return WritePng(path, side, side, pixels);
}

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values: 300 samples give index 150.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which the max raises to 1 frame.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    // A wait for the next frame inside Present would be counted as draw time.
    platform::d3d8::SetFramePacing(false);

    HWND window = MakeTestWindow("particles", kWidth, kHeight);
    if (!window) {
        std::fprintf(stderr, "particles_bench: no window (is there a display?)\n");
        return 2;
    }

    // The inner block ends the life of the manager, then of the device, before the window they
    // draw to is destroyed.
    int result = 0;
    {
        Device3D device(window, false, float(kWidth), float(kHeight));
        // The process id keeps two runs at the same time from sharing one file.
        const std::string glow = "/tmp/particles_bench_glow_" + std::to_string(getpid()) + ".png";
        int texture = -1;
        if (writeGlow(glow)) device.LoadTexture(texture, glow.c_str(), true);
        // The file is needed only while the texture loads, so it is removed at once.
        std::remove(glow.c_str());

        // The game's camera: fixed above the play field looking down.
        D3DXVECTOR3 eye(0, 500, 0), at(0, 0, 0), up(0, 0, 1);
        D3DXMATRIX view, projection;
        // The view runs straight down the y axis, so up has to be another axis (here z); with y as
        // up the cross product would be zero and the matrix unusable.
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.785f, float(kWidth) / kHeight, 1.0f, 1000.0f);

        // Kept only to add up the live counts at the end, while the manager still exists.
        std::vector<ParticleEmitter*> emitters;
        ParticleManager manager(kEmitters);
        manager.SetDevice(&device);
        for (int i = 0; i < kEmitters; ++i) {
            D3DXVECTOR3 where(RandomFloat(500.0f) - 250.0f, 0.0f, RandomFloat(400.0f) - 200.0f);
            auto* emitter = new ParticleEmitter(&manager, kParticles, where, D3DXVECTOR3(1, 0, 0.5f), 0, 1, texture);
            // Release the whole pool in the first step, then keep it alive:
            // a long life and no limit.
            emitter->SetParams(kParticles * 60, 0, 20.0f, 4.0f, 0.25f, 1);
            emitter->lifeScale = 100.0f;
            manager.Add(emitter);
            emitters.push_back(emitter);
        }

        // Runs one whole frame; a null pointer skips that reading. The clock restarts after
        // Update, and the render and draw times share that second start, so the render time is a
        // part of the draw time and includes BeginScene, Clear and the matrix calls.
        auto frame = [&](double* updateMs, double* drawMs, double* renderMs) {
            auto start = std::chrono::steady_clock::now();
            manager.Update(kDt);
            if (updateMs) *updateMs = msSince(start);
            start = std::chrono::steady_clock::now();
            device.BeginScene();
            device.Clear(0xFF000000u);
            device.SetView(&view);
            device.SetProjection(&projection);
            manager.Render();
            if (renderMs) *renderMs = msSince(start);
            device.EndScene();
            device.Present();
            if (drawMs) *drawMs = msSince(start);
        };
        for (int i = 0; i < 10; ++i) frame(nullptr, nullptr, nullptr);  // warm up: every pool full

        std::vector<double> updates, draws, renders;
        // Room for every sample is reserved before the counter is read; otherwise a growing vector
        // would allocate inside the measured loop and fail the run.
        updates.reserve(frames);
        draws.reserve(frames);
        renders.reserve(frames);
        const uint64_t before = allocations.load();
        for (int i = 0; i < frames; ++i) {
            double u = 0, d = 0, r = 0;
            frame(&u, &d, &r);
            updates.push_back(u);
            draws.push_back(d);
            renders.push_back(r);
        }
        // Taken before any printing, since median copies its vector and so allocates.
        const uint64_t allocated = allocations.load() - before;

        std::printf("particles_bench: %d emitters x %d live particles, %d x %d, %d frames\n", kEmitters,
                    kParticles, kWidth, kHeight, frames);
        // With every pool full the sum is 512 * 64 = 32768; a lower figure means the timings were
        // taken under less load.
        int live = 0;
        for (ParticleEmitter* e : emitters) live += e->GetLiveCount();
        std::printf("  stored systems       %d, live particles %d\n", manager.GetSystemCount(), live);
        std::printf("  median update        %.3f ms/frame\n", median(updates));
        std::printf("  median draw          %.3f ms/frame (scene, Render, Present)\n", median(draws));
        std::printf("    of which Render    %.3f ms/frame (quads built, locked, draw calls issued)\n",
                    median(renders));
        std::printf("  heap allocations     %llu in the measured frames\n", (unsigned long long)allocated);
        if (allocated != 0) result = 1;
    }
    DestroyWindow(window);
    return result;
}
