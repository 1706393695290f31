// LightSequence.h - a scene object of kind 0 that shows one Light at a time
// out of a timed series of frames. Each frame starts at its start time on
// the frame timer; the sequence can loop, and after its lifetime (0 =
// forever) it removes itself from its scene.
//
// Use: construct; SetFrameCount, SetLifetime, SetLoop, SetName as needed;
// SetLight for every frame (frame -1 for a one-frame sequence); Scene::Add.
// The sequence owns its lights. It must be in a scene before its first
// Update, which may delete it.

#pragma once

#include "graphics/SceneObject.h"

class Light;
class Timer;

class LightSequence : public SceneObject {
public:
    LightSequence();
    ~LightSequence() override;

    void Init() override;
    void Release() override;
    void Update(float dt) override;

    // New, empty tables of n frames (n of at least 1; other values are
    // ignored). The lights already set are not freed.
    virtual void SetFrameCount(int n);
    virtual void SetLifetime(float seconds);
    virtual float GetLifetime();
    virtual void SetLoop(bool loop);
    virtual bool GetLoop();
    // -1: the current frame's light. Null when that frame has none.
    virtual Light* GetLight(int frame = -1);
    // Takes ownership of the light. Frame -1 is frame 0, keeping its start
    // time; a light replaced in its frame is deleted. An index outside the
    // frames stores nothing and leaves the light the caller's.
    virtual void SetLight(Light* light, int frame, float startTime);

    int GetCurrentFrame() const { return currentFrame; }
    int GetFrameCount() const { return frameCount; }

private:
    // Deletes the two tables (not the lights) and makes them for n frames.
    void MakeTables(int n);

    Light** lights;       // the light of each frame, frame count entries; owned
    Timer* frameTimer;    // time since the current cycle began
    Timer* lifetimeTimer; // time since the sequence was made
    float lifetime;       // seconds; 0 = never expires
    float* startTimes;    // seconds on the frame timer, frame count entries
    int currentFrame;     // the frame shown; -1 only inside Update
    int frameCount;
    bool loop;            // restart the frame timer at the last frame
};
