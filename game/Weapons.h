// Weapons.h - firing the ship's four weapons: laser pairs, flames, spread
// fans and the shockwave.

#pragma once

class PlayerShip;

// Fills gunOffsets with the five muzzle points.
void InitGunOffsets();
// Fires the ship's current weapon once fireInterval has passed on its fire
// timer.
void Fire(PlayerShip* ship);
