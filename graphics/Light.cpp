// Light.cpp - the light record and its setters.

#include "graphics/Light.h"

#include <cstring>

// Keeps all light data in one D3DLIGHT8 record, which the setters edit in place and GetD3DLight
// copies out, so later changes do not reach a copy already taken.
Light::Light(int code, const char* label) : name(label), typeCode(code) {
    std::memset(&light, 0, sizeof light);
    SetType(code);
}

void Light::SetType(int code) {
    // The code is stored even when the switch does not know it, and the record then keeps its
    // previous Type.
    typeCode = code;
    switch (code) {
    case kPoint: light.Type = D3DLIGHT_POINT; break;
    case kSpot: light.Type = D3DLIGHT_SPOT; break;
    case kDirectional: light.Type = D3DLIGHT_DIRECTIONAL; break;
    default: break;
    }
}

void Light::SetDiffuse(float r, float g, float b, float a) { light.Diffuse = D3DCOLORVALUE{r, g, b, a}; }

void Light::SetRange(float range) { light.Range = range; }

void Light::SetAttenuation0(float attenuation) { light.Attenuation0 = attenuation; }

D3DLIGHT8* Light::GetD3DLight(D3DLIGHT8* out) {
    *out = light;
    return out;
}

// Writes to the record and leaves the inherited position field alone, so the light's place must be
// read through GetPosition.
void Light::StorePosition(float x, float y, float z) {
    light.Position.x = x;
    light.Position.y = y;
    light.Position.z = z;
}

D3DXVECTOR3* Light::GetPosition(D3DXVECTOR3* out) {
    out->x = light.Position.x;
    out->y = light.Position.y;
    out->z = light.Position.z;
    return out;
}
