// ParticleManager.h - the table of every live particle system: advances them
// once a game step, deletes the finished ones, draws them all and passes
// device loss on to their vertex buffers. Slots are updated and drawn in
// order; an addition takes the first empty slot, and a full table ignores it.

#pragma once

#include "graphics/Resource.h"

class Device3D;
class ParticleSystem;

class ParticleManager : public Resource {
public:
    // Seeds the random generator; all slots empty, no device yet.
    explicit ParticleManager(int capacity);
    ~ParticleManager() override;

    Device3D* GetDevice() { return device; }
    void SetDevice(Device3D* newDevice) { device = newDevice; }

    // Keeps the device and restores every system on it, in slot order.
    bool Restore(Device3D* newDevice) override;
    // Frees every system's vertex buffer; the particles stay.
    bool Release() override;

    // A system whose Update returns false is deleted at once; the pass goes
    // on with the next slot.
    void Update(float dt);
    // Stage 0 modulates, stage 1 is disabled, then every system draws.
    void Render();

    // From here on the manager owns the system. A system already stored, or
    // one that finds no empty slot, is ignored: neither stored nor deleted.
    void Add(ParticleSystem* system);
    // Deletes the system and empties its slot; one not stored is left alone.
    void Remove(ParticleSystem* system);
    void Clear();
    bool Contains(ParticleSystem* system);
    void Translate(float x, float y, float z);

    int GetCapacity() const { return capacity; }
    // Stored systems; for tests and statistics.
    int GetSystemCount() const;
    // The system in a slot, null for an empty slot or one outside the table.
    ParticleSystem* GetSystem(int slot) const {
        return slot >= 0 && slot < capacity ? table[slot] : nullptr;
    }

private:
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    Device3D* device;          // not owned
    ParticleSystem** table;    // owned slots, each an owned system or null
    int capacity;              // fixed at construction
};
