// Thrust.h - pushing the ship along its heading.

#pragma once

class PlayerShip;

// Adds acceleration x dt along the ship's forward axis, first turned by the
// extra yaw, pitch and roll (radians), then caps the speed at maxSpeed
// without changing the direction. A speed equal to maxSpeed stays.
void ApplyThrust(PlayerShip* ship, float yaw, float pitch, float roll, float acceleration,
                 float dt, float maxSpeed);
