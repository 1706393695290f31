// ParticleVertex.h - the particles' vertex (format 0x142: a view-space
// position, diffuse, one texture coordinate set) and the four corners of
// one particle's quad.

#pragma once

#include "platform/d3d8/d3d8types.h"

constexpr DWORD kParticleVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x142

struct ParticleVertex {
    float x, y, z;  // view space
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(ParticleVertex) == 24, "particle vertices are 24 bytes");

// Corners in the order top-left, top-right, bottom-left, bottom-right.
struct ParticleQuad {
    ParticleVertex corners[4];
};
