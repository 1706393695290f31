// Object3D.cpp - defaults, motion, the world matrix and drawing with the
// scene's lights.

#include "graphics/Object3D.h"

#include "foundation/MathHelpers.h"
#include "graphics/WorldMatrix.h"
#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/RenderMode.h"
#include "graphics/Scene.h"
#include "graphics/device3d.h"
#include "graphics/mesh.h"

// Keeps the state of a scene object and turns it into device calls. Integrate alters the inherited
// position and orientation, and Render derives the world matrix from them, so a step becomes
// visible at the next draw. Render also picks the scene lights in reach, when the mode is lit,
// before the mesh is drawn.
Object3D::Object3D()
    : mesh(nullptr),
      renderMode(nullptr),
      material("noName"),
      velocity(0.0f, 0.0f, 0.0f),
      angularVelocity(0.0f, 0.0f, 0.0f) {
    D3DXMatrixIdentity(&worldMatrix);
    InitDefaults();
}

// The subclass part is already destroyed here, so a virtual call reaches no subclass override,
// FreeResources included.
Object3D::~Object3D() { Destroy(); }

void Object3D::Init() {
    kind = kObject3D;
    gameType = -1;
    updatable = true;
    visible = true;
    collidable = true;
    active = true;
    Reset();
}

void Object3D::Reset() {
    mesh = nullptr;
    // With no render mode Render returns at once, so the object stays undrawn until one is set
    // again.
    renderMode = nullptr;
    SetPosition(0.0f, 0.0f, 0.0f);
    // The qualified calls run the base versions, whatever a subclass overrides.
    Rotatable::SetRotation(0.0f, 0.0f, 0.0f);
    Scalable::SetScale(1.0f, 1.0f, 1.0f);
    angularVelocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXMatrixIdentity(&worldMatrix);
}

void Object3D::Release() { FreeResources(); }

void Object3D::SetAngularVelocity(float x, float y, float z) { StoreAngularVelocity(x, y, z); }

void Object3D::StoreAngularVelocity(float x, float y, float z) { angularVelocity = D3DXVECTOR3(x, y, z); }

D3DXVECTOR3* Object3D::GetAngularVelocity(D3DXVECTOR3* out) {
    *out = angularVelocity;
    return out;
}

void Object3D::Integrate(float dt) {
    MoveVector(velocity * dt);
    Rotatable::RotateVector(angularVelocity * dt);
}

D3DXVECTOR3* Object3D::GetVelocity(D3DXVECTOR3* out) {
    *out = velocity;
    return out;
}

void Object3D::StoreVelocity(float x, float y, float z) { velocity = D3DXVECTOR3(x, y, z); }

void Object3D::SetVelocity(float x, float y, float z) { StoreVelocity(x, y, z); }

D3DXMATRIX* Object3D::GetWorldMatrix(D3DXMATRIX* out) {
    BuildWorldMatrix(&worldMatrix, *this, *this, *this);
    *out = worldMatrix;
    return out;
}

void Object3D::SetLights(Device3D* device) {
    // Lights enabled for the previously drawn object would otherwise shine on this one too.
    for (int i = 0; i < kMaxLights; ++i) device->DisableLight(i);
    if (!scene) return;

    D3DXVECTOR3 here;
    GetPosition(&here);
    // Counts device lights, not scene slots: if the sequences in slots 4 and 9 reach the object,
    // they become lights 0 and 1.
    int used = 0;
    // The count is read again at every step.
    for (int i = 0; i < scene->GetCount(); ++i) {
        if (used == kMaxLights) break;
        SceneObject* object;
        scene->Get(i, object);
        if (!object || object->GetKind() != kLightSequence) continue;
        LightSequence* sequence = dynamic_cast<LightSequence*>(object);
        Light* light = sequence ? sequence->GetLight(-1) : nullptr;
        if (!light) continue;

        D3DXVECTOR3 there;
        float d = Distance(*light->GetPosition(&there), here);
        // In reach when the distance is at most radius plus range; a NaN
        // is out of reach.
        if (!(GetRadius() + light->GetRange() >= d)) continue;

        D3DLIGHT8 record;
        light->GetD3DLight(&record);
        if (IDirect3DDevice8* d3dDevice = device->GetD3DDevice()) d3dDevice->SetLight(DWORD(used), &record);
        device->EnableLight(used);
        ++used;
    }
}

void Object3D::Render(Device3D* device, Graphics2D* drawer) {
    // Without a render mode there is nothing to say how to draw.
    if (!renderMode) return;
    // Unlit: the device's lights stay as the previous object left them.
    if (renderMode->lighting) SetLights(device);

    D3DXMATRIX world;
    // The matrix is rebuilt here, so one stored through SetWorldMatrix does not survive to the
    // draw unless a subclass overrides GetWorldMatrix.
    device->SetWorld(GetWorldMatrix(&world));
    device->SetMaterial(&material);
    renderMode->Apply(device);
    // Drawn last, because the mesh uses the device state set above.
    if (mesh) mesh->Render();
}
