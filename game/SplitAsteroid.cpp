// SplitAsteroid.cpp - fragments of a destroyed asteroid.

#include "game/SplitAsteroid.h"

#include "foundation/MathHelpers.h"
#include "game/Asteroid.h"
#include "game/AsteroidRules.h"
#include "game/GameGlobals.h"
#include "graphics/Material.h"
#include "graphics/Scene.h"
#include "graphics/mesh.h"

namespace {

constexpr float kBoundingRadius = 54.0f;  // of every asteroid mesh
constexpr float kSmallest = 5.0f;         // fragments below this radius are dropped

}  // namespace

void SplitAsteroid(Asteroid* parent, D3DXVECTOR3 direction, int count) {
    Scene* owner = parent->GetScene() ? parent->GetScene() : scene;
    // One offset for all: each fragment leaves on the side opposite the last.
    // x is drawn first, each in its own statement: the order of a call's
    // arguments is the compiler's choice.
    float offsetX = RandomFloat(1.0f);
    float offsetZ = RandomFloat(1.0f);
    D3DXVECTOR3 offset(offsetX, 0.0f, offsetZ);

    D3DXVECTOR3 parentPosition, parentVelocity, parentSpin;
    parent->GetPosition(&parentPosition);
    parent->GetVelocity(&parentVelocity);
    parent->GetAngularVelocity(&parentSpin);
    float parentScale, unusedY, unusedZ;
    parent->GetScale(&parentScale, &unusedY, &unusedZ);
    float parentRadius = parent->GetRadius();

    for (int i = 0; i < count; ++i) {
        Asteroid* fragment = new Asteroid();
        float size = 0.3f + RandomFloat(0.5f);
        float spin = RandomFloat(6.0f) - 1.0f;
        if (spin > -1.0f && spin < 1.0f) spin = 1.0f;

        D3DXVec3Normalize(&direction, &direction);
        direction *= 100.0f;
        D3DXVECTOR3 velocity = direction + parentVelocity + offset * 5.0f;

        fragment->type = parent->type;
        fragment->SetRadius(kBoundingRadius);
        fragment->SetPositionVector(parentPosition);
        fragment->SetScaleUniform(parentScale * size);
        float r = fragment->GetRadius();
        if (r < kSmallest) {
            delete fragment;
            continue;
        }

        D3DXVECTOR3 fragmentSpin = parentSpin * spin / 2.0f;
        fragment->StoreAngularVelocity(fragmentSpin.x, fragmentSpin.y, fragmentSpin.z);
        fragment->MoveVector(offset * parentRadius);
        fragment->StoreVelocity(velocity.x, velocity.y, velocity.z);
        offset = -offset;

        fragment->health = r;
        fragment->SetRenderMode(GetAsteroidMaterial(fragment->type));
        fragment->SetMesh(meshManager ? meshManager->Get(AsteroidMeshHandle(r)) : nullptr);
        fragment->SetName("Asteroid (from collision)");
        if (litMaterial) fragment->SetMaterial(*litMaterial);

        // A full scene drops the fragment.
        int id = -1;
        if (owner) owner->Add(id, fragment);
        if (id < 0) delete fragment;
    }
}
