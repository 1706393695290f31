// Particle.h - one particle of a ParticleSystem: a position with its
// previous value, a velocity, a colour, a life that falls from 1 and a size.

#pragma once

#include "graphics/Positionable.h"
#include "platform/d3d8/d3d8types.h"

class Particle final : public Positionable {
public:
    // Nothing is set here; ParticleSystem::Init gives every particle its
    // first values.
    Particle() = default;
    ~Particle() = default;

    // The Positionable field itself, for the system's per-frame loops.
    D3DXVECTOR3& Position() { return position; }
    const D3DXVECTOR3& Position() const { return position; }

    D3DXVECTOR3 previousPosition;  // before the last step; moved by Translate too
    D3DXVECTOR3 velocity;          // world units per second
    D3DCOLOR color;                // all four corners
    float life;                    // 1 when emitted; dead once below 0
    float size;                    // side of the quad, world units
    bool alive;                    // only live particles are updated and drawn
};
