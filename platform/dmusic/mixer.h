// mixer.h - adds every playing instance of every segment into 16-bit stereo
// at the output rate. Private to platform/dmusic and its benchmark; no SDL
// here: the audio callback, the silent output and the benchmark all call
// Mix.
//
// Thread-safe: Mix runs on the audio thread, everything else on the game's.

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dmusic/clip.h"

namespace platform::dmusic {

// The 3D buffer of an audio path: where its sounds are.
struct Placement {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class Mixer {
public:
    // An instance that plays once and then repeats times more
    // (DMUS_SEG_REPEAT_INFINITE: until stopped); owner is the segment's id.
    // A placement puts it on a 3D path; null plays it centred at full volume.
    void Play(std::shared_ptr<const Clip> clip, uint64_t owner, DWORD repeats,
              std::shared_ptr<const Placement> placement);
    void Stop(uint64_t owner);
    void StopAll();
    bool IsPlaying(uint64_t owner) const;
    void Place(Placement& placement, float x, float y, float z);

    // Writes frames frames of interleaved stereo and moves every instance on.
    void Mix(int16_t* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const Clip> clip;
        std::shared_ptr<const Placement> placement;
        uint64_t owner;
        size_t position;  // next frame
        DWORD repeatsLeft;
    };
    // Adds one voice into the accumulators; false when it has ended.
    bool MixVoice(Voice& voice, int32_t* accumulator, int frames);

    mutable std::mutex lock;
    std::vector<Voice> voices;
    std::vector<int32_t> accumulator;
};

// Left and right gains of a sound at a position: balance by the direction's
// x, attenuation 1 within one unit, then 1 / distance.
void GainsAt(const Placement& placement, float& left, float& right);

}  // namespace platform::dmusic
