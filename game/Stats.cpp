// Stats.cpp - the statistics display: frame rate and free texture memory.

#include "foundation/String.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Hud.h"
#include "game/TextStyle.h"
#include "graphics/Graphics2D.h"
#include "graphics/device3d.h"

namespace {

// Truncated; an unknown rate (no frame timed yet: an infinite quotient)
// shows 0 rather than an undefined conversion.
int WholeFramesPerSecond(float fps) {
    if (!(fps >= 0.0f && fps < 2147483520.0f)) return 0;
    return static_cast<int>(fps);
}

}  // namespace

void DrawStats() {
    Device3D* device = engineSystems.device;
    Graphics2D* drawer = engineSystems.graphics2D;
    if (!drawer) return;
    drawer->Begin(true);

    IDirect3DDevice8* d3dDevice = device->GetD3DDevice();
    const UINT memory = d3dDevice ? d3dDevice->GetAvailableTextureMem() : 0;

    // Five lines from y 400; the third is empty.
    String text("current framerate:\n");
    text += WholeFramesPerSecond(game->GetFPS());
    text += " fps";
    text += "\n\n";
    text += "free texture memory:\n";
    text += static_cast<unsigned>(memory >> 10);
    text += " kb";
    DrawStyledText(drawer, 10.0f, 400.0f, text, kStatsText);

    drawer->End();
}
