// ParticleSystem.cpp - the particle pool, its buffer's lifetime, base
// billboards and the one-draw-call rendering.

#include "graphics/ParticleSystem.h"

#include "graphics/DynamicVertexBuffer.h"
#include "graphics/Particle.h"
#include "graphics/ParticleManager.h"
#include "graphics/ParticleVertex.h"
#include "graphics/device3d.h"

namespace {

// Holds a fixed pool of particles with one quad apiece and draws the live ones in a single call.
// Init allocates the pool and the vertex buffer; Release and Restore replace the buffer alone, so
// the particles survive a device change. Render has BuildQuads compute view-space corners and the
// live count, then copies the live quads into the buffer as triangles. A particle and its quad
// share the same index throughout.
constexpr int kVerticesPerParticle = 6;  // two triangles

ParticleVertex vertexAt(float x, float y, float z, D3DCOLOR color, float u, float v) {
    return ParticleVertex{x, y, z, color, u, v};
}

}  // namespace

//==============================================================================
// Lifetime
//==============================================================================
ParticleSystem::ParticleSystem()
    : textureHandle(-1), vertexBuffer(nullptr), reserved(0), liveCount(0), count(0),
      manager(nullptr), device(nullptr), particles(nullptr), quads(nullptr), blendMode(0) {
    loaded = false;
}

ParticleSystem::~ParticleSystem() {
    // A bare system is deleted by the manager like any other; without this
    // its particles and buffer would be lost.
    ParticleSystem::Destroy();
}

void ParticleSystem::Init(ParticleManager* newManager, int newCount, D3DXVECTOR3 newPosition,
                          DWORD newReserved, int newBlendMode, int newTextureHandle) {
    // A second Init starts afresh rather than losing the first pool.
    if (particles || vertexBuffer) Destroy();

    // A count of zero or less still yields a pool of one, so the arrays and the buffer are never
    // empty.
    count = newCount < 1 ? 1 : newCount;
    manager = newManager;
    reserved = newReserved;
    blendMode = newBlendMode;
    textureHandle = newTextureHandle;
    liveCount = 0;
    particles = new Particle*[count];
    quads = new ParticleQuad*[count];
    SetPositionVector(newPosition);

    // A null device is allowed here: BuildQuads and Render then leave early until Restore supplies
    // one.
    device = manager ? manager->GetDevice() : nullptr;
    loaded = false;
    // Needs count, which gives the buffer its size. The qualified call picks this class's version
    // even when a subclass overrides Restore.
    ParticleSystem::Restore(device);

    for (int i = 0; i < count; ++i) {
        Particle* p = new Particle();
        // The whole pool starts dead, which is how an emitter recognises slots it may fill.
        p->alive = false;
        p->color = 0;
        p->size = 0.0f;
        p->life = 0.0f;
        p->velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        p->Position() = position;
        p->previousPosition = position;
        particles[i] = p;
        quads[i] = new ParticleQuad();
    }
}

void ParticleSystem::Destroy() {
    if (particles) {
        for (int i = 0; i < count; ++i) delete particles[i];
        delete[] particles;
        // Null marks the pool as gone, so a second Destroy skips it and Init can tell that there
        // is nothing to clear.
        particles = nullptr;
    }
    if (quads) {
        for (int i = 0; i < count; ++i) delete quads[i];
        delete[] quads;
        quads = nullptr;
    }
    liveCount = 0;
    // Also nulls the buffer pointer, the other thing Init tests.
    ParticleSystem::Release();
    device = nullptr;
}

bool ParticleSystem::Restore(Device3D* newDevice) {
    device = newDevice;
    // Restore without a Release first would leak the old buffer.
    delete vertexBuffer;
    unsigned format = kParticleVertexFormat;
    // Sized for a fully live pool: 100 particles need 600 vertices.
    unsigned capacity = static_cast<unsigned>(count) * kVerticesPerParticle;
    vertexBuffer = new DynamicVertexBuffer(device, format, capacity);
    loaded = true;
    return true;
}

