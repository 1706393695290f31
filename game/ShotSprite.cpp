// ShotSprite.cpp - flame and shockwave sprites.

#include "game/ShotSprite.h"

#include "game/DeviceCodes.h"
#include "game/GameGlobals.h"
#include "game/RenderStates.h"
#include "graphics/Graphics2D.h"
#include "graphics/ScreenHelpers.h"
#include "graphics/TextureLoader.h"
#include "graphics/device3d.h"

// Draws at a screen position projected from the world point, but with its size in screen units, so
// the camera's distance does not change it.
void DrawShotSprite(Device3D* device, Graphics2D* drawer, D3DXVECTOR3 world,
                    const char* textureFile, float halfSize, ColorARGB color, Rect2D texture,
                    float degrees) {
    if (!device || !drawer) return;
    ResetRenderStates(device);
    int handle = -1;
    if (textureLoader) textureLoader->Load(0, textureFile, handle);
    D3DXVECTOR3 p;
    WorldToScreen(device, world, &p);
    // The order is top, bottom, left, right: a point at (320, 240) with halfSize 50 gives 190,
    // 290, 270, 370.
    Rect2D screen{p.y - halfSize, p.y + halfSize, p.x - halfSize, p.x + halfSize};
    drawer->Begin(true);
    drawer->DrawQuad(screen, color, texture, kBlendAdditiveAlpha, handle, degrees);
    drawer->End();
}
