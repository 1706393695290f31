// MathHelpers.cpp

#include "foundation/MathHelpers.h"

#include <cmath>

#include "platform/win32/win32.h"

// Supplies random and distance helpers; the largest rand value, 32767, gives just under max before
// rounding to float.
float RandomFloat(float max) {
    return static_cast<float>(crt::rand() / 32768.0 * max);
}

void SeedRandom() { crt::srand(timeGetTime()); }

float DegToRad(float degrees) { return degrees * 3.1415927f / 180.0f; }

float AbsFloat(float x) { return x < 0 ? -x : x; }

// Squares need no root, so comparisons with a squared radius are cheaper than with Distance: (3,
// 0, 4) from the origin gives 25.
float DistanceSquared(float ax, float ay, float az, float bx, float by, float bz) {
    float dx = ax - bx, dy = ay - by, dz = az - bz;
    return AbsFloat(dx * dx + dy * dy + dz * dz);
}

float Distance(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    return static_cast<float>(
        std::sqrt(static_cast<double>(DistanceSquared(a.x, a.y, a.z, b.x, b.y, b.z))));
}
