// VertexBuffer.cpp - the screen vertices' buffer.

#include "graphics/VertexBuffer.h"

#include "graphics/AppendLock.h"

// Hands a Direct3D buffer to the shared append functions, with members carrying the write
// position, discard request and lock flag from one Lock to the next.
VertexBuffer::VertexBuffer(Device3D* device, unsigned& vertexFormat, unsigned& capacity)
    : buffer(nullptr), capacity(capacity), position(0), locked(false), discardNext(true),
      description{} {
    buffer = CreateAppendBuffer(device, kStride, vertexFormat, capacity, description);
}

VertexBuffer::~VertexBuffer() {
    // A buffer still locked is unlocked before its release.
    Unlock();
    if (buffer) buffer->Release();
    buffer = nullptr;
}

void* VertexBuffer::Lock(unsigned& count, unsigned& start) {
    return LockAppend(buffer, kStride, capacity, position, discardNext, locked, count, start);
}

void VertexBuffer::Unlock() { UnlockAppend(buffer, locked); }
