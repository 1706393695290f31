// AsteroidCollisions.h - what happens when a projectile or the ship touches
// an asteroid. Runs inside the scene's collision pass: objects are killed,
// never removed.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

class Asteroid;
class Object3D;
class PlayerShip;
class SceneObject;

// A laser, spread or flame shot (Bullet or Flame) hits the asteroid.
void OnBulletAsteroidHit(Asteroid* asteroid, Object3D* projectile);
// The ship rams the asteroid: sound, shake, flash, damage both ways, bounce.
void OnShipAsteroidCollision(Asteroid* asteroid, PlayerShip* ship);
// The radius of b into radiusB, that of a into radiusA.
void GetCollisionRadii(SceneObject* a, SceneObject* b, float& radiusB, float& radiusA);
