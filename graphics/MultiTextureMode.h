// MultiTextureMode.h - two textures: the first modulated by the lit colour,
// the second combined with its own operations through coordinates scaled by
// a texture transform (a detail texture tiled over the first).

#pragma once

#include "graphics/RenderMode.h"
#include "platform/d3dx8/d3dx8math.h"

class MultiTextureMode : public RenderMode {
public:
    MultiTextureMode(int texture0, int texture1, float coordinateScale, int colorOp1, int alphaOp1);
    void Apply(Device3D* device) override;

    D3DXMATRIX textureMatrix;  // the second stage's coordinate transform
};
