// FakeD3DResources.h - memory-backed textures, vertex buffers and index
// buffers for fake devices: what is locked is plain memory, so D3DX can fill
// them and a test can read them back.

#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d8/d3d8.h"

namespace fakes {

// Counts its references and deletes itself at zero, like a COM object.
template <class Interface>
class Counted : public Interface {
public:
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }

protected:
    ULONG refs = 1;
};

class FakeTexture : public Counted<IDirect3DTexture8> {
public:
    FakeTexture(UINT width, UINT height, UINT levels, D3DFORMAT format)
        : width(width), height(height), format(format) {
        UINT w = width, h = height;
        for (UINT i = 0; i < levels; ++i) {
            sizes.push_back({w, h});
            pixels.emplace_back(size_t(w) * h, 0u);
            if (w == 1 && h == 1) break;
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
        ++liveCount();
    }
    ~FakeTexture() override { --liveCount(); }

    DWORD GetLevelCount() override { return DWORD(sizes.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override {
        if (level >= sizes.size() || !desc) return D3DERR_INVALIDCALL;
        *desc = D3DSURFACE_DESC{};
        desc->Format = format;
        desc->Type = D3DRTYPE_SURFACE;
        desc->Width = sizes[level].w;
        desc->Height = sizes[level].h;
        desc->Size = sizes[level].w * sizes[level].h * 4;
        return D3D_OK;
    }
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT*, DWORD) override {
        if (level >= sizes.size() || !locked) return D3DERR_INVALIDCALL;
        locked->Pitch = int(sizes[level].w * 4);
        locked->pBits = pixels[level].data();
        return D3D_OK;
    }
    HRESULT UnlockRect(UINT level) override { return level < sizes.size() ? D3D_OK : D3DERR_INVALIDCALL; }

    // A0R0G0B0 pixel of a level, row y from the top.
    uint32_t Pixel(UINT level, UINT x, UINT y) const { return pixels[level][y * sizes[level].w + x]; }

    // Textures alive in this process: a test sees what leaked.
    static int& liveCount() {
        static int count = 0;
        return count;
    }

    UINT width, height;
    D3DFORMAT format;

private:
    struct Size { UINT w, h; };
    std::vector<Size> sizes;
    std::vector<std::vector<uint32_t>> pixels;
};

template <class Interface, class Desc>
class FakeBuffer : public Counted<Interface> {
public:
    explicit FakeBuffer(UINT length) : bytes(length) {}
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD) override {
        if (!data || offset > bytes.size()) return D3DERR_INVALIDCALL;
        *data = bytes.data() + offset;
        return D3D_OK;
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(Desc* desc) override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = Desc{};
        desc->Size = UINT(bytes.size());
        return D3D_OK;
    }
    std::vector<BYTE> bytes;
};

using FakeVertexBuffer = FakeBuffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
using FakeIndexBuffer = FakeBuffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

}  // namespace fakes
