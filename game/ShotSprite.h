// ShotSprite.h - the screen-space sprite of a flame or a shockwave.

#pragma once

#include "graphics/ColorARGB.h"
#include "graphics/Rect2D.h"
#include "platform/d3dx8/d3dx8math.h"

class Device3D;
class Graphics2D;

// From the opaque baseline, one additive quad of half size halfSize around
// the world point's projection, with the picture of that name under
// "textures\" through the texture loader (already loaded: the device finds
// its slot; a failure shows "failed" once and draws untextured).
void DrawShotSprite(Device3D* device, Graphics2D* drawer, D3DXVECTOR3 world,
                    const char* textureFile, float halfSize, ColorARGB color, Rect2D texture,
                    float degrees);
