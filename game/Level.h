// Level.h - loading a level file and resetting the world before it.

#pragma once

#include <cstdint>

#include "foundation/Xml.h"

extern char* levelName;              // owned; null before the first level
extern char* backgroundTextureName;  // owned
extern int32_t backgroundTexture;    // Device3D texture slot
extern int32_t sunSceneId;           // Scene id of the level's sun light

void LoadLevel(const char* file);
void ResetLevel();
// Makes one Asteroid from an asteroid element and adds it to the scene.
void ReadAsteroid(DOM_Node element);
