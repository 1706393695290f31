// DynamicVertexBuffer.cpp - the particle vertices' buffer.

#include "graphics/DynamicVertexBuffer.h"

#include "graphics/AppendLock.h"

// Holds the append state (position, locked, discardNext) that LockAppend and UnlockAppend change
// by reference, so each Lock continues where the last one ended.
DynamicVertexBuffer::DynamicVertexBuffer(Device3D* device, unsigned& vertexFormat, unsigned& capacity)
    : buffer(nullptr), capacity(capacity), position(0), locked(false), discardNext(true),
      description{} {
    buffer = CreateAppendBuffer(device, kStride, vertexFormat, capacity, description);
}

DynamicVertexBuffer::~DynamicVertexBuffer() {
    // Ends a lock still open before the buffer is released; without one it does nothing.
    Unlock();
    if (buffer) buffer->Release();
    buffer = nullptr;
}

void* DynamicVertexBuffer::Lock(unsigned& count, unsigned& start) {
    return LockAppend(buffer, kStride, capacity, position, discardNext, locked, count, start);
}

void DynamicVertexBuffer::Unlock() { UnlockAppend(buffer, locked); }
