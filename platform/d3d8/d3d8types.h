// d3d8types.h - Direct3D 8's plain records shared by d3d8 and d3dx8.
// Matrices keep Direct3D's layout: row vectors, left-handed, _41.._43 the
// translation.

#pragma once

#include <cstdint>

#include "platform/win32/win32.h"

typedef DWORD D3DCOLOR;  // 0xAARRGGBB

struct D3DVECTOR {
    float x, y, z;
};

struct D3DMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};
static_assert(sizeof(D3DMATRIX) == 64, "a matrix is 16 floats");
