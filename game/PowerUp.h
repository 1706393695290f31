// PowerUp.h - a power-up (game type 6): a spinning letter inside a
// translucent shell, both in the scene, rising towards the camera. Only the
// shell (collectable) reacts to the ship and to the field's bounds, and it
// takes the letter with it.

#pragma once

#include <cstdint>

#include "graphics/Object3D.h"

class PlayerShip;

class PowerUp : public Object3D {
public:
    PowerUp();
    ~PowerUp() override;

    void Init() override;
    void Collide(SceneObject* other) override;
    void Draw(Device3D* device, Graphics2D* drawer) override;
    void Update(float dt) override;

    bool collectable = true;
    PowerUp* attachment = nullptr;  // the letter the shell carries; not owned
    // What the shell gives, 0 to 7. Not SceneObject::kind, which this hides.
    int32_t kind = 0;
};

// One time in ten, a power-up where the destroyed asteroid was, drifting
// along its heading; the shooter's power levels decide the upgrades.
void SpawnPowerUp(Object3D* asteroid, PlayerShip* shooter);
// The shell's kind applied to the ship, and its clip played twice.
void ApplyPowerUp(PowerUp* shell, PlayerShip* ship);
