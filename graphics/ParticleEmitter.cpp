// ParticleEmitter.cpp - release, ageing and the streaked, flip-booked quads.

#include "graphics/ParticleEmitter.h"

#include <cmath>

#include "foundation/MathHelpers.h"
#include "graphics/ColorARGB.h"
#include "graphics/Particle.h"
#include "graphics/ParticleVertex.h"
#include "graphics/device3d.h"

namespace {

// Runs a pool of particles that are released, aged and reused, and shapes the quads they are drawn
// with. The constructor builds the pool, SetParams must follow to give it a rate, and Update then
// ages the live particles before it releases new ones into dead slots. BuildQuads reads the
// outcome when the base class renders. The return value of Update tells the manager whether to
// keep the emitter.
constexpr float kFullTurn = 6.28f;
constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFF;

// The texture rectangle of a particle's flip-book cell: the cells play from
// the top-left to the last as life falls from 1 to 0, row by row.
void flipBookCell(unsigned frames, unsigned side, float life, float* top, float* bottom,
                  float* left, float* right) {
    // Testing side as well keeps the divisions below away from zero.
    if (frames <= 1 || side == 0) {
        *top = 0.0f, *bottom = 1.0f, *left = 0.0f, *right = 1.0f;
        return;
    }
    // k = frames - trunc(frames x life); cell k - 1, or 0 when k is 0.
    long long k = static_cast<long long>(frames) -
                  static_cast<long long>(static_cast<float>(frames) * life);
    // With 16 frames and side 4, life 1 gives k = 0 and cell 0; life 0.5 gives k = 8 and cell 7,
    // which is row 1, column 3; life 0 gives k = 16 and cell 15.
    long long cell = k > 0 ? k - 1 : 0;
    // A life below 0 would push k past frames; this holds it at the last cell.
    if (cell >= static_cast<long long>(frames)) cell = frames - 1;
    const unsigned row = static_cast<unsigned>(cell) / side;
    const unsigned column = static_cast<unsigned>(cell) % side;
    const float cellSide = 1.0f / static_cast<float>(side);
    *top = row * cellSide;
    *bottom = *top + cellSide;
    *left = column * cellSide;
    *right = *left + cellSide;
}

}  // namespace

//==============================================================================
// Lifetime and parameters
//==============================================================================
ParticleEmitter::ParticleEmitter(ParticleManager* manager, int count, D3DXVECTOR3 position,
                                 D3DXVECTOR3 drift, DWORD reserved, int blendMode,
                                 int textureHandle)
    : rate(0), limit(0), emitted(0), speed(0.0f), size(0.0f), streak(0.0f), frames(1),
      drift(drift), lifeScale(1.0f), fadeAlpha(false) {
    // Until SetParams runs, rate 0 releases nothing, while limit 0 keeps Update returning true.
    ParticleSystem::Init(manager, count, position, reserved, blendMode, textureHandle);
}

// The base destructor calls Destroy again and then finds only null pointers.
ParticleEmitter::~ParticleEmitter() { ParticleSystem::Destroy(); }

void ParticleEmitter::SetParams(int newRate, int newLimit, float newSpeed, float newSize,
                                float newStreak, unsigned newFrames) {
    SeedRandom();
    rate = newRate;
    limit = newLimit;
    speed = newSpeed;
    size = newSize;
    streak = newStreak;
    frames = newFrames;
    emitted = 0;
    fadeAlpha = true;
    SetRadius((size + streak) / 2.0f * speed);
}

