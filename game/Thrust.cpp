// Thrust.cpp - pushing the ship along its heading.

#include "game/Thrust.h"

#include "game/PlayerShip.h"

void ApplyThrust(PlayerShip* ship, float yaw, float pitch, float roll, float acceleration,
                 float dt, float maxSpeed) {
    D3DXMATRIX extra;
    D3DXMatrixRotationYawPitchRoll(&extra, yaw, pitch, roll);
    D3DXMATRIX orientation;
    ship->GetOrientation(&orientation);
    D3DXMATRIX turn;
    D3DXMatrixMultiply(&turn, &extra, &orientation);

    const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
    D3DXVECTOR3 heading;
    D3DXVec3TransformCoord(&heading, &forward, &turn);

    D3DXVECTOR3 velocity;
    ship->GetVelocity(&velocity);
    const float step = acceleration * dt;
    velocity.x += heading.x * step;
    velocity.y += heading.y * step;
    velocity.z += heading.z * step;

    // Scaling keeps the direction; a speed exactly at the limit stays as it is.
    const float speed = D3DXVec3Length(&velocity);
    if (speed > maxSpeed) {
        const float scale = maxSpeed / speed;
        velocity.x *= scale;
        velocity.y *= scale;
        velocity.z *= scale;
    }
    ship->StoreVelocity(velocity.x, velocity.y, velocity.z);
}
