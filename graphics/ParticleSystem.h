// ParticleSystem.h - a fixed pool of particles drawn as camera-facing quads,
// two triangles per live particle, with one texture and one blend mode in a
// single draw call a frame. Every particle and quad is made once, in Init;
// nothing is allocated per frame.
//
// Systems live in the ParticleManager, which updates, draws, releases,
// restores and deletes them; they learn the device from it. On device loss
// Release frees the vertex buffer and Restore makes a new one; the particles
// are not touched, so a system goes on where it was.

#pragma once

#include "graphics/BoundedObject.h"
#include "graphics/Resource.h"
#include "platform/d3dx8/d3dx8math.h"

class Device3D;
class DynamicVertexBuffer;
class Particle;
class ParticleManager;
struct ParticleQuad;

class ParticleSystem : public BoundedObject, public Resource {
public:
    ParticleSystem();

    // The base is finished at once.
    virtual bool Update(float dt);
    // Square billboards of side size around each live particle, in view space.
    virtual void BuildQuads();
    // Nothing calls it.
    virtual void Hook() {}
    // A count below 1 becomes 1. Makes the particles (all dead, at the
    // system's position) and their quads, and the vertex buffer on the
    // manager's device.
    virtual void Init(ParticleManager* manager, int count, D3DXVECTOR3 position, DWORD reserved,
                      int blendMode, int textureHandle);
    // Frees the particles, the quads and the vertex buffer; harmless twice.
    virtual void Destroy();
    ~ParticleSystem() override;

    // Called only while no vertex buffer exists (from Init, after Release).
    bool Restore(Device3D* device) override;
    bool Release() override;

    // Builds the quads, sets the states it needs (none restored afterwards)
    // and draws every live particle with one lock and one draw call. The
    // manager has set the stage operations.
    void Render();
    // Moves the emission point and every particle, live or dead, with its
    // previous position; velocities stay.
    void Translate(D3DXVECTOR3 offset);

    int GetCount() const { return count; }
    int GetLiveCount() const { return liveCount; }
    const Particle& GetParticle(int index) const { return *particles[index]; }
    bool IsLoaded() const { return loaded; }
    int GetBlendMode() const { return blendMode; }
    int GetTextureHandle() const { return textureHandle; }

protected:
    int textureHandle;                  // a loaded slot of the device's table
    DynamicVertexBuffer* vertexBuffer;  // owned: count x 6 vertices; null while released
    DWORD reserved;                     // kept, never read
    int liveCount;                      // live particles the last BuildQuads found
    int count;                          // particles, at least 1
    ParticleManager* manager;           // not owned; the source of the device
    Device3D* device;                   // not owned
    Particle** particles;               // owned, count owned particles
    ParticleQuad** quads;               // owned, quad i belongs to particle i
    int blendMode;                      // a Device3D blend code

private:
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
};
