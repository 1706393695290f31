// Effects.h - fire-and-forget impacts and explosions: particle bursts for
// the particle manager and fading lights for the scene; nothing is kept.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

// Sparks and a yellow flash where a shot strikes an asteroid; no sound.
void CreateImpactEffect(D3DXVECTOR3 position);
// Sparks, a fireball, a light of range size x 10 and the explosion sound;
// an object larger than 30 also shakes the camera.
void CreateExplosion(D3DXVECTOR3 position, float size);
