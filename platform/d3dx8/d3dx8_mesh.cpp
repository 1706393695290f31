// d3dx8_mesh.cpp - ID3DXMesh and D3DXLoadMeshFromX: the X file's triangles
// sorted by material into one subset per material, in buffers made by the
// device.

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/d3dx8/d3dx8_local.h"
#include "platform/d3dx8/xfile_reader.h"

namespace {

using platform::d3dx8::XMeshData;
using platform::d3dx8::XVertex;

// Turns an X file into a mesh that can be drawn one material at a time. D3DXLoadMeshFromX reads
// and parses the file, buildMesh sorts the triangles by material and fills the device's buffers,
// and materialBuffer packs the materials for the caller. A subset's number is its material's
// position in the parsed list, so subset i is drawn with record i of the material buffer.
// DrawSubset does not set materials or textures itself; the caller does that first.
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// A run of triangles in the shared index buffer. The vertex range is the span from the lowest to
// the highest index, so it may include vertices the subset does not use.
struct Subset {
    UINT startIndex;   // first index of its triangles
    UINT faceCount;
    UINT minVertex;    // range of vertices its indices use
    UINT vertexCount;
};

class Mesh : public ID3DXMesh {
public:
    // The mesh holds a reference to the device until its destructor, so the device cannot go away
    // before it.
    Mesh(IDirect3DDevice8* d, DWORD opts) : device(d), options(opts) { device->AddRef(); }

    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }

    HRESULT DrawSubset(DWORD subset) override {
        if (subset >= subsets.size()) return D3DERR_INVALIDCALL;
        const Subset& s = subsets[subset];
        // A material without triangles is a valid subset that draws nothing. This also keeps null
        // buffers from the device, since a mesh without any triangles in its subsets has none.
        if (s.faceCount == 0) return D3D_OK;
        // Direct3D 8 takes a vertex format code in place of a shader handle to select the
        // fixed-function pipeline.
        device->SetVertexShader(kMeshFvf);
        device->SetStreamSource(0, vertices, sizeof(XVertex));
        device->SetIndices(indices, 0);
        return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, s.minVertex, s.vertexCount,
                                            s.startIndex, s.faceCount);
    }
    DWORD GetNumFaces() override { return faceCount; }
    DWORD GetNumVertices() override { return vertexCount; }
    DWORD GetFVF() override { return kMeshFvf; }
    DWORD GetOptions() override { return options; }
    HRESULT GetDevice(IDirect3DDevice8** out) override {
        if (!out) return D3DERR_INVALIDCALL;
        // The caller gets a reference of its own and must release it.
        device->AddRef();
        *out = device;
        return D3D_OK;
    }

    // buildMesh fills these fields directly. The mesh owns one reference to each buffer, and
    // either may be null when building failed or there was nothing to draw.
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    std::vector<Subset> subsets;
    DWORD faceCount = 0;
    DWORD vertexCount = 0;

private:
    // The destructor is private, so the object ends through Release. The buffers go before the
    // device that made them.
    ~Mesh() override {
        if (vertices) vertices->Release();
        if (indices) indices->Release();
        device->Release();
    }

    ULONG refs = 1;
    IDirect3DDevice8* device;
    DWORD options;
};

// Copies bytes into a buffer through its lock.
template <class Buffer>
HRESULT fill(Buffer* buffer, const void* bytes, size_t size) {
    BYTE* target = nullptr;
    HRESULT hr = buffer->Lock(0, UINT(size), &target, 0);
    if (FAILED(hr)) return hr;
    // A lock that reports success without a pointer is treated as a failure, before anything is
    // copied.
    if (!target) return E_OUTOFMEMORY;
    std::memcpy(target, bytes, size);
    return buffer->Unlock();
}

