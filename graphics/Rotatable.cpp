// Rotatable.cpp - orientation: relative turns written directly, absolute
// setters through the store operations, axes through GetRotationMatrix.

#include "graphics/Rotatable.h"

Rotatable::Rotatable() { D3DXMatrixIdentity(&orientation); }

// The product is stored as it comes, with no re-orthogonalising: scale or translation in the
// argument stays in the orientation and shows up in the axes TurnAxis returns.
void Rotatable::Transform(D3DXMATRIX matrix) {
    D3DXMatrixMultiply(&orientation, &matrix, &orientation);
}

// Angles are in radians. D3DX builds the matrix as roll first, then pitch, then yaw.
void Rotatable::Rotate(float yaw, float pitch, float roll) {
    D3DXMATRIX rotation;
    D3DXMatrixRotationYawPitchRoll(&rotation, yaw, pitch, roll);
    // The new rotation must stay the left operand. After a yaw of 90 degrees the object's right
    // axis is world (0, 0, -1), and a following pitch turns about that axis; with the operands
    // swapped it would turn about world x.
    D3DXMatrixMultiply(&orientation, &rotation, &orientation);
}

void Rotatable::RotateVector(D3DXVECTOR3 angles) { Rotate(angles.x, angles.y, angles.z); }

void Rotatable::SetRotationMatrix(D3DXMATRIX matrix) { StoreRotationMatrix(matrix); }

void Rotatable::SetRotation(float yaw, float pitch, float roll) { StoreRotation(yaw, pitch, roll); }

void Rotatable::SetRotationVector(D3DXVECTOR3 angles) { SetRotation(angles.x, angles.y, angles.z); }

D3DXMATRIX* Rotatable::GetRotationMatrix(D3DXMATRIX* out) {
    *out = orientation;
    return out;
}

D3DXMATRIX* Rotatable::GetOrientation(D3DXMATRIX* out) { return GetRotationMatrix(out); }

void Rotatable::StoreRotationMatrix(D3DXMATRIX matrix) { orientation = matrix; }

// Overwrites the whole matrix, so earlier turns are lost rather than added to.
void Rotatable::StoreRotation(float yaw, float pitch, float roll) {
    D3DXMatrixRotationYawPitchRoll(&orientation, yaw, pitch, roll);
}

// Goes straight to StoreRotation, so unlike SetRotationVector it bypasses an override of
// SetRotation.
void Rotatable::SetRotationAngles(float yaw, float pitch, float roll) {
    StoreRotation(yaw, pitch, roll);
}

D3DXVECTOR3* Rotatable::TurnAxis(D3DXVECTOR3* out, float x, float y, float z) {
    D3DXMATRIX m;
    GetRotationMatrix(&m);
    D3DXVECTOR3 unit(x, y, z);
    // Transforms the axis as a point with w = 1, so the result is a pure direction only while the
    // matrix has no translation. After a yaw of 90 degrees, (0, 0, 1) becomes (1, 0, 0).
    D3DXVec3TransformCoord(out, &unit, &m);
    return out;
}

D3DXVECTOR3* Rotatable::GetForward(D3DXVECTOR3* out) { return TurnAxis(out, 0, 0, 1); }
D3DXVECTOR3* Rotatable::GetBackward(D3DXVECTOR3* out) { return TurnAxis(out, 0, 0, -1); }
D3DXVECTOR3* Rotatable::GetUp(D3DXVECTOR3* out) { return TurnAxis(out, 0, 1, 0); }
D3DXVECTOR3* Rotatable::GetDown(D3DXVECTOR3* out) { return TurnAxis(out, 0, -1, 0); }
D3DXVECTOR3* Rotatable::GetLeft(D3DXVECTOR3* out) { return TurnAxis(out, -1, 0, 0); }
D3DXVECTOR3* Rotatable::GetRight(D3DXVECTOR3* out) { return TurnAxis(out, 1, 0, 0); }
