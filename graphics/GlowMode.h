// GlowMode.h - unlit and additive: the texture, looked up by camera-space
// normals, scaled by a constant alpha through the texture factor.

#pragma once

#include "graphics/RenderMode.h"

class GlowMode : public RenderMode {
public:
    // alpha 0 to 1 becomes the factor alpha × 255, truncated.
    GlowMode(int texture, float alpha);
    void Apply(Device3D* device) override;

    int textureFactorAlpha;  // 0 to 255
};
