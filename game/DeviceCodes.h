// DeviceCodes.h - the small integer codes the game hands to Device3D, and
// the blend codes that 2D quads and particle systems take as well.

#pragma once

// Blend codes: 1 one/one, 2 one/zero, 3 source alpha/one (the additive glow
// of sprites, particles and shields), 4 source alpha/inverse source alpha.
constexpr int kBlendAdditiveOne = 1;
constexpr int kBlendOpaque = 2;
constexpr int kBlendAdditiveAlpha = 3;
constexpr int kBlendAlpha = 4;

// SetColorOp / SetAlphaOp: 3 modulates, 6 disables the stage.
constexpr int kStageModulate = 3;
constexpr int kStageDisable = 6;

// SetTexCoordMode: coordinate set 0.
constexpr int kTexCoordSet0 = 1;

// A texture handle that binds none.
constexpr int kNoTexture = -1;
