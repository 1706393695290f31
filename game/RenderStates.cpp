// RenderStates.cpp - the opaque baseline of the sprite and shield passes.

#include "game/RenderStates.h"

#include "game/DeviceCodes.h"
#include "graphics/device3d.h"

// Puts the device into one known opaque state whatever the previous pass left behind. A pass calls
// it first and then sets what it needs beyond this, textures included, because both stages end up
// empty.
void ResetRenderStates(Device3D* device) {
    device->SetCullCCW();
    device->DisableAlphaBlending();
    device->DisableLighting();
    device->EnableZWrite();
    device->EnableZ();
    device->SetBlendMode(kBlendOpaque);
    device->SetTexCoordMode(0, kTexCoordSet0);
    device->SetTexCoordMode(1, kTexCoordSet0);
    device->SetColorOp(0, kStageModulate);
    device->SetAlphaOp(0, kStageModulate);
    device->SetColorOp(1, kStageDisable);
    device->SetAlphaOp(1, kStageDisable);
    device->ClearTexture(0);
    device->ClearTexture(1);
}
