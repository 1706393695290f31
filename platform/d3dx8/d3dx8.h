// d3dx8.h - the D3DX utility calls the system makes: its math
// (d3dx8math.h), meshes from X files and textures from image files.
//
// DESCRIPTION
//   D3DXLoadMeshFromX reads text X files: the header, templates (skipped),
//   frames with their transforms, meshes with normals, texture coordinates
//   and material lists. Polygons are split into triangle fans, every mesh of
//   a file is merged into one in the frames' transforms, and there is one
//   subset per material. A file without a material list gives no subsets.
//   D3DXCreateTextureFromFileExA reads PNG (libpng) and JPEG (libjpeg).
//
// BACKED BY
//   Only the IDirect3DDevice8 interface: meshes and textures are made with
//   the device's CreateVertexBuffer / CreateIndexBuffer / CreateTexture, so
//   they work on any device, a test's fake included.
//
// LEFT OUT
//   Binary and compressed X files (rejected with D3DXERR_INVALIDDATA),
//   skinning, animation, progressive meshes, adjacency, effect instances;
//   image formats other than PNG and JPEG, colour keys, palettes.
//
// Bad files give a failure code, never a crash: sizes and counts are checked
// against the data and against fixed limits before memory is taken.

#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8math.h"

//==============================================================================
// Buffers and meshes
//==============================================================================
struct ID3DXBuffer {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    virtual ~ID3DXBuffer() = default;
};

struct ID3DXMesh {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Draws the faces of one subset with the device's current states; sets
    // its own vertex format, stream source and indices.
    virtual HRESULT DrawSubset(DWORD subset) = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    virtual DWORD GetOptions() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;

protected:
    virtual ~ID3DXMesh() = default;
};

// One material of a mesh file: the Direct3D material and the texture file
// named with it (null when none). The names live in the same buffer.
struct D3DXMATERIAL {
    D3DMATERIAL8 MatD3D;
    LPSTR pTextureFilename;
};

constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_VB_WRITEONLY = 0x040;
constexpr DWORD D3DXMESH_IB_WRITEONLY = 0x400;
constexpr DWORD D3DXMESH_WRITEONLY = D3DXMESH_VB_WRITEONLY | D3DXMESH_IB_WRITEONLY;
static_assert(D3DXMESH_WRITEONLY == 0x440, "write-only vertex and index buffers");

// The mesh's vertices are D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
// Fails with E_FAIL for a file that cannot be opened, D3DXERR_INVALIDDATA
// for one it cannot read, D3DERR_INVALIDCALL for a missing argument or
// device, E_OUTOFMEMORY when the device cannot make the buffers.
HRESULT D3DXLoadMeshFromX(const char* fileName, DWORD options, IDirect3DDevice8* device,
                          ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                          DWORD* materialCount, ID3DXMesh** mesh);

//==============================================================================
// Textures
//==============================================================================
constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_BOX = 5;

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
};

// The largest image side accepted; larger images are refused before any
// memory is taken.
constexpr UINT kD3DXMaxImageSide = 8192;
// The most scans a progressive JPEG may have: each passes over the whole
// picture, and encoders write about ten.
constexpr int kD3DXMaxJpegScans = 32;
// The most subsets (materials) a mesh file may have in all.
constexpr DWORD kD3DXMaxSubsets = 256;

// width and height D3DX_DEFAULT: the image's own size (no rounding to powers
// of two). mipLevels 0 or D3DX_DEFAULT: the full chain; 1: one level. Format
// D3DFMT_UNKNOWN: A8R8G8B8 for images with alpha, X8R8G8B8 (alpha 1)
// otherwise. The colour key must be 0. Texture v = 0 is the image's top row.
// Fails with D3DXERR_INVALIDDATA for a file that is missing, not a PNG or
// JPEG, truncated or too large; D3DERR_INVALIDCALL for a missing argument.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* fileName, UINT width,
                                     UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture8** texture);
