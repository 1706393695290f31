// resources.cpp - textures, vertex buffers and index buffers of the OpenGL
// device. Each keeps its pixels or bytes in GL; a lock works on a copy in
// memory that the unlock sends.

#include <algorithm>
#include <cstring>

#include "platform/d3d8/d3d8_local.h"

namespace platform::d3d8 {

//==============================================================================
// DeviceChild
//==============================================================================
DeviceChild::DeviceChild(Device* owner) : device(owner) {
    // The device keeps track of its children from here until the destructor.
    if (device) RegisterChild(device, this);
}

DeviceChild::~DeviceChild() {
    // Orphan clears the device pointer in the derived classes, so a child that outlives its device
    // does not call into it here.
    if (device) UnregisterChild(device, this);
}

//==============================================================================
// Texture
//==============================================================================
Texture::Texture(Device* owner, UINT width, UINT height, UINT levelCount, D3DFORMAT textureFormat,
                 DWORD textureUsage, D3DPOOL texturePool)
    : DeviceChild(owner), format(textureFormat), usage(textureUsage), pool(texturePool) {
    // Each level halves both sides, rounding down but not below 1, and the chain ends at 1x1 even
    // when more levels were asked for. An 8x2 texture gives 8x2, 4x1, 2x1 and 1x1.
    UINT w = width, h = height;
    for (UINT i = 0; i < levelCount; ++i) {
        levels.push_back(Level{w, h, {}, false});
        if (w == 1 && h == 1) break;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    // Errors left by earlier GL calls are drained first, so the check at the end sees only those
    // raised here.
    MakeCurrent(device);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Our own binding, restored at once: the device's shadow never sees it.
    GLint was = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &was);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // X8R8G8B8 keeps no alpha: GL reads it as 1.
    GLint internal = format == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
    // The null pointer reserves storage without sending pixels. GL_BGRA with the reversed 8_8_8_8
    // type matches a 32-bit pixel value of the form 0xAARRGGBB.
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, GLint(i), internal, GLsizei(levels[i].width),
                     GLsizei(levels[i].height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // Only the levels that exist: a one-level texture under a mip filter
    // stays complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size()) - 1);
    glBindTexture(GL_TEXTURE_2D, GLuint(was));
    // A failed texture stays as an object with name 0: LockRect refuses it, and the destructor
    // neither deletes it nor subtracts bytes that were never added.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        name = 0;
        return;
    }
    AddTextureBytes(device, Bytes());
}

Texture::~Texture() {
    if (device && name) {
        MakeCurrent(device);
        // GL may give a deleted name to a later texture, so the device is told to forget it before
        // it is freed.
        ForgetGlName(device, GL_TEXTURE_2D, name);
        glDeleteTextures(1, &name);
        // Bytes is unsigned, so it is widened to a signed type before the sign is turned.
        AddTextureBytes(device, -int64_t(Bytes()));
    }
}

// Drops the name without deleting it in GL and cuts the tie to the device. The object can still be
// released later, and the destructor then finds nothing to do.
void Texture::Orphan() {
    name = 0;
    device = nullptr;
}

UINT Texture::Bytes() const {
    UINT total = 0;
    // Each pixel counts as 4 bytes, for X8R8G8B8 too. A 4x4 texture with three levels gives 64 +
    // 16 + 4 = 84.
    for (const Level& level : levels) total += level.width * level.height * 4;
    return total;
}

ULONG Texture::AddRef() { return ++refs; }

ULONG Texture::Release() {
    // The count is copied first because refs is gone once the object deletes itself.
    ULONG left = --refs;
    if (left == 0) delete this;
    return left;
}

DWORD Texture::GetLevelCount() { return DWORD(levels.size()); }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levels.size() || !desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->Width = levels[level].width;
    desc->Height = levels[level].height;
    desc->Size = desc->Width * desc->Height * 4;
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // An orphaned texture or one GL refused cannot be locked, and a level allows one lock at a
    // time.
    if (level >= levels.size() || !locked || !device || !name) return D3DERR_INVALIDCALL;
    Level& l = levels[level];
    if (l.isLocked) return D3DERR_INVALIDCALL;
    if (rect) gl::LogOnce("IDirect3DTexture8::LockRect: a rectangle locks the whole level");
    // The copy starts as zeros, not as the texture's present pixels, and the unlock sends the
    // whole level. The caller must write every pixel it wants to keep, even when it passed a
    // rectangle.
    l.locked.assign(size_t(l.width) * l.height, 0);
    l.isLocked = true;
    // Rows follow each other without padding, so a level 256 pixels wide has a pitch of 1024
    // bytes.
    locked->Pitch = int(l.width * 4);
    locked->pBits = l.locked.data();
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels.size() || !levels[level].isLocked) return D3DERR_INVALIDCALL;
    Level& l = levels[level];
    l.isLocked = false;
    // If the texture was orphaned while locked, the unlock still succeeds but the pixels are
    // dropped.
    if (device && name) {
        MakeCurrent(device);
        GLint was = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &was);
        glBindTexture(GL_TEXTURE_2D, name);
        // Rows are whole multiples of 4 bytes, so this alignment adds no padding and matches the
        // pitch LockRect gave.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height),
                        GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, l.locked.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(was));
    }
    // Assigning a new vector gives the memory back, where clear would keep its capacity. The
    // pointer from LockRect is invalid from here on.
    l.locked = std::vector<uint32_t>();
    return D3D_OK;
}

