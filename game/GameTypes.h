// GameTypes.h - the game types by which the game tells its scene objects
// apart (SceneObject::GetGameType).

#pragma once

constexpr int kGameTypeNone = -1;        // engine objects such as light sequences
constexpr int kGameTypeAsteroid = 0;
constexpr int kGameTypePlayerShip = 1;
constexpr int kGameTypeLaser = 2;        // a Bullet of the laser
constexpr int kGameTypeFlame = 3;
constexpr int kGameTypeShockwave = 4;
constexpr int kGameTypeSpread = 5;       // a Bullet of the spread gun
constexpr int kGameTypePowerUp = 6;      // shell and letter alike
