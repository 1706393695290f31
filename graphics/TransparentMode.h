// TransparentMode.h - unlit, alpha-blended (source alpha over the
// background), drawn from both sides, one texture.

#pragma once

#include "graphics/RenderMode.h"

class TransparentMode : public RenderMode {
public:
    explicit TransparentMode(int texture);
    void Apply(Device3D* device) override;
};
