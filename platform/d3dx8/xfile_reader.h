// xfile_reader.h - private to platform/d3dx8: reads a text X file into one
// merged triangle mesh.

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8/d3d8types.h"

namespace platform::d3dx8 {

struct XVertex {
    float x, y, z;     // position, in the file's frame transforms
    float nx, ny, nz;  // normal, zero when the file gives none
    float u, v;        // texture coordinates, zero when the file gives none
};
static_assert(sizeof(XVertex) == 32, "the D3DFVF_XYZ | NORMAL | TEX1 vertex");

struct XMaterial {
    D3DMATERIAL8 material;
    std::string textureFile;  // empty when none
};

struct XMeshData {
    std::vector<XVertex> vertices;
    // Triangles as vertex indices, three per face, with each face's material
    // index (-1: the face's mesh had no material list; it belongs to no subset).
    std::vector<uint32_t> indices;
    std::vector<int> faceMaterials;
    // One per subset; a named material referred to by several lists is one
    // shared record.
    std::vector<std::shared_ptr<const XMaterial>> materials;
};

// D3D_OK, or D3DXERR_INVALIDDATA for anything it cannot read: binary or
// compressed files, a bad header, counts beyond the data, indices out of
// range, unbalanced braces, more than kD3DXMaxSubsets materials.
HRESULT ReadXFile(const std::vector<unsigned char>& bytes, XMeshData& out);

}  // namespace platform::d3dx8
