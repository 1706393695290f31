// Rotatable.h - the orientation of a placed thing: the rotation part of its
// world matrix, with row vectors (a point p turns as p M).
//
// Relative turns (Transform, Rotate) put the new rotation first, M = R M, so
// it acts in the object's own frame: a yaw turns about the object's current
// up axis. They write the field directly; the absolute setters go through
// the virtual store operations.

#pragma once

#include "platform/d3dx8/d3dx8math.h"

class Rotatable {
public:
    Rotatable();

    virtual void Transform(D3DXMATRIX matrix);
    virtual void Rotate(float yaw, float pitch, float roll);
    // x = yaw, y = pitch, z = roll
    virtual void RotateVector(D3DXVECTOR3 angles);
    virtual void SetRotationMatrix(D3DXMATRIX matrix);
    virtual void SetRotation(float yaw, float pitch, float roll);
    virtual void SetRotationVector(D3DXVECTOR3 angles);
    virtual D3DXMATRIX* GetRotationMatrix(D3DXMATRIX* out);
    virtual D3DXMATRIX* GetOrientation(D3DXMATRIX* out);
    virtual void StoreRotationMatrix(D3DXMATRIX matrix);
    virtual void StoreRotation(float yaw, float pitch, float roll);
    virtual void SetRotationAngles(float yaw, float pitch, float roll);
    // The object's own axes in world coordinates.
    virtual D3DXVECTOR3* GetForward(D3DXVECTOR3* out);
    virtual D3DXVECTOR3* GetBackward(D3DXVECTOR3* out);
    virtual D3DXVECTOR3* GetUp(D3DXVECTOR3* out);
    virtual D3DXVECTOR3* GetDown(D3DXVECTOR3* out);
    virtual D3DXVECTOR3* GetLeft(D3DXVECTOR3* out);
    virtual D3DXVECTOR3* GetRight(D3DXVECTOR3* out);

protected:
    ~Rotatable() = default;

    D3DXMATRIX orientation;

private:
    // A unit vector of the object's frame through the virtual GetRotationMatrix.
    D3DXVECTOR3* TurnAxis(D3DXVECTOR3* out, float x, float y, float z);
};