// The materials as D3DX hands them out: the records first, then the texture
// names they point at, all in one buffer; a material shared by several
// subsets has its name stored once.
ID3DXBuffer* materialBuffer(const XMeshData& data) {
    size_t records = data.materials.size() * sizeof(D3DXMATERIAL);
    // Names are laid out from the end of the records, each with its closing null. If the records
    // end at byte 160, the name a.png takes 160 to 165 and the next one starts at 166.
    size_t size = records;
    std::map<const platform::d3dx8::XMaterial*, size_t> nameAt;  // offset of each stored name
    for (const auto& m : data.materials) {
        // Sharing goes by the material object, not by the text, so two separate materials with
        // equal names store the name twice. A material without a name gets no entry and keeps a
        // null pointer.
        if (m->textureFile.empty() || nameAt.count(m.get())) continue;
        nameAt[m.get()] = size;
        size += m->textureFile.size() + 1;
    }
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < data.materials.size(); ++i) {
        D3DXMATERIAL record{};
        record.MatD3D = data.materials[i]->material;
        record.pTextureFilename = nullptr;
        std::memcpy(bytes.data() + i * sizeof(D3DXMATERIAL), &record, sizeof record);
    }
    for (const auto& [material, offset] : nameAt)
        std::memcpy(bytes.data() + offset, material->textureFile.c_str(), material->textureFile.size() + 1);
    ID3DXBuffer* buffer = platform::d3dx8::CreateBuffer(std::move(bytes));
    // The pointers are set once the bytes have their final place.
    unsigned char* base = static_cast<unsigned char*>(buffer->GetBufferPointer());
    for (size_t i = 0; i < data.materials.size(); ++i) {
        auto name = nameAt.find(data.materials[i].get());
        if (name == nameAt.end()) continue;
        // These pointers lead into the buffer itself, so they are valid only as long as the caller
        // holds it.
        reinterpret_cast<D3DXMATERIAL*>(base)[i].pTextureFilename = reinterpret_cast<char*>(base + name->second);
    }
    return buffer;
}