//==============================================================================
// BufferObject
//==============================================================================
bool BufferObject::Create(Device* owner, GLenum bufferTarget, UINT size) {
    device = owner;
    target = bufferTarget;
    // Unlike a texture's lock copy, this memory stays for the life of the buffer. Locks point
    // straight into it, so bytes written earlier are still there at the next lock.
    memory.assign(size, 0);
    MakeCurrent(device);
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint was = 0;
    glGetIntegerv(target == GL_ARRAY_BUFFER ? GL_ARRAY_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING, &was);
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, size, memory.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(target, GLuint(was));
    // The name goes back to 0 on failure. The vertex and index buffer constructors ignore the
    // result, so a failed buffer shows itself when Lock refuses it.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &name);
        name = 0;
        return false;
    }
    return true;
}

void BufferObject::Destroy() {
    if (device && name) {
        MakeCurrent(device);
        ForgetGlName(device, target, name);
        glDeleteBuffers(1, &name);
    }
    name = 0;
}

HRESULT BufferObject::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    // The offset may equal the size of the buffer, which leaves an empty range. One lock is
    // allowed at a time.
    if (!device || !name || locked || offset > memory.size()) return D3DERR_INVALIDCALL;
    if (size == 0) size = UINT(memory.size()) - offset;  // 0: from offset to the end
    // The offset is at most the size here, so the subtraction cannot wrap, while offset + size
    // could. In a 100-byte buffer, offset 16 allows at most 84 bytes, which is also what size 0
    // gives.
    if (size > memory.size() - offset) return D3DERR_INVALIDCALL;
    locked = true;
    // The range is kept for Unlock, which sends only these bytes and can report them to its
    // caller.
    lockOffset = offset;
    lockSize = size;
    *data = memory.data() + offset;
    return D3D_OK;
}

HRESULT BufferObject::Unlock(UINT* offset, UINT* size) {
    if (!locked) return D3DERR_INVALIDCALL;
    locked = false;
    if (offset) *offset = lockOffset;
    if (size) *size = lockSize;
    // A buffer orphaned while locked ends its lock normally and sends nothing.
    if (!device || !name) return D3D_OK;
    MakeCurrent(device);
    // Our own binding, restored at once: the device's shadow never sees it.
    GLint was = 0;
    glGetIntegerv(target == GL_ARRAY_BUFFER ? GL_ARRAY_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING, &was);
    glBindBuffer(target, name);
    // GL keeps the contents a draw issued earlier reads, so a discard needs no
    // fresh storage of its own: the locked range is all that changes.
    if (lockSize > 0) glBufferSubData(target, lockOffset, lockSize, memory.data() + lockOffset);
    glBindBuffer(target, GLuint(was));
    return D3D_OK;
}

//==============================================================================
// VertexBuffer
//==============================================================================
VertexBuffer::VertexBuffer(Device* owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : DeviceChild(owner) {
    desc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    buffer.Create(device, GL_ARRAY_BUFFER, length);
}

// This runs before the DeviceChild destructor, so the GL name is freed while the child is still
// registered.
VertexBuffer::~VertexBuffer() { buffer.Destroy(); }
// The buffer holds a device pointer of its own beside the one in DeviceChild, so both must be let
// go.
void VertexBuffer::Orphan() {
    buffer.Orphan();
    device = nullptr;
}
ULONG VertexBuffer::AddRef() { return ++refs; }
ULONG VertexBuffer::Release() {
    ULONG left = --refs;
    if (left == 0) delete this;
    return left;
}
HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    return buffer.Lock(offset, size, data, flags);
}
HRESULT VertexBuffer::Unlock() { return buffer.Unlock(nullptr, nullptr); }
HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = desc;
    return D3D_OK;
}

//==============================================================================
// IndexBuffer
//==============================================================================
IndexBuffer::IndexBuffer(Device* owner, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : DeviceChild(owner) {
    desc = D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length};
    buffer.Create(device, GL_ELEMENT_ARRAY_BUFFER, length);
}

IndexBuffer::~IndexBuffer() { buffer.Destroy(); }
void IndexBuffer::Orphan() {
    buffer.Orphan();
    device = nullptr;
}
ULONG IndexBuffer::AddRef() { return ++refs; }
ULONG IndexBuffer::Release() {
    ULONG left = --refs;
    if (left == 0) delete this;
    return left;
}
HRESULT IndexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    return buffer.Lock(offset, size, data, flags);
}
// Sends the locked bytes, then finds the largest index again over the whole buffer and not just
// the locked range, since the write may have replaced the old largest one. The cost therefore
// grows with the buffer's size, however small the lock was.
HRESULT IndexBuffer::Unlock() {
    HRESULT hr = buffer.Unlock(nullptr, nullptr);
    if (FAILED(hr)) return hr;
    // Every draw checks its indices against the vertices it has.
    const BYTE* bytes = buffer.Memory();
    uint32_t largest = 0;
    // Bytes too few for a whole index are left out: 7 bytes of 16-bit indices count as 3. With no
    // indices the largest stays 0.
    UINT count = buffer.Size() / IndexSize();
    for (UINT i = 0; i < count; ++i) {
        uint32_t index;
        if (IndexSize() == 4) {
            // Copying the bytes out avoids reading them through a pointer of another type.
            std::memcpy(&index, bytes + i * 4, 4);
        } else {
            uint16_t narrow;
            std::memcpy(&narrow, bytes + i * 2, 2);
            index = narrow;
        }
        largest = std::max(largest, index);
    }
    maxIndex = largest;
    return D3D_OK;
}
HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = desc;
    return D3D_OK;
}

}  // namespace platform::d3d8
