// Light.h - one Direct3D 8 light record that can be placed like any
// Positionable: its position lives in the record itself, so every
// Positionable setter moves the light.

#pragma once

#include "graphics/Positionable.h"
#include "platform/d3d8/d3d8types.h"

class Light final : public Positionable {
public:
    // Type codes.
    static constexpr int kSpot = 0;
    static constexpr int kPoint = 1;
    static constexpr int kDirectional = 2;

    // The record starts all zero; then SetType (type code).
    Light(int typeCode, const char* name);
    ~Light() {}

    // 0 spot, 1 point, 2 directional; another code leaves the record's Type.
    void SetType(int typeCode);
    void SetDiffuse(float r, float g, float b, float a);
    void SetRange(float range);
    void SetAttenuation0(float attenuation);
    float GetRange() const { return light.Range; }
    D3DLIGHT8* GetD3DLight(D3DLIGHT8* out);
    const char* GetName() const { return name; }

    void StorePosition(float x, float y, float z) override;
    D3DXVECTOR3* GetPosition(D3DXVECTOR3* out) override;

private:
    D3DLIGHT8 light;   // handed to the device; Position is the light's position
    const char* name;  // a label; the text is not owned
    int typeCode;      // the last code given to SetType
};
