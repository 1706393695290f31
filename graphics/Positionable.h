// Positionable.h - the position of a placed thing.
//
// Every setter ends in StorePosition, the one writer of the field; a class
// that keeps its position elsewhere (Light, in its Direct3D light record)
// overrides StorePosition and GetPosition and every setter follows.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

class Positionable {
public:
    Positionable() : position(0.0f, 0.0f, 0.0f) {}

    // Add to the position field itself, then store the sum.
    virtual void Move(float x, float y, float z);
    virtual void MoveVector(D3DXVECTOR3 displacement);
    virtual void SetPosition(float x, float y, float z);
    virtual void SetPositionVector(D3DXVECTOR3 position);
    virtual void StorePosition(float x, float y, float z);
    virtual D3DXVECTOR3* GetPosition(D3DXVECTOR3* out);
    // The translation of what the virtual GetPosition gives.
    virtual D3DXMATRIX* GetTranslationMatrix(D3DXMATRIX* out);

protected:
    // Not deleted through this interface: the combining class owns the destructor.
    ~Positionable() = default;

    D3DXVECTOR3 position;
};