//==============================================================================
// Step
//==============================================================================
bool ParticleEmitter::Update(float dt) {
    bool result = false;
    if (!particles) return result;
    // Moves the release point alone; particles already out follow their own velocity.
    position += drift * dt;

    for (int i = 0; i < count; ++i) {
        Particle* p = particles[i];
        if (!p->alive) continue;
        p->previousPosition = p->Position();
        // Life falls by 0.3 per second when fresh and by 0.4 near the end, so a particle lasts
        // about 2.9 seconds at lifeScale 1. lifeScale must be above 0.
        p->life = p->life - (0.4f - p->life / 10.0f) * dt / lifeScale;
        p->color = fadeAlpha ? (ColorByte(p->life) << 24 | 0x00FFFFFFu) : kOpaqueWhite;
        // With the new life: 1x the velocity when fresh, nearly 2x at the end.
        p->Position() += p->velocity * dt * (2.0f - p->life);
        if (p->life < 0.0f)
            p->alive = false;
        else
            result = true;
    }

    // Particles that died in the loop above can be reused in this same step.
    if (emitted < limit || limit == 0) {
        result = true;
        // Nothing carries over: a rate x dt below 1 releases nothing. No step
        // can release more than the pool holds, which also keeps a wild
        // rate x dt from overflowing the count.
        const float wanted = static_cast<float>(rate) * dt;
        int n = wanted >= static_cast<float>(count) ? count : static_cast<int>(wanted);
        // With a limit of 10 and 8 already released, a wish for 5 is cut to 2.
        if (limit != 0 && emitted + n > limit) n = limit - emitted;
        for (int i = 0; i < count && n > 0; ++i) {
            Particle* p = particles[i];
            if (p->alive) continue;
            const float yaw = RandomFloat(kFullTurn);
            const float pitch = RandomFloat(kFullTurn);
            // (0, 0, 1) turned by yaw-pitch-roll with roll 0.
            const D3DXVECTOR3 direction(std::cos(pitch) * std::sin(yaw), -std::sin(pitch),
                                        std::cos(pitch) * std::cos(yaw));
            p->alive = true;
            p->life = 1.0f;
            p->color = kOpaqueWhite;
            p->size = size;
            p->velocity = direction * speed;
            p->Position() = position;
            // Counts actual releases, so what a full pool could not take is not charged against
            // the limit.
            emitted += 1;
            n -= 1;
        }
    }
    // The step that releases the last particles still returns true, since the limit was tested
    // before the release.
    return result;
}

//==============================================================================
// Quads
//==============================================================================
void ParticleEmitter::BuildQuads() {
    liveCount = 0;
    if (!particles || !device) return;
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    if (IDirect3DDevice8* d3d = device->GetD3DDevice()) d3d->GetTransform(D3DTS_VIEW, &view);
    // The sheet is a square grid, so frames should be a square number: 16 gives side 4, but 10
    // gives side 3 and its last cell would fall in row 3, outside the texture.
    const unsigned side = static_cast<unsigned>(std::sqrt(static_cast<double>(frames)));

    for (int i = 0; i < count; ++i) {
        Particle* p = particles[i];
        if (!p->alive) continue;
        liveCount += 1;
        float top, bottom, left, right;
        flipBookCell(frames, side, p->life, &top, &bottom, &left, &right);

        D3DXVECTOR3 head;
        D3DXVec3TransformCoord(&head, &p->Position(), &view);
        // The point reached after streak seconds at the plain velocity: with a positive streak it
        // lies ahead of the particle, 2 units for speed 20 and streak 0.1.
        const D3DXVECTOR3 tailWorld = p->Position() + p->velocity * streak;
        D3DXVECTOR3 tail;
        D3DXVec3TransformCoord(&tail, &tailWorld, &view);
        const float h = p->size / 2.0f;
        ParticleVertex* c = quads[i]->corners;
        // The upper corners hang on the particle and the lower ones on the streak's end; a streak
        // of 0 gives a plain square. Render relies on this corner order.
        c[0] = ParticleVertex{head.x - h, head.y + h, head.z, p->color, left, top};
        c[1] = ParticleVertex{head.x + h, head.y + h, head.z, p->color, right, top};
        c[2] = ParticleVertex{tail.x - h, tail.y - h, tail.z, p->color, left, bottom};
        c[3] = ParticleVertex{tail.x + h, tail.y - h, tail.z, p->color, right, bottom};
    }
}
