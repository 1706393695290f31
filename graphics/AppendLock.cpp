// AppendLock.cpp - creation, lock and unlock of the dynamic vertex buffers.

#include "graphics/AppendLock.h"

#include "graphics/device3d.h"

namespace {

constexpr DWORD kAppendFlags = D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK;   // 0x1800
constexpr DWORD kDiscardFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;      // 0x2800
constexpr DWORD kDynamicUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;    // 0x208

}  // namespace

IDirect3DVertexBuffer8* CreateAppendBuffer(Device3D* device, unsigned stride, unsigned format,
                                           unsigned capacity, D3DVERTEXBUFFER_DESC& description) {
    description = D3DVERTEXBUFFER_DESC{};
    description.Format = D3DFMT_VERTEXDATA;
    description.Type = D3DRTYPE_VERTEXBUFFER;
    description.Usage = kDynamicUsage;
    description.Pool = D3DPOOL_DEFAULT;
    description.Size = capacity * stride;
    description.FVF = format;

    IDirect3DDevice8* d3dDevice = device ? device->GetD3DDevice() : nullptr;
    if (!d3dDevice) return nullptr;
    // A capacity whose byte size does not fit 32 bits cannot be asked for.
    if (stride != 0 && capacity > 0xFFFFFFFFu / stride) return nullptr;
    IDirect3DVertexBuffer8* buffer = nullptr;
    d3dDevice->CreateVertexBuffer(description.Size, description.Usage, format, description.Pool,
                                  &buffer);
    return buffer;
}

void* LockAppend(IDirect3DVertexBuffer8* buffer, unsigned stride, unsigned capacity,
                 unsigned& position, bool& discardNext, bool& locked, unsigned count,
                 unsigned& start) {
    start = 0;
    if (count > capacity) return nullptr;
    if (!buffer) return nullptr;

    DWORD flags = kAppendFlags;
    // A run of appends that would exactly reach the end starts again at 0 too.
    if (discardNext || position + count >= capacity) {
        discardNext = false;
        position = 0;
        flags = kDiscardFlags;
    }

    BYTE* memory = nullptr;
    if (FAILED(buffer->Lock(position * stride, count * stride, &memory, flags)) || !memory)
        return nullptr;

    locked = true;
    start = position;
    position += count;
    return memory;
}

void UnlockAppend(IDirect3DVertexBuffer8* buffer, bool& locked) {
    if (!locked || !buffer) return;
    if (SUCCEEDED(buffer->Unlock())) locked = false;
}
