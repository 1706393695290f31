// FadingLight.h - a point light that steps down from full to dark, one
// frame at a time, and removes itself from the scene when its life is over.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

class LightSequence;

// frames lights at position with range and attenuation 0 of 1; frame i is
// (c, c, 0, alpha) with c = (100 - step i) / 100 and starts at
// i / framesPerSecond
// seconds. Named, not yet in a scene.
LightSequence* MakeFadingLight(const char* name, D3DXVECTOR3 position, int frames,
                               float lifetime, float range, int step, float alpha,
                               float framesPerSecond);
