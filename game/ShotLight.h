// ShotLight.h - the point light a projectile carries, a one-frame
// LightSequence in the projectile's own scene.

#pragma once

#include <cstdint>

class SceneObject;

// Adds a light at the shot's position to its scene; lightId gets the
// sequence's id, or -1 when the scene is full (the sequence is freed).
void AddShotLight(SceneObject* shot, float r, float g, float b, float a, float range,
                  int32_t& lightId);
// Moves the light to the shot's position; nothing without one.
void MoveShotLight(SceneObject* shot, int32_t lightId);
// Removes (deletes) the light from the shot's scene and clears lightId.
void RemoveShotLight(SceneObject* shot, int32_t& lightId);
