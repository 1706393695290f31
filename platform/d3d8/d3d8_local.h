// d3d8_local.h - private to platform/d3d8: SDL and OpenGL, the GL state
// shadow, the call log and the classes behind the interfaces.

#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_hooks.h"

namespace platform::d3d8 {

//==============================================================================
// Limits of this implementation
//==============================================================================
constexpr int kStages = 8;          // texture stages, all drawn by the shader
constexpr int kActiveLights = 8;    // lights that reach a vertex at once
constexpr DWORD kMaxLightIndex = 255;  // SetLight / LightEnable indices
constexpr UINT kMaxTextureSide = 8192;
constexpr UINT kMaxBufferBytes = 256u << 20;

//==============================================================================
// Call log and counters (gl_log.cpp)
//==============================================================================
namespace gl {

extern bool logEnabled;
extern uint64_t stateCalls;
extern bool shadowBypass;
extern bool generalProgram;
extern bool programCacheFull;
extern int programRefusals;
extern bool offScreenBackBuffer;

// Counts one state call and prints it while the log is on; cheap when off.
inline void Note(const char* call) {
    ++stateCalls;
    if (logEnabled) void(fprintf(stderr, "GL %s\n", call));
}

// Reads every pending GL error and prints it by name, "GL: GL_INVALID_ENUM
// in Present"; false when there was one.
bool CheckErrors(const char* where);

// Logs a call that cannot be honoured, once per run per text.
void LogOnce(const char* text);

}  // namespace gl

//==============================================================================
// The GL state shadow (gl_shadow.cpp)
//==============================================================================
// What the device last told OpenGL of the fixed state it changes; apply()
// sends only what differs from it (all of it while the bypass hook is set).
struct GlShadow {
    bool depthTest;            // GL_DEPTH_TEST enabled (D3DRS_ZENABLE)
    GLenum depthFunc;          // glDepthFunc (D3DRS_ZFUNC)
    bool depthWrite;           // glDepthMask (D3DRS_ZWRITEENABLE)
    bool blend;                // GL_BLEND enabled (D3DRS_ALPHABLENDENABLE)
    GLenum blendSource;        // glBlendFunc source factor (D3DRS_SRCBLEND)
    GLenum blendDest;          // glBlendFunc destination factor (D3DRS_DESTBLEND)
    bool cull;                 // GL_CULL_FACE enabled (D3DRS_CULLMODE not NONE)
    GLenum frontFace;          // glFrontFace: the winding that is kept
    GLenum polygonMode;        // glPolygonMode for both faces (D3DRS_FILLMODE)
    GLenum shadeModel;         // glShadeModel (D3DRS_SHADEMODE)
    bool colorWrite;           // glColorMask all true or all false (Clear forces true)
    GLuint program;            // glUseProgram
    GLuint arrayBuffer;        // GL_ARRAY_BUFFER binding
    GLuint elementBuffer;      // GL_ELEMENT_ARRAY_BUFFER binding
    GLuint textures[kStages];  // GL_TEXTURE_2D bound on unit i
    GLenum activeUnit;         // glActiveTexture
    uint32_t attribArrays;     // bit i: vertex attribute array i enabled
};

// Sets GL to want, call by call where it differs from have (or always while
// the bypass hook is set); have becomes want.
void ApplyShadow(GlShadow& have, const GlShadow& want);
// Binds a texture on a unit through the shadow.
void BindTexture(GlShadow& have, int unit, GLuint texture);
void BindArrayBuffer(GlShadow& have, GLuint buffer);
void BindElementBuffer(GlShadow& have, GLuint buffer);

//==============================================================================
// Classes behind the interfaces
//==============================================================================
class Device;

// Every resource a device made. The device keeps a list of them: when its
// last reference goes, its context (and every GL object in it) goes, and
// each child still alive is orphaned, so a late Release touches no GL.
class DeviceChild {
public:
    explicit DeviceChild(Device* owner);
    virtual ~DeviceChild();
    Device* Owner() const { return device; }
    // The device is going: forget it and every GL name.
    virtual void Orphan() = 0;

protected:
    Device* device;
};

// The state a texture object keeps in GL, so a stage's sampler states are
// sent only when they differ from the texture's.
struct GlSamplerState {
    GLint minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1;
    GLfloat anisotropy = -1.0f;
};

class Texture : public IDirect3DTexture8, public DeviceChild {
public:
    Texture(Device* device, UINT width, UINT height, UINT levels, D3DFORMAT format, DWORD usage,
            D3DPOOL pool);
    ULONG AddRef() override;
    ULONG Release() override;
    DWORD GetLevelCount() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    bool Ok() const { return name != 0; }
    GLuint Name() const { return name; }
    UINT Bytes() const;
    void Orphan() override;
    GlSamplerState sampler;  // what GL holds for this texture

private:
    ~Texture() override;
    struct Level {
        UINT width, height;
        std::vector<uint32_t> locked;  // the pixels while locked
        bool isLocked = false;
    };
    ULONG refs = 1;
    GLuint name = 0;
    D3DFORMAT format;
    DWORD usage;
    D3DPOOL pool;
    std::vector<Level> levels;
};

// One GL buffer object with a copy in memory: a lock hands out the copy, an
// unlock sends the locked range.
class BufferObject {
public:
    bool Create(Device* device, GLenum target, UINT size);
    void Destroy();
    void Orphan() { name = 0, device = nullptr; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags);
    // Sends what was locked; offset and size receive the range.
    HRESULT Unlock(UINT* offset, UINT* size);
    GLuint Name() const { return name; }
    UINT Size() const { return UINT(memory.size()); }
    const BYTE* Memory() const { return memory.data(); }

private:
    Device* device = nullptr;
    GLenum target = 0;
    GLuint name = 0;
    std::vector<BYTE> memory;
    bool locked = false;
    UINT lockOffset = 0, lockSize = 0;
};

class VertexBuffer : public IDirect3DVertexBuffer8, public DeviceChild {
public:
    VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    bool Ok() const { return buffer.Name() != 0; }
    const BufferObject& Buffer() const { return buffer; }
    void Orphan() override;

private:
    ~VertexBuffer() override;
    ULONG refs = 1;
    BufferObject buffer;
    D3DVERTEXBUFFER_DESC desc;
};

class IndexBuffer : public IDirect3DIndexBuffer8, public DeviceChild {
public:
    IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    bool Ok() const { return buffer.Name() != 0; }
    const BufferObject& Buffer() const { return buffer; }
    D3DFORMAT Format() const { return desc.Format; }
    UINT IndexSize() const { return desc.Format == D3DFMT_INDEX32 ? 4 : 2; }
    uint32_t MaxIndex() const { return maxIndex; }
    void Orphan() override;

private:
    ~IndexBuffer() override;
    ULONG refs = 1;
    uint32_t maxIndex = 0;  // the largest index written, checked by every draw
    BufferObject buffer;
    D3DINDEXBUFFER_DESC desc;
};

// Makes the device's context current (if it is not already); every GL call
// of a device or of its resources goes after this.
void MakeCurrent(Device* device);
// Texture bytes alive on a device, for GetAvailableTextureMem.
void AddTextureBytes(Device* device, int64_t bytes);
void RegisterChild(Device* device, DeviceChild* child);
// A GL name is being deleted: the device's shadow forgets its bindings
// (GL unbinds it, and the name may come back for a new object).
void ForgetGlName(Device* device, GLenum target, GLuint name);
void UnregisterChild(Device* device, DeviceChild* child);


// The capabilities of this implementation, the same for the adapter and
// its devices.
void FillCaps(D3DCAPS8* caps, D3DDEVTYPE type);

// Creates the OpenGL device; the result codes of CreateDevice.
HRESULT CreateGlDevice(HWND window, const D3DPRESENT_PARAMETERS& parameters,
                       IDirect3DDevice8** out);

}  // namespace platform::d3d8
