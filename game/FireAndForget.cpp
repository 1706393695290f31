// FireAndForget.cpp - effects to their owners.

#include "game/FireAndForget.h"

#include "game/GameGlobals.h"
#include "graphics/LightSequence.h"
#include "graphics/ParticleManager.h"
#include "graphics/ParticleSystem.h"
#include "graphics/Scene.h"

// Gives an effect to its owner, then checks whether it was kept: particles by asking Contains,
// lights by the id that Add sets.
void AddParticleSystem(ParticleSystem* system) {
    ParticleManager* particles = engineSystems.particles;
    if (particles) particles->Add(system);
    if (!particles || !particles->Contains(system)) delete system;
}

void AddLightSequence(Scene* owner, LightSequence* sequence) {
    // Stays negative without an owner, so that case also reaches the delete.
    int id = -1;
    if (owner) owner->Add(id, sequence);
    if (id < 0) delete sequence;
}
