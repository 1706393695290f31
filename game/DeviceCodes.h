// DeviceCodes.h - the small integer codes the game's drawing passes hand to
// Device3D.

#pragma once

// SetBlendMode: 1 one/one, 2 one/zero, 3 source alpha/one,
// 4 source alpha/inverse source alpha.
constexpr int kBlendAdditive = 1;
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
