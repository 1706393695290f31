// DynamicVertexBuffer.h - the dynamic, write-only vertex buffer of 24-byte
// particle vertices that a ParticleSystem fills once a frame (the lock rule
// is in AppendLock.h).

#pragma once

#include "platform/d3d8/d3d8.h"

class Device3D;

class DynamicVertexBuffer {
public:
    static constexpr unsigned kStride = 24;

    // Creates the buffer; on failure it stays null and every Lock gives null.
    DynamicVertexBuffer(Device3D* device, unsigned& vertexFormat, unsigned& capacity);
    ~DynamicVertexBuffer();

    // Memory for count vertices and the index of the first in start.
    void* Lock(unsigned& count, unsigned& start);
    void Unlock();
    IDirect3DVertexBuffer8* GetBuffer() { return buffer; }

private:
    DynamicVertexBuffer(const DynamicVertexBuffer&) = delete;
    DynamicVertexBuffer& operator=(const DynamicVertexBuffer&) = delete;

    IDirect3DVertexBuffer8* buffer;     // null until created or when creation failed
    unsigned capacity;                  // in vertices
    unsigned position;                  // the next free vertex
    bool locked;                        // between a successful Lock and Unlock
    bool discardNext;                   // set at construction: the first lock discards
    D3DVERTEXBUFFER_DESC description;   // the creation parameters
};
