// ParticleEmitter.h - the particle system of sparks, glows, impacts and
// flares: releases particles from a drifting point at a rate up to a limit,
// each in a random direction at one speed; ages them (faster as they fade),
// optionally fades their alpha with their life, plays a flip-book of texture
// cells over their life and draws each as a quad streaked along its
// velocity. It is finished once its limit is reached and every particle is
// dead; a limit of 0 never finishes.

#pragma once

#include "graphics/ParticleSystem.h"

class ParticleEmitter : public ParticleSystem {
public:
    // Every other field is set by SetParams, which the creator calls before
    // handing the emitter to ParticleManager::Add.
    ParticleEmitter(ParticleManager* manager, int count, D3DXVECTOR3 position, D3DXVECTOR3 drift,
                    DWORD reserved, int blendMode, int textureHandle);
    ~ParticleEmitter() override;

    // What SetParams was given, and the drift of the constructor.
    struct Params {
        int rate, limit;
        float speed, size, streak;
        unsigned frames;
        D3DXVECTOR3 drift;
    };
    Params GetParams() const { return Params{rate, limit, speed, size, streak, frames, drift}; }

    // Reseeds the random generator, starts the release count afresh, turns
    // fadeAlpha on and sets the radius to (size + streak) / 2 x speed.
    // frames is the number of flip-book cells; 1 (or 0) is the whole texture.
    void SetParams(int rate, int limit, float speed, float size, float streak, unsigned frames);

    // False once nothing is alive and the limit (not 0) has been reached.
    bool Update(float dt) override;
    // Streaked quads in view space from the device's view transform.
    void BuildQuads() override;

private:
    int rate;           // particles per second
    int limit;          // total to release; 0: no limit
    int emitted;        // released so far
    float speed;        // world units per second
    float size;         // of every released particle
    float streak;       // seconds of velocity from head to tail
    unsigned frames;    // flip-book cells
    D3DXVECTOR3 drift;  // velocity of the emission point

public:
    // Written by the game right after SetParams.
    float lifeScale;  // divides the rate at which life falls; 1 after construction
    bool fadeAlpha;   // the particles' alpha follows their life
};
