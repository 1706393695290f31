// SplitAsteroid.h - a destroyed asteroid breaking into fragments.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

class Asteroid;

// Adds up to count fragments of the parent's type to its scene, each 0.3 to
// 0.8 of its size (those of radius below 5 are dropped), flying along
// direction on opposite sides. The parent is left to the caller.
void SplitAsteroid(Asteroid* parent, D3DXVECTOR3 direction, int count);
