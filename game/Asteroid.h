// Asteroid.h - an asteroid (game type 0). It drifts, spins and wraps across
// the field; type 6 pulls every ship in reach. What touches it is settled
// by the rules of AsteroidCollisions.h.

#pragma once

#include <cstdint>

#include "graphics/Object3D.h"

class Asteroid : public Object3D {
public:
    Asteroid();
    ~Asteroid() override;

    void Init() override;
    void Release() override {}
    void Collide(SceneObject* other) override;
    void Draw(Device3D* device, Graphics2D* drawer) override;
    void Update(float dt) override;

    float health = 0.0f;  // below 0 (strictly) means destroyed
    int32_t type = 0;     // 0 to 8: armour, score and look
};
