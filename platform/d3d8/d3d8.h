// d3d8.h - Direct3D 8 as the system calls it, over OpenGL.
//
// DESCRIPTION
//   Stands in for <d3d8.h>: Direct3DCreate8, IDirect3D8 (adapter modes, the
//   desktop mode, capabilities, format checks, device creation) and
//   IDirect3DDevice8 with its textures, vertex buffers and index buffers.
//   Interfaces are abstract classes counted by AddRef/Release, so tests can
//   put a recording fake (tests/fakes) in place of any of them.
//
// BACKED BY
//   One OpenGL 2.1 compatibility-profile context per device, made by
//   CreateDevice on the window's SDL surface and destroyed by the device's
//   last Release: a lost device really loses its textures and buffers.
//   Direct3D 8's fixed-function pipeline (per-vertex lighting with a point
//   light's hard Range, texture stages, pre-transformed vertices) runs in one
//   small GLSL 1.20 shader pair. A new device starts in Direct3D 8's default
//   state.
//
// LEFT OUT
//   Everything the system does not call: vertex and pixel shaders of its own,
//   surfaces, swap chains, cube and volume textures, state blocks, clip
//   planes, fog, stencil operations, palettes, multisampling, gamma.
//
// Every call returns the HRESULT the system expects and never throws;
// arguments are checked at entry (D3DERR_INVALIDCALL).

#pragma once

#include <cstdint>

#include "platform/d3d8/d3d8types.h"

struct IDirect3DDevice8;

//==============================================================================
// Resources
//==============================================================================
// A texture with its mip chain, 32-bit A8R8G8B8 or X8R8G8B8. A locked level
// is written top row first; UnlockRect hands it to the device.
struct IDirect3DTexture8 {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual DWORD GetLevelCount() = 0;
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                             DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;

protected:
    virtual ~IDirect3DTexture8() = default;
};

// Lock contract: offset and size in bytes, size 0 = from offset to the end.
// D3DLOCK_DISCARD hands out fresh contents (draws already issued keep what
// they had); D3DLOCK_NOOVERWRITE promises not to touch data a draw issued
// earlier reads, so appending needs no wait. What is written is what the
// next DrawPrimitive after Unlock reads.
struct IDirect3DVertexBuffer8 {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;

protected:
    virtual ~IDirect3DVertexBuffer8() = default;
};

// 16- or 32-bit indices (D3DFMT_INDEX16 / D3DFMT_INDEX32); the same lock
// contract as vertex buffers.
struct IDirect3DIndexBuffer8 {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;

protected:
    virtual ~IDirect3DIndexBuffer8() = default;
};

//==============================================================================
// The device
//==============================================================================
struct IDirect3DDevice8 {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // D3D_OK while the device can draw; D3DERR_DEVICELOST while its
    // full-screen window is minimised or has lost the focus (or the test
    // hook forces it).
    virtual HRESULT TestCooperativeLevel() = 0;
    // An estimate in bytes: the driver's figure where it gives one.
    virtual UINT GetAvailableTextureMem() = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
    virtual BOOL ShowCursor(BOOL show) = 0;
    // Shows the back buffer and paces frames to the display: vertical
    // refresh where the driver waits for it, else a sleep to the display's
    // refresh rate (60 Hz when unknown).
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND destWindowOverride,
                            const RGNDATA* dirtyRegion) = 0;

    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** texture) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** buffer) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** buffer) = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Clears the whole target whatever the write masks; rects are ignored
    // (the system clears everything).
    virtual HRESULT Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                          float z, DWORD stencil) = 0;

    // Matrices are kept verbatim: GetTransform returns what was set.
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
    // Indices 0 to 7; a light's position is taken in world space when drawing.
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT8* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT8* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;

    // Stages 0 to 7; a stage without a texture reads opaque white.
    virtual HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirect3DTexture8** texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                         DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                         DWORD* value) = 0;

    // The vertex format (an FVF code) for the next draws.
    virtual HRESULT SetVertexShader(DWORD fvf) = 0;
    virtual HRESULT GetVertexShader(DWORD* fvf) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;
    // baseVertexIndex is added to every index of the next indexed draws.
    virtual HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) = 0;
    // count is a number of primitives; start a vertex of the stream.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                         UINT startIndex, UINT count) = 0;

protected:
    virtual ~IDirect3DDevice8() = default;
};

//==============================================================================
// The Direct3D object
//==============================================================================
// Adapter 0 is the display of the first SDL video display; it is the only one.
struct IDirect3D8 {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual UINT GetAdapterCount() = 0;
    // The display's modes from SDL; 32-bit modes report D3DFMT_X8R8G8B8.
    virtual UINT GetAdapterModeCount(UINT adapter) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) = 0;
    // D24S8 depth is supported on X8R8G8B8 and A8R8G8B8 displays.
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                      DWORD usage, D3DRESOURCETYPE resourceType,
                                      D3DFORMAT checkFormat) = 0;
    // Hardware transform and lighting.
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) = 0;
    // Windowed: draws into the focus window's client area. Full screen:
    // switches the device window to the closest display mode of
    // BackBufferWidth x BackBufferHeight (at FullScreen_RefreshRateInHz when
    // given) and draws at that size.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                                 IDirect3DDevice8** device) = 0;

protected:
    virtual ~IDirect3D8() = default;
};

// Never null, also without a display (CreateDevice then fails).
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
