// Object3D.h - the scene object with a shape: orientation and scale on top
// of position and bounding sphere, the Mesh it is drawn with, the
// RenderMode that sets the device up for it, its Material, a cached world
// matrix, and the velocity and angular velocity that Integrate applies.
// Every game object derives from it.
//
// Its Draw is the base's empty one: a game class the scene draws overrides
// Draw to call Render. Its radius is the bounding radius times the largest
// scale factor.

#pragma once

#include "graphics/Material.h"
#include "graphics/Rotatable.h"
#include "graphics/Scalable.h"
#include "graphics/SceneObject.h"

class Mesh;
class RenderMode;

class Object3D : public SceneObject, public Rotatable, public Scalable {
public:
    // The most lights Render sets for one object.
    static constexpr int kMaxLights = 8;

    Object3D();
    ~Object3D() override;

    void Init() override;
    void Release() override;
    void Collide(SceneObject* other) override {}

    // At the origin, unrotated, at scale 1, at rest, no mesh and no render
    // mode; radius and material stay.
    virtual void Reset();
    // What a subclass holds; Release calls it.
    virtual void FreeResources() {}
    virtual void SetAngularVelocity(float x, float y, float z);
    virtual void StoreAngularVelocity(float x, float y, float z);
    virtual D3DXVECTOR3* GetAngularVelocity(D3DXVECTOR3* out);
    // Moves by velocity × dt, then turns by angular velocity × dt.
    virtual void Integrate(float dt);
    virtual D3DXVECTOR3* GetVelocity(D3DXVECTOR3* out);
    virtual void StoreVelocity(float x, float y, float z);
    virtual void SetVelocity(float x, float y, float z);
    virtual void SetRenderMode(RenderMode* mode) { renderMode = mode; }
    virtual RenderMode* GetRenderMode() { return renderMode; }
    virtual void SetMesh(Mesh* shape) { mesh = shape; }
    virtual Mesh* GetMesh() { return mesh; }
    virtual void SetMaterial(Material m) { material = m; }
    virtual Material GetMaterial() { return material; }
    // Stored until the next GetWorldMatrix rebuilds the matrix.
    virtual void SetWorldMatrix(D3DXMATRIX matrix) { worldMatrix = matrix; }
    // scale · orientation · translation, rebuilt on every call.
    virtual D3DXMATRIX* GetWorldMatrix(D3DXMATRIX* out);
    // Lights (when lit), world matrix, material, render mode, mesh.
    virtual void Render(Device3D* device, Graphics2D* drawer);

    float GetRadius() override { return radius * LargestScale(); }

protected:
    Mesh* mesh;                       // not owned: the MeshManager's
    RenderMode* renderMode;           // not owned: shared between objects
    Material material;
    D3DXMATRIX worldMatrix;           // the last one built or set
    D3DXVECTOR3 velocity;             // world units per second
    D3DXVECTOR3 angularVelocity;      // yaw, pitch, roll rates in radians per second

private:
    // Up to kMaxLights of the scene's light sequences that reach this
    // object, in slot order, as device lights 0, 1, ...
    void SetLights(Device3D* device);
};
