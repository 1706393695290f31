// Positionable.cpp - position setters, all ending in the virtual StorePosition.

#include "graphics/Positionable.h"

void Positionable::Move(float x, float y, float z) {
    StorePosition(position.x + x, position.y + y, position.z + z);
}

void Positionable::MoveVector(D3DXVECTOR3 displacement) {
    StorePosition(position.x + displacement.x, position.y + displacement.y,
                  position.z + displacement.z);
}

void Positionable::SetPosition(float x, float y, float z) { StorePosition(x, y, z); }

void Positionable::SetPositionVector(D3DXVECTOR3 v) { StorePosition(v.x, v.y, v.z); }

// Plain assignment in the base. A move by (1, 0, 0) from (2, 3, 4) arrives here already summed as
// (3, 3, 4), so an override receives absolute coordinates, never a displacement.
void Positionable::StorePosition(float x, float y, float z) {
    position.x = x;
    position.y = y;
    position.z = z;
}

D3DXVECTOR3* Positionable::GetPosition(D3DXVECTOR3* out) {
    *out = position;
    return out;
}

// Asks the virtual GetPosition instead of reading the field, so a class that overrides GetPosition
// gets a matching matrix without overriding this too.
D3DXMATRIX* Positionable::GetTranslationMatrix(D3DXMATRIX* out) {
    D3DXVECTOR3 p;
    GetPosition(&p);
    D3DXMATRIX translation;
    D3DXMatrixTranslation(&translation, p.x, p.y, p.z);
    *out = translation;
    return out;
}
