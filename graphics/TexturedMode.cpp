// TexturedMode.cpp - the lit, opaque, one-texture preset.

#include "graphics/TexturedMode.h"

#include "graphics/device3d.h"

// Starts from SetDefaults and sets up one modulated stage; Apply sends the inherited states, then
// picks stage 0's coordinate mode.
TexturedMode::TexturedMode(int texture) {
    SetDefaults();
    stageCount = 1;
    textures[0] = texture;
    colorOps[0] = 3;
    alphaOps[0] = 3;
}

void TexturedMode::Apply(Device3D* device) {
    ApplyStates(device);
    device->SetTexCoordMode(0, 1);
}
