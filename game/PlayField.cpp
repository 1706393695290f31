// PlayField.cpp - the field's two border tests.

#include "game/PlayField.h"

#include "graphics/Object3D.h"

bool IsOutOfBounds(Object3D* object) {
    D3DXVECTOR3 p;
    object->GetPosition(&p);
    float r = object->GetRadius();
    return p.x + r < -300.0f || p.x - r > 300.0f || p.z + r < -220.0f || p.z - r > 220.0f ||
           p.y > 1000.0f;
}

void WrapAround(Object3D* object) {
    D3DXVECTOR3 p;
    object->GetPosition(&p);
    float r = object->GetRadius();
    bool wrapped = false;
    // Back wholly beyond the opposite line but for one unit, so that the
    // opposite test does not fire at once.
    if (p.x + r < -280.0f) p.x = 279.0f + r, wrapped = true;
    if (p.x - r > 280.0f) p.x = -279.0f - r, wrapped = true;
    if (p.z + r < -200.0f) p.z = 199.0f + r, wrapped = true;
    if (p.z - r > 200.0f) p.z = -199.0f - r, wrapped = true;
    if (wrapped) object->SetPositionVector(p);
}
