// Bullet.h - a laser shot (game type 2) or, once Fire changes its game
// type, a spread shot (5). Not drawn by the scene: DrawBullets draws it.
// It flies until it leaves the field or meets an asteroid, carrying its
// own light.

#pragma once

#include <cstdint>

#include "graphics/Object3D.h"

class Bullet : public Object3D {
public:
    Bullet();
    ~Bullet() override;

    // Makes the bullet's light in its scene.
    void OnAdd() override;
    void Init() override;
    // Removes the light.
    void Release() override;
    // On an asteroid: dies and makes an impact effect.
    void Collide(SceneObject* other) override;
    void Update(float dt) override;

    float damage = 0.0f;       // dealt to an asteroid; set by Fire
    int32_t shooterId = -1;    // scene id of the ship that fired it
    int32_t lightId = -1;      // scene id of its LightSequence, -1 without one
};