HRESULT buildMesh(const XMeshData& data, DWORD options, IDirect3DDevice8* device, Mesh** out) {
    // The mesh owns whatever is made below, so a single Release on failure frees the buffers and
    // the device reference too.
    Mesh* mesh = new Mesh(device, options);
    const size_t subsetCount = data.materials.size();

    // Triangles in subset order; faces without a material belong to none.
    std::vector<std::vector<uint32_t>> facesOf(subsetCount);
    for (size_t f = 0; f < data.faceMaterials.size(); ++f) {
        int s = data.faceMaterials[f];
        // A negative or too large material number leaves the triangle out of the index buffer and
        // of the face count.
        if (s >= 0 && size_t(s) < subsetCount) facesOf[size_t(s)].push_back(uint32_t(f));
    }
    std::vector<uint32_t> order;
    order.reserve(data.faceMaterials.size());
    std::vector<Subset> subsets(subsetCount, Subset{0, 0, 0, 0});
    for (size_t s = 0; s < subsetCount; ++s) {
        // The start counts indices, three per triangle already placed. If subset 0 has faces 1 and
        // 4 and subset 1 has face 0, the order is 1, 4, 0 and the starts are 0 and 6.
        subsets[s].startIndex = UINT(order.size() * 3);
        uint32_t lo = UINT32_MAX, hi = 0;
        for (uint32_t f : facesOf[s]) {
            order.push_back(f);
            for (int c = 0; c < 3; ++c) {
                uint32_t v = data.indices[size_t(f) * 3 + c];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        subsets[s].faceCount = UINT(facesOf[s].size());
        // Both ends count, so indices from 5 to 9 give minVertex 5 and vertexCount 5. An empty
        // subset keeps its zeros instead of taking the starting value of lo.
        if (subsets[s].faceCount > 0) subsets[s].minVertex = lo, subsets[s].vertexCount = hi - lo + 1;
    }
    mesh->subsets = subsets;
    mesh->faceCount = DWORD(order.size());
    // Vertices are neither reordered nor dropped, so this includes those that no subset uses.
    mesh->vertexCount = DWORD(data.vertices.size());

    HRESULT hr = D3D_OK;
    if (!order.empty()) {
        // Up to 65535 vertices the highest index is 65534, which fits 16 bits. One vertex more
        // switches to 32-bit indices, as does the caller's option.
        const bool wide = data.vertices.size() > 0xFFFF || (options & D3DXMESH_32BIT);
        const DWORD vbUsage = (options & D3DXMESH_VB_WRITEONLY) ? D3DUSAGE_WRITEONLY : 0;
        const DWORD ibUsage = (options & D3DXMESH_IB_WRITEONLY) ? D3DUSAGE_WRITEONLY : 0;
        size_t vbSize = data.vertices.size() * sizeof(XVertex);
        hr = device->CreateVertexBuffer(UINT(vbSize), vbUsage, kMeshFvf, D3DPOOL_DEFAULT,
                                        &mesh->vertices);
        if (SUCCEEDED(hr) && !mesh->vertices) hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr)) hr = fill(mesh->vertices, data.vertices.data(), vbSize);

        std::vector<unsigned char> indexBytes(order.size() * 3 * (wide ? 4 : 2));
        for (size_t i = 0; i < order.size() * 3; ++i) {
            // i / 3 picks the triangle in subset order and i % 3 its corner. With the order 1, 4,
            // 0, i = 4 reads corner 1 of face 4, which is data.indices[13].
            uint32_t v = data.indices[order[i / 3] * 3 + i % 3];
            if (wide) {
                std::memcpy(&indexBytes[i * 4], &v, 4);
            } else {
                uint16_t narrow = uint16_t(v);
                std::memcpy(&indexBytes[i * 2], &narrow, 2);
            }
        }
        // A failure with the vertex buffer carries through in hr, so the index buffer is then not
        // created.
        if (SUCCEEDED(hr))
            hr = device->CreateIndexBuffer(UINT(indexBytes.size()), ibUsage,
                                           wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                           D3DPOOL_DEFAULT, &mesh->indices);
        if (SUCCEEDED(hr) && !mesh->indices) hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr)) hr = fill(mesh->indices, indexBytes.data(), indexBytes.size());
    }
    if (FAILED(hr)) {
        mesh->Release();
        return hr;
    }
    *out = mesh;
    return D3D_OK;
}

}  // namespace

HRESULT D3DXLoadMeshFromX(const char* fileName, DWORD options, IDirect3DDevice8* device,
                          ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                          DWORD* materialCount, ID3DXMesh** mesh) {
    // The outputs are cleared before the arguments are checked, so a rejected call leaves null and
    // 0 in those it was given.
    if (adjacency) *adjacency = nullptr;
    if (materials) *materials = nullptr;
    if (materialCount) *materialCount = 0;
    if (mesh) *mesh = nullptr;
    // The other outputs may be null. Adjacency is accepted but stays null even on success.
    if (!fileName || !device || !mesh) return D3DERR_INVALIDCALL;

    std::vector<unsigned char> bytes;
    switch (platform::d3dx8::ReadWholeFile(fileName, platform::d3dx8::kMaxXFileBytes, bytes)) {
    case platform::d3dx8::ReadResult::CannotOpen: return E_FAIL;
    case platform::d3dx8::ReadResult::TooLarge: return E_OUTOFMEMORY;
    case platform::d3dx8::ReadResult::Ok: break;
    }

    XMeshData data;
    HRESULT hr;
    // Running out of memory while parsing or building is returned as a failure code instead of an
    // exception leaving this call.
    try {
        hr = platform::d3dx8::ReadXFile(bytes, data);
        if (FAILED(hr)) return hr;
        Mesh* made = nullptr;
        hr = buildMesh(data, options, device, &made);
        if (FAILED(hr)) return hr;
        if (materials) *materials = materialBuffer(data);
        // This is also the number of subsets, so a caller can draw the whole mesh by counting from
        // 0 up to it.
        if (materialCount) *materialCount = DWORD(data.materials.size());
        *mesh = made;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
