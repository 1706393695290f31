// d3dx8math.h - the D3DX vector and matrix types and the operations the
// system calls: row vectors, left-handed, Direct3D's matrix layout. Every
// output may alias an input.

#pragma once

#include "platform/d3d8/d3d8types.h"

struct D3DXVECTOR3 : public D3DVECTOR {
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float vx, float vy, float vz) {
        x = vx;
        y = vy;
        z = vz;
    }
};
