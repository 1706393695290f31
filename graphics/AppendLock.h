// AppendLock.h - the lock rule shared by the two dynamic vertex buffers
// (VertexBuffer, DynamicVertexBuffer): vertices are appended with
// no-overwrite locks and the buffer is recycled with a discard lock, so
// writing never waits for a draw issued earlier.

#pragma once

#include "platform/d3d8/d3d8.h"

class Device3D;

// Fills the description (D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage
// 0x208, D3DPOOL_DEFAULT, capacity x stride bytes, the format) and creates
// the buffer from it on the device. Null when there is no device or the
// creation failed; the failure is not reported.
IDirect3DVertexBuffer8* CreateAppendBuffer(Device3D* device, unsigned stride, unsigned format,
                                           unsigned capacity, D3DVERTEXBUFFER_DESC& description);

// Locks count vertices of stride bytes and returns their memory, with the
// index of the first in start; null when nothing can be locked. A count above
// the capacity, no buffer or a failed lock give null. The first lock, and
// one that would reach the end of the buffer, discard and start at 0.
void* LockAppend(IDirect3DVertexBuffer8* buffer, unsigned stride, unsigned capacity,
                 unsigned& position, bool& discardNext, bool& locked, unsigned count,
                 unsigned& start);

// Unlocks a locked buffer; locked clears only when the unlock succeeds.
void UnlockAppend(IDirect3DVertexBuffer8* buffer, bool& locked);
