// ScreenVertex.h - the pre-transformed vertex of 2D drawing (format 0x144:
// XYZRHW, diffuse, one texture coordinate set), in window pixels from the
// top-left corner.

#pragma once

#include <cstdint>

#include "platform/d3d8/d3d8types.h"

constexpr DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x144

struct ScreenVertex {
    float x;          // pixels from the left edge
    float y;          // pixels from the top edge, growing downward
    float z;          // always 0
    float rhw;        // always 1
    D3DCOLOR diffuse;
    float u;
    float v;
};
static_assert(sizeof(ScreenVertex) == 28, "screen vertices are 28 bytes");
