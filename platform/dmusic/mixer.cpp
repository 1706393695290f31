// mixer.cpp - the sum of every playing instance.

#include "platform/dmusic/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/dmusic/dmusic.h"

namespace platform::dmusic {

//==============================================================================
// Placement
//==============================================================================
void GainsAt(const Placement& p, float& left, float& right) {
    // For (3, 0, 4) the distance is 5, the attenuation 0.2 and the pan 0.6, so left is 0.2 * 0.4 =
    // 0.08 and right stays 0.2. Only the side away from the sound is turned down.
    float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    float attenuation = distance <= 1.0f ? 1.0f : 1.0f / distance;
    // At the origin there is no direction; pan 0 avoids dividing by zero and leaves both gains at
    // 1.
    float pan = distance > 0.0f ? p.x / distance : 0.0f;  // -1 left .. 1 right
    left = attenuation * (pan > 0.0f ? 1.0f - pan : 1.0f);
    right = attenuation * (pan < 0.0f ? 1.0f + pan : 1.0f);
}

//==============================================================================
// Mixer
//==============================================================================
void Mixer::Play(std::shared_ptr<const Clip> clip, uint64_t owner, DWORD repeats,
                 std::shared_ptr<const Placement> placement) {
    // MixVoice depends on this: with a clip of zero frames its loop would never advance, and an
    // infinite repeat would hang the audio thread while it holds the lock.
    if (!clip || clip->Frames() == 0) return;  // nothing to hear, nothing to loop
    std::lock_guard<std::mutex> guard(lock);
    voices.push_back(Voice{std::move(clip), std::move(placement), owner, 0, repeats});
}

// Removes every instance the owner has, as one segment may be playing several times at once.
void Mixer::Stop(uint64_t owner) {
    std::lock_guard<std::mutex> guard(lock);
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [owner](const Voice& v) { return v.owner == owner; }),
                 voices.end());
}

void Mixer::StopAll() {
    std::lock_guard<std::mutex> guard(lock);
    voices.clear();
}

// An ended instance counts as playing until the Mix call that reaches its end drops it.
bool Mixer::IsPlaying(uint64_t owner) const {
    std::lock_guard<std::mutex> guard(lock);
    for (const Voice& v : voices)
        if (v.owner == owner) return true;
    return false;
}

// Takes the mixer's lock because MixVoice reads the same Placement during Mix; without it a block
// could use a half-updated position. Voices sharing the placement all move together, from the next
// Mix on.
void Mixer::Place(Placement& placement, float x, float y, float z) {
    std::lock_guard<std::mutex> guard(lock);
    placement.x = x;
    placement.y = y;
    placement.z = z;
}

// Runs with the lock already held by Mix. On entry voice.position is below the clip's frame count,
// and each pass copies up to the end of the clip or of the block, whichever comes first, so a
// short clip can loop several times in one block.
bool Mixer::MixVoice(Voice& voice, int32_t* acc, int frames) {
    const int16_t* samples = voice.clip->samples.data();
    size_t clipFrames = voice.clip->Frames();
    bool centred = !voice.placement;
    // Gains in 1/65536 steps: integer mixing in the inner loop.
    int32_t gainLeft = 65536, gainRight = 65536;
    if (!centred) {
        float left, right;
        GainsAt(*voice.placement, left, right);
        // A gain of 0.2 becomes 13107, and a sample of 10000 then contributes (10000 * 13107) >>
        // 16 = 1999. Gains are computed once per block.
        gainLeft = static_cast<int32_t>(left * 65536.0f);
        gainRight = static_cast<int32_t>(right * 65536.0f);
    }
    int done = 0;
    while (done < frames) {
        size_t n = std::min<size_t>(clipFrames - voice.position, static_cast<size_t>(frames - done));
        const int16_t* in = samples + voice.position * kOutputChannels;
        int32_t* out = acc + done * kOutputChannels;
        if (centred) {
            for (size_t i = 0; i < n * kOutputChannels; ++i) out[i] += in[i];
        } else {
            for (size_t i = 0; i < n; ++i) {
                out[2 * i] += static_cast<int32_t>((int64_t{in[2 * i]} * gainLeft) >> 16);
                out[2 * i + 1] += static_cast<int32_t>((int64_t{in[2 * i + 1]} * gainRight) >> 16);
            }
        }
        done += static_cast<int>(n);
        voice.position += n;
        if (voice.position < clipFrames) continue;
        // With a repeat count of 2 the clip plays three times: the count goes 2, 1, 0, and the
        // next end finishes the voice. The infinite value is not counted down.
        if (voice.repeatsLeft == 0) return false;
        if (voice.repeatsLeft != DMUS_SEG_REPEAT_INFINITE) --voice.repeatsLeft;
        voice.position = 0;
    }
    return true;
}

// Sums in 32 bits and clamps only once at the end, so loud voices that cancel each other out are
// not clipped on the way.
void Mixer::Mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> guard(lock);
    size_t count = static_cast<size_t>(frames) * kOutputChannels;
    // The buffer only grows, so blocks of a steady size allocate it just once.
    if (accumulator.size() < count) accumulator.resize(count);
    std::fill(accumulator.begin(), accumulator.begin() + count, 0);
    size_t kept = 0;
    for (size_t i = 0; i < voices.size(); ++i) {
        // Surviving voices slide down over ended ones in their original order, and the resize
        // below cuts off the leftovers.
        if (!MixVoice(voices[i], accumulator.data(), frames)) continue;
        if (kept != i) voices[kept] = std::move(voices[i]);
        ++kept;
    }
    voices.resize(kept);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(accumulator[i], -32768, 32767));
}

}  // namespace platform::dmusic
