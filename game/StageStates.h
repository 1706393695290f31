// StageStates.h - the texture-stage set-up the game's sprite, mesh-effect
// and overlay passes share.

#pragma once

class Device3D;

// Stage 0 modulates colour and alpha; stage 1 is off.
void SetSingleStageModulate(Device3D* device);
