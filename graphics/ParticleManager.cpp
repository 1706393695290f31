// ParticleManager.cpp - the systems' table.

#include "graphics/ParticleManager.h"

#include "foundation/MathHelpers.h"
#include "graphics/ParticleSystem.h"
#include "graphics/device3d.h"

namespace {

// Owns particle systems in a fixed table and drives them through stepping, drawing and device
// changes. An empty slot is null, and the passes skip it, so systems can come and go without the
// others being moved. Update is where finished systems leave; Remove, Clear and the destructor
// delete the rest.
constexpr int kStageModulate = 3;
constexpr int kStageDisable = 6;

}  // namespace

ParticleManager::ParticleManager(int capacity)
    : device(nullptr), table(nullptr), capacity(capacity < 0 ? 0 : capacity) {
    SeedRandom();
    table = new ParticleSystem*[this->capacity];
    // The new array holds undefined pointers, and the later passes would take them for systems.
    for (int i = 0; i < this->capacity; ++i) table[i] = nullptr;
}

ParticleManager::~ParticleManager() {
    Clear();
    delete[] table;
    table = nullptr;
}

bool ParticleManager::Restore(Device3D* newDevice) {
    device = newDevice;
    for (int i = 0; i < capacity; ++i)
        if (table[i]) static_cast<Resource*>(table[i])->Restore(device);
    return true;
}

bool ParticleManager::Release() {
    for (int i = 0; i < capacity; ++i)
        if (table[i]) static_cast<Resource*>(table[i])->Release();
    return true;
}

void ParticleManager::Update(float dt) {
    for (int i = 0; i < capacity; ++i) {
        ParticleSystem* system = table[i];
        if (system && !system->Update(dt)) {
            // Emptied before the delete, so the table no longer holds the pointer while the
            // destructor runs.
            table[i] = nullptr;
            delete system;
        }
    }
}

void ParticleManager::Render() {
    if (device) {
        // Set once for the whole pass, as ParticleSystem::Render makes no such calls itself.
        device->SetColorOp(0, kStageModulate);
        device->SetAlphaOp(0, kStageModulate);
        device->SetColorOp(1, kStageDisable);
        device->SetAlphaOp(1, kStageDisable);
    }
    for (int i = 0; i < capacity; ++i)
        if (table[i]) table[i]->Render();
}

void ParticleManager::Add(ParticleSystem* system) {
    // A system stored in two slots would be deleted twice.
    if (!system || Contains(system)) return;
    // Filling the first gap means a new system may be stepped and drawn before older ones.
    for (int i = 0; i < capacity; ++i) {
        if (!table[i]) {
            table[i] = system;
            return;
        }
    }
}

void ParticleManager::Remove(ParticleSystem* system) {
    if (!system) return;
    for (int i = 0; i < capacity; ++i) {
        if (table[i] == system) {
            table[i] = nullptr;
            delete system;
            return;
        }
    }
}

void ParticleManager::Clear() {
    for (int i = 0; i < capacity; ++i) {
        // Deleting a null slot does nothing, and the table stays usable afterwards.
        delete table[i];
        table[i] = nullptr;
    }
}

bool ParticleManager::Contains(ParticleSystem* system) {
    if (!system) return false;
    for (int i = 0; i < capacity; ++i)
        if (table[i] == system) return true;
    return false;
}

void ParticleManager::Translate(float x, float y, float z) {
    const D3DXVECTOR3 offset(x, y, z);
    for (int i = 0; i < capacity; ++i)
        if (table[i]) table[i]->Translate(offset);
}

int ParticleManager::GetSystemCount() const {
    // Counted afresh on each call, so there is no counter to keep in step with the slots.
    int stored = 0;
    for (int i = 0; i < capacity; ++i)
        if (table[i]) ++stored;
    return stored;
}