bool ParticleSystem::Release() {
    delete vertexBuffer;
    vertexBuffer = nullptr;
    loaded = false;
    return true;
}

//==============================================================================
// Stepping and quads
//==============================================================================
bool ParticleSystem::Update(float dt) { return false; }

void ParticleSystem::BuildQuads() {
    // Reset before the early return, so no count from an earlier frame remains.
    liveCount = 0;
    if (!particles || !device) return;
    D3DXMATRIX view;
    device->GetView(&view);
    for (int i = 0; i < count; ++i) {
        Particle* p = particles[i];
        if (!p->alive) continue;
        liveCount += 1;
        D3DXVECTOR3 v;
        // In view space the screen's axes are x and y, so adding half the size to them makes a
        // quad that faces the camera.
        D3DXVec3TransformCoord(&v, &p->Position(), &view);
        const float h = p->size / 2.0f;
        ParticleVertex* c = quads[i]->corners;
        // For a view position of (1, 2, 5) and size 2, this corner is (0, 3, 5) and the last one
        // is (2, 1, 5).
        c[0] = vertexAt(v.x - h, v.y + h, v.z, p->color, 0.0f, 0.0f);
        c[1] = vertexAt(v.x + h, v.y + h, v.z, p->color, 1.0f, 0.0f);
        c[2] = vertexAt(v.x - h, v.y - h, v.z, p->color, 0.0f, 1.0f);
        c[3] = vertexAt(v.x + h, v.y - h, v.z, p->color, 1.0f, 1.0f);
    }
}

void ParticleSystem::Translate(D3DXVECTOR3 offset) {
    MoveVector(offset);
    if (!particles) return;
    // Dead particles are shifted as well; velocities stay, since a shift does not alter motion.
    for (int i = 0; i < count; ++i) {
        Particle* p = particles[i];
        p->Position() += offset;
        p->previousPosition += offset;
    }
}

//==============================================================================
// Drawing
//==============================================================================
void ParticleSystem::Render() {
    // Must run first, because it sets the live count that sizes the lock and the draw.
    BuildQuads();
    if (!device || !particles) return;

    device->SetCullNone();
    device->EnableAlphaBlending();
    // With the depth test on but writes off, nearer solid things hide the particles, while the
    // particles do not cut holes in each other.
    device->DisableZWrite();
    device->EnableZ();
    device->DisableLighting();
    // The quads are in view space already: world = inverse view gives them
    // back unchanged, so they always face the camera.
    D3DXMATRIX inverseView;
    device->GetInverseView(&inverseView);
    device->SetWorld(&inverseView);
    device->SetBlendMode(blendMode);
    device->SetTexture(0, textureHandle);

    IDirect3DDevice8* d3d = device->GetD3DDevice();
    if (!d3d || !vertexBuffer) return;
    d3d->SetStreamSource(0, vertexBuffer->GetBuffer(), DynamicVertexBuffer::kStride);
    d3d->SetVertexShader(kParticleVertexFormat);

    // Three live particles make 18 vertices, drawn below as 6 triangles.
    unsigned vertexCount = static_cast<unsigned>(liveCount) * kVerticesPerParticle;
    unsigned start = 0;
    ParticleVertex* out = static_cast<ParticleVertex*>(vertexBuffer->Lock(vertexCount, start));
    if (!out) return;
    int written = 0;
    // The second condition keeps the copy within the locked range, which was sized by liveCount.
    for (int i = 0; i < count && written < liveCount; ++i) {
        // A dead particle's quad may hold corners from an earlier frame, so it must not be copied.
        if (!particles[i]->alive) continue;
        ++written;
        const ParticleVertex* c = quads[i]->corners;
        // Two triangles: top-left, top-right, bottom-left; top-right,
        // bottom-right, bottom-left.
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
        out[3] = c[1];
        out[4] = c[3];
        out[5] = c[2];
        out += kVerticesPerParticle;
    }
    // The buffer has to be unlocked before the device draws from it.
    vertexBuffer->Unlock();
    d3d->DrawPrimitive(D3DPT_TRIANGLELIST, start, static_cast<UINT>(liveCount) * 2);
}
