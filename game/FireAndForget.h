// FireAndForget.h - handing an effect to its owner and keeping nothing.
// An owner whose table is full refuses the effect; it is then freed here
// instead of being lost.

#pragma once

class LightSequence;
class ParticleSystem;
class Scene;

// To engineSystems.particles; freed when there is none or it is full.
void AddParticleSystem(ParticleSystem* system);
// To the scene; freed when there is none or it is full.
void AddLightSequence(Scene* owner, LightSequence* sequence);
