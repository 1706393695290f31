// TransparentMode.cpp - the unlit, alpha-blended preset.

#include "graphics/TransparentMode.h"

#include "graphics/device3d.h"

// Starts from SetDefaults and overrides it for unlit source-alpha blending with depth writes on;
// Apply sends these states, then stage 0's coordinate mode.
TransparentMode::TransparentMode(int texture) {
    SetDefaults();
    lighting = false;
    zWrite = true;
    alphaBlending = true;
    blendMode = 4;
    cullMode = 3;
    textures[0] = texture;
    stageCount = 1;
    colorOps[0] = 3;
    alphaOps[0] = 3;
}

void TransparentMode::Apply(Device3D* device) {
    ApplyStates(device);
    device->SetTexCoordMode(0, 1);
}
