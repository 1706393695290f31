// RenderMode.h - a bundle of render states an Object3D applies just before
// its mesh is drawn: blending, culling, lighting, depth writing and testing,
// and up to eight texture stages, each with a texture handle and a colour
// and alpha operation. The presets (TexturedMode, TransparentMode, GlowMode,
// MultiTextureMode) fill it for the looks the game uses.
//
// Codes are those of the Device3D setters: blend 1 one/one, 2 one/zero,
// 3 source alpha/one, 4 source alpha/inverse source alpha; cull 1
// counter-clockwise, 2 clockwise, 3 none; stage operation 3 modulate,
// 6 disable, 7 blend by texture-factor alpha.

#pragma once

class Device3D;

class RenderMode {
public:
    static constexpr int kStages = 8;

    // Sets no field: the presets call SetDefaults.
    RenderMode() {}
    // Presets are deleted through this class.
    virtual ~RenderMode() {}

    // Nothing in the base; each preset runs ApplyStates and then its own settings.
    virtual void Apply(Device3D* device) {}

    void SetDefaults();
    // Every state of the bundle through the Device3D setters. The stage at
    // index stage count is disabled, and with it every later one.
    void ApplyStates(Device3D* device);

    int blendMode;              // blend code
    int cullMode;               // cull code
    int reserved;               // read by nothing
    int stageCount;             // texture stages in use, 0 to 8
    int textures[kStages];      // texture handle per stage, -1 none
    int colorOps[kStages];      // colour operation code per stage
    int alphaOps[kStages];      // alpha operation code per stage
    bool lighting;              // Direct3D lighting on
    bool zWrite;                // depth writes on
    bool alphaBlending;         // alpha blending on
    bool zTest;                 // depth test on
};
