// DrawTexture.cpp - a full-window quad.

#include "graphics/DrawTexture.h"

#include "graphics/Graphics2D.h"
#include "graphics/device3d.h"

// Draws a single square quad carrying the whole texture, between its own Begin and End.
void DrawTexture(Graphics2D* graphics, Device3D* device, ColorARGB color, int blendMode,
                 int textureHandle) {
    if (!graphics || !device) return;
    // The width serves as both sides: an 800 x 600 window shows the texture's top three quarters.
    const float w = device->GetWidth();
    graphics->Begin(true);
    graphics->DrawQuad(Rect2D{0.0f, w, 0.0f, w}, color, Rect2D{0.0f, 1.0f, 0.0f, 1.0f}, blendMode,
                       textureHandle, 0.0f);
    graphics->End();
}
