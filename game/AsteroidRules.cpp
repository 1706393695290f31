// AsteroidRules.cpp - the per-type table and the mesh by size.

#include "game/AsteroidRules.h"

#include <cstdint>

#include "foundation/TruncateToInt32.h"
#include "game/Asteroid.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"

namespace {

constexpr int32_t kTypeCount = 9;

// By type: damage multiplier and score per unit of radius.
constexpr float kArmour[kTypeCount] = {1.0f, 0.85f, 0.65f, 0.5f, 0.4f, 0.35f, 0.25f, 0.15f, 0.15f};
constexpr float kScoreFactor[kTypeCount] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 4.0f, 8.0f};

bool knownType(int32_t type) { return type >= 0 && type < kTypeCount; }

}  // namespace

void DamageAsteroid(Asteroid* asteroid, float damage) {
    // 10, not 100: a big asteroid's first hit takes it down to 10.
    if (asteroid->health > 100.0f) asteroid->health = 10.0f;
    if (knownType(asteroid->type)) asteroid->health -= damage * kArmour[asteroid->type];
}

void AddScore(Asteroid* asteroid, PlayerShip* ship) {
    if (!knownType(asteroid->type)) return;
    // Both the points and the sum stop at the integer's range, however big
    // a level's asteroids are.
    int32_t points = TruncateToInt32(asteroid->GetRadius() * kScoreFactor[asteroid->type]);
    ship->score = TruncateToInt32(static_cast<double>(ship->score) + points);
}

int32_t AsteroidTypeFromInt(int32_t value) { return knownType(value) ? value : 0; }

RenderMode* GetAsteroidMaterial(int32_t type) {
    if (type >= 0 && type < 8) return asteroidModes[type];
    if (type == 8) return reflectionMode;
    return nullptr;
}

float HullDamageFactor(int32_t type) {
    float factor = static_cast<float>(type) / 3.0f;
    return factor < 1.0f ? 1.0f : factor;
}

int32_t AsteroidMeshHandle(float r) {
    // A later match replaces an earlier one.
    int32_t handle = 0;
    if (r > 0.0f && r < 6.0f) handle = meshAsteroid0;
    if (r > 5.0f && r < 26.0f) handle = meshAsteroid1;
    if (r > 25.0f && r < 51.0f) handle = meshAsteroid2;
    if (r > 50.0f && r < 66.0f) handle = meshAsteroid3;
    if (r > 65.0f) handle = meshAsteroid4;
    return handle;
}
