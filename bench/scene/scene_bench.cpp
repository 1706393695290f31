// scene_bench.cpp - one Scene::Update (update pass, all-pairs collision,
// removal of the dead) with N active, collidable objects that do nothing
// in their own Update and never touch: the time per frame and per pair test.

#include <benchmark/benchmark.h>

#include "graphics/Object3D.h"
#include "graphics/Scene.h"

namespace {

void SceneUpdate(benchmark::State& state) {
    const int n = int(state.range(0));
    Scene scene;
    for (int i = 0; i < n; ++i) {
        Object3D* o = new Object3D;
        // A grid 100 units apart: radius 1, no pair overlaps.
        o->SetPosition(float(i % 64) * 100.0f, 0.0f, float(i / 64) * 100.0f);
        o->SetRadius(1.0f);
        int id;
        scene.Add(id, o);
    }
    for (auto _ : state) {
        scene.Update(0.016f);
        benchmark::ClobberMemory();
    }
    const double pairs = double(n) * double(n - 1) / 2.0;
    state.counters["pairs"] = pairs;
    // Seconds per pair test, shown with its SI prefix (n = nanoseconds).
    state.counters["per_pair"] = benchmark::Counter(pairs * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(SceneUpdate)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
