// AsteroidRules.h - what an asteroid's type decides: armour against damage,
// score, the hull damage when it rams the ship, its render mode; and its
// mesh by radius.

#pragma once

#include <cstdint>

class Asteroid;
class PlayerShip;
class RenderMode;

// Health above 100 drops to 10 first; then, for types 0 to 8, health falls
// by damage times the type's armour factor. Never clamped.
void DamageAsteroid(Asteroid* asteroid, float damage);
// Score += radius times the type's score factor, truncated (types 0 to 8).
void AddScore(Asteroid* asteroid, PlayerShip* ship);
// The type of a level file's number: 0 to 8 as they are; any other number
// is type 0, so that no asteroid is left invisible and unbreakable.
int32_t AsteroidTypeFromInt(int32_t value);
// asteroidModes[type] for 0 to 7, reflectionMode for 8, else null.
RenderMode* GetAsteroidMaterial(int32_t type);
// The type's hull damage factor: type / 3, at least 1.
float HullDamageFactor(int32_t type);
// The mesh handle for an asteroid of radius r: meshAsteroid0 to 4 by size;
// 0 for a radius of 0 or less.
int32_t AsteroidMeshHandle(float radius);
