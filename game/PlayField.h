// PlayField.h - the borders of the play field on the x and z axes.
// Radii are Object3D::GetRadius: bounding radius times the largest scale.

#pragma once

class Object3D;

// Wholly beyond x -300/300 or z -220/220, or above y 1000 (all strict):
// projectiles and power-ups are killed there.
bool IsOutOfBounds(Object3D* object);
// An asteroid or the ship wholly beyond x -280/280 or z -200/200 comes back
// wholly beyond the opposite line but for one unit.
void WrapAround(Object3D* object);
