/*
 * Builds a list of independent jobs and lets a pool of threads work through it. A shared counter
 * hands out job indices, and each failure is stored in that job's own slot. After all threads have
 * joined, the first failure in list order is rethrown; otherwise the count of written files is
 * returned.
 */
#include "assets/Generate.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "assets/Backgrounds.h"
#include "assets/Campaign.h"
#include "assets/DataFiles.h"
#include "assets/Hud.h"
#include "assets/Meshes.h"
#include "assets/Output.h"
#include "assets/ReadMe.h"
#include "assets/Screens.h"
#include "assets/Sounds.h"
#include "assets/Sprites.h"
#include "assets/Surfaces.h"

namespace {

using Job = std::function<void(Output&)>;

std::vector<Job> Jobs() {
    std::vector<Job> jobs;
    jobs.push_back(WriteDataFiles);
    // i is captured by value, because the job runs after the loop has ended.
    for (int i = 0; i < static_cast<int>(Levels().size()); ++i)
        jobs.push_back([i](Output& out) { MakeLevelBackground(out, i); });
    jobs.push_back(MakeStartScreen);
    jobs.push_back(MakeDeathScreen);
    for (int i = 0; i < static_cast<int>(PictureScreens().size()); ++i)
        jobs.push_back([i](Output& out) { MakePictureScreen(out, i); });
    // The braced list needs every maker to have the same signature.
    for (Job job : {MakeFlares, MakeBolts, MakeParticles, MakeExplosion, MakeShockwave, MakeShields,
                    MakeInterface, MakeStats, MakeGradient, MakeGlyphAtlases, MakeAsteroidSkins, MakeDetail,
                    MakeReflection, MakeSpaceshipSkin, WriteMeshes, MakeSoundEffects, MakeMusic, WriteReadMe,
                    MakeLauncherPicture})
        jobs.push_back(job);
    return jobs;
}

}  // namespace

int GenerateAll(const std::string& gameDir, const std::string& fontDir) {
    Output out(gameDir, fontDir);
    // Each job owns its files and its random streams, so running them on
    // several threads changes nothing in the output.
    const std::vector<Job> jobs = Jobs();
    // Sized before the threads start and never resized, so workers can write to separate slots
    // without a lock.
    std::vector<std::exception_ptr> errors(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        // The atomic increment gives each index to one worker only.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i](out);
            } catch (...) {
                // An exception leaving a thread would end the program, so it is kept here and the
                // worker goes on to the next job.
                errors[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, which becomes one thread; 24 becomes 16.
    unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // Joining comes first, so that errors is complete when it is read and no worker still uses
    // these locals.
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return static_cast<int>(out.Written().size());
}
