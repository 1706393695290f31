// StageStates.cpp - shared texture-stage set-up.

#include "game/StageStates.h"

#include "game/DeviceCodes.h"
#include "graphics/device3d.h"

// Touches only these four operations; unlike ResetRenderStates it leaves blending, depth,
// coordinate sets and bound textures as they were.
void SetSingleStageModulate(Device3D* device) {
    device->SetColorOp(0, kStageModulate);
    device->SetAlphaOp(0, kStageModulate);
    device->SetColorOp(1, kStageDisable);
    device->SetAlphaOp(1, kStageDisable);
}
