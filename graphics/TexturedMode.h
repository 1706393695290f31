// TexturedMode.h - lit, opaque, one texture modulated by the lit colour.

#pragma once

#include "graphics/RenderMode.h"

class TexturedMode : public RenderMode {
public:
    explicit TexturedMode(int texture);
    void Apply(Device3D* device) override;
};
