// Scalable.cpp - scale setters, all ending in the virtual StoreScale.

#include "graphics/Scalable.h"

// From a factor of 1, growing by 0.5 twice gives 2, not 2.25. Nothing is clamped, so a negative
// amount can take a factor to zero or below.
void Scalable::GrowUniform(float amount) {
    StoreScale(scale.x + amount, scale.y + amount, scale.z + amount);
}

void Scalable::Grow(float x, float y, float z) {
    StoreScale(scale.x + x, scale.y + y, scale.z + z);
}

void Scalable::SetScaleUniform(float factor) { StoreScale(factor, factor, factor); }

void Scalable::SetScale(float x, float y, float z) { StoreScale(x, y, z); }

void Scalable::StoreScale(float x, float y, float z) {
    scale.x = x;
    scale.y = y;
    scale.z = z;
}

// A null pointer skips that axis, so callers can ask for just the factors they need.
void Scalable::GetScale(float* x, float* y, float* z) {
    if (x) *x = scale.x;
    if (y) *y = scale.y;
    if (z) *z = scale.z;
}

D3DXMATRIX* Scalable::GetScaleMatrix(D3DXMATRIX* out) {
    return D3DXMatrixScaling(out, scale.x, scale.y, scale.z);
}

// Starting from 0 ignores negative factors: (-3, 0.5, 2) gives 2.
float Scalable::LargestScale() const {
    float m = 0.0f;
    if (scale.x > m) m = scale.x;
    if (scale.y > m) m = scale.y;
    if (scale.z > m) m = scale.z;
    return m;
}
