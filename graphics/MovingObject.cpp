// MovingObject.cpp - motion, world matrix, sphere test and turning of a
// free-standing body.

#include "graphics/MovingObject.h"

#include "foundation/MathHelpers.h"
#include "graphics/WorldMatrix.h"

// Advances a body from its own velocities and answers questions about where it is and which way it
// faces. Update changes the inherited position and orientation, and GetWorldMatrix derives the
// matrix from them on request, so no stale flag is needed after a move. Collides and TurnTowards
// work on that same state and therefore see the result of the latest step.
MovingObject::MovingObject(int)
    : velocity(0.0f, 0.0f, 0.0f), angularVelocity(0.0f, 0.0f, 0.0f), savedPosition(0.0f, 0.0f, 0.0f) {
    SetPosition(0.0f, 0.0f, 0.0f);
    SetRotation(0.0f, 0.0f, 0.0f);
    SetScale(1.0f, 1.0f, 1.0f);
    D3DXMatrixIdentity(&worldMatrix);
}

void MovingObject::Update(float dt) {
    MoveVector(velocity * dt);
    RotateVector(angularVelocity * dt);
}

D3DXMATRIX* MovingObject::GetWorldMatrix(D3DXMATRIX* out) {
    BuildWorldMatrix(&worldMatrix, *this, *this, *this);
    *out = worldMatrix;
    return out;
}

void MovingObject::SetAngularVelocity(float x, float y, float z) { StoreAngularVelocity(x, y, z); }

void MovingObject::StoreAngularVelocity(float x, float y, float z) { angularVelocity = D3DXVECTOR3(x, y, z); }

void MovingObject::SetVelocity(float x, float y, float z) { velocity = D3DXVECTOR3(x, y, z); }

void MovingObject::StoreVelocity(float x, float y, float z) { velocity = D3DXVECTOR3(x, y, z); }

D3DXVECTOR3* MovingObject::GetVelocity(D3DXVECTOR3* out) {
    *out = velocity;
    return out;
}

void MovingObject::Translate(float x, float y, float z) { MoveVector(D3DXVECTOR3(x, y, z)); }

void MovingObject::SavePosition() { GetPosition(&savedPosition); }

void MovingObject::SetSavedPosition(float x, float y, float z) { savedPosition = D3DXVECTOR3(x, y, z); }

D3DXVECTOR3* MovingObject::GetSavedPosition(D3DXVECTOR3* out) {
    *out = savedPosition;
    return out;
}

bool MovingObject::Collides(BoundedObject* other, float* distance) {
    D3DXVECTOR3 q;
    other->GetPosition(&q);
    // Squared distance goes out to the caller even when the spheres are apart.
    float d2 = DistanceSquared(position.x, position.y, position.z, q.x, q.y, q.z);
    float r = GetRadius() + other->GetRadius();
    if (distance) *distance = d2;
    // Comparing squares needs no root. Radii 2 and 3 give 25, so centres exactly 5 apart merely
    // touch and do not count.
    return d2 < r * r;
}

void MovingObject::TurnTowards(int axis, D3DXVECTOR3 target) {
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    D3DXVECTOR3 p, forward, up, left;
    GetPosition(&p);
    GetForward(&forward);
    GetUp(&up);
    GetLeft(&left);

    D3DXPLANE plane;
    D3DXVECTOR3 second;
    switch (axis) {
    case 0:
        // The side on which the second point lies sets the sign of the plane's normal, and with it
        // the direction of the turn.
        second = p - up;
        D3DXPlaneFromPoints(&plane, &p, &second, &target);
        // The dot product is used directly as the angle. It is zero once forward lies in the
        // plane, which is the case with the target straight ahead and also straight behind.
        yaw = DotProduct(&plane.a, &forward.x);
        break;
    case 1:
        second = p + left;
        D3DXPlaneFromPoints(&plane, &p, &second, &target);
        pitch = DotProduct(&plane.a, &forward.x);
        break;
    case 2:
        second = p + forward;
        D3DXPlaneFromPoints(&plane, &p, &second, &target);
        roll = DotProduct(&plane.a, &up.x);
        break;
    default:
        break;
    }
    Rotate(yaw, pitch, roll);
}

float DotProduct(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
