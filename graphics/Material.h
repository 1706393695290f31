// Material.h - a Direct3D material with a name. The record comes first (and
// the class has no base and no virtual operation): Device3D::SetMaterial
// hands the Material's address to the device as the record.

#pragma once

#include "platform/d3d8/d3d8types.h"

class Material {
public:
    // All colours zero; specular and power have no setter and stay zero.
    explicit Material(const char* name);
    ~Material() {}

    void SetDiffuse(float r, float g, float b, float a);
    void SetAmbient(float r, float g, float b, float a);
    void SetEmissive(float r, float g, float b, float a);
    D3DMATERIAL8* GetD3DMaterial() { return &material; }
    const char* GetName() const { return name; }

private:
    D3DMATERIAL8 material;
    const char* name;  // a label; the text is not owned
};
