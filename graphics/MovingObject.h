// MovingObject.h - a free-standing body that moves, spins and scales outside
// the Scene: its owner updates and draws it (the ship's two shield shells).
// Its radius is the bounding radius times the largest scale factor, and its
// world matrix is built like Object3D's.

#pragma once

#include "graphics/BoundedObject.h"
#include "graphics/Rotatable.h"
#include "graphics/Scalable.h"

class MovingObject final : public BoundedObject, public Rotatable, public Scalable {
public:
    // The argument is not used. At the origin, unrotated, at scale 1, at
    // rest; the radius is left for the owner to set.
    explicit MovingObject(int unused);
    ~MovingObject() {}

    // Moves by velocity × dt, then turns by angular velocity × dt.
    void Update(float dt);
    // scale · orientation · translation, rebuilt on every call.
    D3DXMATRIX* GetWorldMatrix(D3DXMATRIX* out);
    void SetAngularVelocity(float x, float y, float z);
    void StoreAngularVelocity(float x, float y, float z);
    void SetVelocity(float x, float y, float z);
    void StoreVelocity(float x, float y, float z);
    D3DXVECTOR3* GetVelocity(D3DXVECTOR3* out);
    void Translate(float x, float y, float z);
    // Keeps the current position for the owner.
    void SavePosition();
    void SetSavedPosition(float x, float y, float z);
    D3DXVECTOR3* GetSavedPosition(D3DXVECTOR3* out);

    float GetRadius() override { return radius * LargestScale(); }

    // True when the two spheres overlap strictly; the squared distance of
    // the centres goes through distance when it is given.
    bool Collides(BoundedObject* other, float* distance);
    // Turns about one axis (0 yaw, 1 pitch, 2 roll) by the cosine between
    // that axis's partner and the plane through the body, its axis and the
    // target; any other axis leaves the orientation alone.
    void TurnTowards(int axis, D3DXVECTOR3 target);

private:
    D3DXVECTOR3 velocity;         // world units per second
    D3DXVECTOR3 angularVelocity;  // yaw, pitch, roll rates in radians per second
    D3DXVECTOR3 savedPosition;    // kept for the owner
    D3DXMATRIX worldMatrix;       // the last one built
};

// a.x b.x + a.y b.y + a.z b.z
float DotProduct(const float* a, const float* b);
