// Camera.h - where the view is made from: a position (moved with the
// Positionable operations), the point looked at and the up direction.

#pragma once

#include "graphics/Positionable.h"

class Camera final : public Positionable {
public:
    Camera(D3DXVECTOR3 position, D3DXVECTOR3 target, D3DXVECTOR3 up);
    ~Camera() {}

    void SetTarget(float x, float y, float z);
    void SetUp(float x, float y, float z);
    const D3DXVECTOR3& GetTarget() const { return target; }
    const D3DXVECTOR3& GetUpVector() const { return up; }
    // The position field itself, as the view is built from it.
    const D3DXVECTOR3& GetPositionField() const { return position; }

private:
    D3DXVECTOR3 target;  // the point looked at
    D3DXVECTOR3 up;      // the up direction of the view
};
