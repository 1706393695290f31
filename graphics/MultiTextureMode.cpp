// MultiTextureMode.cpp - the two-texture preset.

#include "graphics/MultiTextureMode.h"

#include "graphics/device3d.h"

// Records a two-stage set-up and later sends it to the device. The constructor touches no device;
// its values take effect in Apply, which sends the inherited states before the coordinate
// settings.
MultiTextureMode::MultiTextureMode(int texture0, int texture1, float coordinateScale, int colorOp1,
                                   int alphaOp1) {
    // Comes first, so the assignments below replace the defaults.
    SetDefaults();
    stageCount = 2;
    textures[0] = texture0;
    textures[1] = texture1;
    colorOps[0] = 3;
    colorOps[1] = colorOp1;
    alphaOps[0] = 3;
    alphaOps[1] = alphaOp1;
    D3DXMatrixScaling(&textureMatrix, coordinateScale, coordinateScale, coordinateScale);
}

void MultiTextureMode::Apply(Device3D* device) {
    ApplyStates(device);
    // Transform index 0 is the second stage's.
    device->SetTextureTransform(0, &textureMatrix);
    device->SetTexCoordMode(0, 1);
    device->SetTexCoordMode(1, 2);
}
