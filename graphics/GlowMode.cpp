// GlowMode.cpp - the additive glow preset.

#include "graphics/GlowMode.h"

#include <cstdint>

#include "graphics/device3d.h"

GlowMode::GlowMode(int texture, float alpha) {
    SetDefaults();
    textures[0] = texture;
    stageCount = 1;
    lighting = false;
    zWrite = false;
    alphaBlending = true;
    blendMode = 3;
    cullMode = 3;
    colorOps[0] = 7;
    alphaOps[0] = 7;
    // Truncation toward zero; a value no int holds (NaN included) gives 0
    // instead of an undefined conversion.
    double factor = static_cast<double>(alpha) * 255.0;
    textureFactorAlpha = (factor > -2147483648.0 && factor < 2147483648.0) ? static_cast<int>(factor) : 0;
}

void GlowMode::Apply(Device3D* device) {
    ApplyStates(device);
    // The alpha byte scales the texture; red, green and blue stay full.
    DWORD color = (static_cast<DWORD>(textureFactorAlpha & 0xFF) << 24) | 0x00FFFFFFu;
    if (IDirect3DDevice8* d3dDevice = device->GetD3DDevice())
        d3dDevice->SetRenderState(D3DRS_TEXTUREFACTOR, color);
    device->SetTexCoordMode(0, 3);
}
