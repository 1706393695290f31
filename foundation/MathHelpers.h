// MathHelpers.h - random numbers and float helpers for angles and distances.
//
// All randomness in the system comes from the run-time library's 15-bit
// generator, always through RandomFloat.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

// rand() / 32768.0 * max: uniform over [0, max) in 32768 steps.
float RandomFloat(float max);
// Seeds the generator with the millisecond clock.
void SeedRandom();
float DegToRad(float degrees);
// -x when x < 0, otherwise x (0 and NaN come back unchanged).
float AbsFloat(float x);
float DistanceSquared(float ax, float ay, float az, float bx, float by, float bz);
float Distance(D3DXVECTOR3 a, D3DXVECTOR3 b);
