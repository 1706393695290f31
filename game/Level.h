// Level.h - loading a level file and resetting the world before it.

#pragma once

#include <cstdint>

#include "foundation/Xml.h"
#include "platform/d3dx8/d3dx8math.h"

extern char* levelName;              // owned; null before the first level
extern char* backgroundTextureName;  // owned
extern int32_t backgroundTexture;    // Device3D texture slot
extern int32_t sunSceneId;           // Scene id of the level's sun light

void LoadLevel(const char* file);
void ResetLevel();
// Makes one Asteroid from an asteroid element and adds it to the scene.
void ReadAsteroid(DOM_Node element);
// Where an asteroid drawn at (x, z) starts: nothing starts inside the
// 200 x 200 square around the ship's start, so a draw inside it (borders
// excluded) moves to x = 200.
D3DXVECTOR3 AsteroidStart(float x, float z);
