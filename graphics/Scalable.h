// Scalable.h - per-axis scale factors. Growth adds to the factors, it does
// not multiply them; every setter ends in StoreScale, the one writer.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

class Scalable {
public:
    Scalable() : scale(1.0f, 1.0f, 1.0f) {}

    virtual void GrowUniform(float amount);
    virtual void Grow(float x, float y, float z);
    virtual void SetScaleUniform(float factor);
    virtual void SetScale(float x, float y, float z);
    virtual void StoreScale(float x, float y, float z);
    virtual void GetScale(float* x, float* y, float* z);
    virtual D3DXMATRIX* GetScaleMatrix(D3DXMATRIX* out);

protected:
    ~Scalable() = default;

    // The largest of 0 and the three factors: what a scaled bounding radius
    // is multiplied by (0 when no factor is positive).
    float LargestScale() const;

    D3DXVECTOR3 scale;
};
