// RenderMode.cpp - defaults of a render mode and applying its states.

#include "graphics/RenderMode.h"

#include "graphics/device3d.h"

// Blend code 4 is chosen while alpha blending stays off; the code and the switch are separate
// settings. A stage count of 0 makes ApplyStates disable stage 0 at once, so a preset that wants
// textures must raise it.
void RenderMode::SetDefaults() {
    stageCount = 0;
    blendMode = 4;
    cullMode = 1;
    reserved = 1;
    lighting = true;
    zWrite = true;
    zTest = true;
    alphaBlending = false;
    for (int i = 0; i < kStages; ++i) {
        textures[i] = -1;
        colorOps[i] = 0;
        alphaOps[i] = 0;
    }
}

void RenderMode::ApplyStates(Device3D* device) {
    device->SetBlendMode(blendMode);
    device->SetCullMode(cullMode);
    // Both branches issue a call because device states persist between draws; skipping the off
    // case would leave the previous mesh's setting in force.
    if (lighting) device->EnableLighting(); else device->DisableLighting();
    if (zWrite) device->EnableZWrite(); else device->DisableZWrite();
    if (zTest) device->EnableZ(); else device->DisableZ();
    if (alphaBlending) device->EnableAlphaBlending(); else device->DisableAlphaBlending();

    // With a stage count of 8 no stage is disabled.
    for (int i = 0; i < kStages; ++i) {
        // With a stage count of 2, stages 0 and 1 are set up, stage 2 gets operation 6 and the
        // loop ends.
        if (i == stageCount) {
            device->SetColorOp(i, 6);
            device->SetAlphaOp(i, 6);
            break;
        }
        device->SetTexture(i, textures[i]);
        device->SetColorOp(i, colorOps[i]);
        device->SetAlphaOp(i, alphaOps[i]);
    }
}
