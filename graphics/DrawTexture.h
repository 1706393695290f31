// DrawTexture.h - one texture (or a plain colour) over the window.

#pragma once

#include "graphics/ColorARGB.h"

class Device3D;
class Graphics2D;

// A square as wide as the window from the top-left corner (on a landscape
// window its lower part is clipped), inside its own Begin / End. Texture -1
// draws the plain colour.
void DrawTexture(Graphics2D* graphics, Device3D* device, ColorARGB color, int blendMode,
                 int textureHandle);
