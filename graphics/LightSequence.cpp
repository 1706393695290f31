// LightSequence.cpp - frame choice, looping and lifetime of a light sequence.

#include "graphics/LightSequence.h"

#include <cstdint>

#include "foundation/Timer.h"
#include "foundation/TruncateToInt32.h"
#include "graphics/Light.h"
#include "graphics/Scene.h"

namespace {
// Seconds to whole milliseconds, truncated toward zero (NaN gives 0, a
// time past the 32-bit range the range's end).
uint32_t toMilliseconds(float seconds) {
    return static_cast<uint32_t>(TruncateToInt32(seconds * 1000.0f));
}
}  // namespace

// The pointers start null and frameCount 0 because Init begins with Release, which would otherwise
// delete through uninitialised values.
LightSequence::LightSequence()
    : lights(nullptr),
      frameTimer(nullptr),
      lifetimeTimer(nullptr),
      lifetime(0.0f),
      startTimes(nullptr),
      currentFrame(0),
      frameCount(0),
      loop(false) {
    InitDefaults();
}

LightSequence::~LightSequence() { Destroy(); }

void LightSequence::Init() {
    kind = kLightSequence;
    gameType = -1;
    updatable = true;
    visible = false;
    collidable = false;
    active = true;

    // A second Init must not leak what the first one made.
    LightSequence::Release();
    currentFrame = 0;
    lifetime = 0.0f;
    frameTimer = new Timer();
    lifetimeTimer = new Timer();
    // One empty frame starting at 0, so a one-light sequence needs no SetFrameCount call.
    MakeTables(1);
    loop = false;
    frameTimer->Start();
    lifetimeTimer->Start();
}

void LightSequence::Release() {
    // The lights go first, while the table and its count are still there to reach them.
    for (int i = 0; i < frameCount; ++i) {
        delete lights[i];
        lights[i] = nullptr;
    }
    delete[] lights;
    lights = nullptr;
    delete[] startTimes;
    startTimes = nullptr;
    // A count of 0 makes GetLight and SetLight refuse every index while the tables are null.
    frameCount = 0;
    delete frameTimer;
    frameTimer = nullptr;
    delete lifetimeTimer;
    lifetimeTimer = nullptr;
}

void LightSequence::MakeTables(int n) {
    delete[] lights;
    delete[] startTimes;
    lights = new Light*[n]();
    // Start times begin at 0, so a frame never given one counts as started at once.
    startTimes = new float[n]();
    frameCount = n;
    currentFrame = 0;
}

void LightSequence::SetFrameCount(int n) {
    if (n < 1) return;
    MakeTables(n);
}

void LightSequence::SetLifetime(float seconds) { lifetime = seconds; }
float LightSequence::GetLifetime() { return lifetime; }
void LightSequence::SetLoop(bool value) { loop = value; }
bool LightSequence::GetLoop() { return loop; }

Light* LightSequence::GetLight(int frame) {
    // An explicit index counts only while frame 0 is shown.
    int shown = (frame != -1 && currentFrame == 0) ? frame : currentFrame;
    if (shown < 0 || shown >= frameCount) return nullptr;
    return lights[shown];
}

void LightSequence::SetLight(Light* light, int frame, float startTime) {
    int slot = frame == -1 ? 0 : frame;
    if (slot < 0 || slot >= frameCount) return;
    // Setting the same light again, for example to change its start time, must not delete it.
    if (lights[slot] != light) delete lights[slot];
    lights[slot] = light;
    if (frame != -1) startTimes[slot] = startTime;
}

void LightSequence::Update(float dt) {
    if (!frameTimer || !lifetimeTimer) return;
    frameTimer->Advance(dt);
    lifetimeTimer->Advance(dt);

    // A lifetime of 2.5 gives 2500 ms; the sequence survives at exactly 2500 and goes at 2501.
    if (lifetime != 0.0f && toMilliseconds(lifetime) < lifetimeTimer->GetElapsed()) {
        // Deletes this sequence: nothing after it may touch a field.
        if (scene) scene->Remove(GetId());
        return;
    }

    // The highest index whose start time has passed wins, so start times should rise with the
    // index. With starts 0, 0.5 and 1.0 s and 700 ms elapsed, frame 1 is shown.
    currentFrame = -1;
    for (int i = 0; i < frameCount; ++i)
        if (frameTimer->GetElapsed() >= toMilliseconds(startTimes[i])) currentFrame = i;

    // No frame has started yet, as when the first start time is 0.2 s and only 100 ms have passed;
    // the sequence is then removed, not kept waiting.
    if (currentFrame == -1) {
        if (scene) scene->Remove(GetId());
        return;
    }

    // The timer restarts as soon as the last frame is reached, so that frame lasts until the next
    // Update and its start time sets the cycle length. The lifetime timer runs on, so a looping
    // sequence can still expire.
    if (currentFrame == frameCount - 1 && loop) {
        frameTimer->Stop();
        frameTimer->Reset();
        frameTimer->Start();
    }
}
