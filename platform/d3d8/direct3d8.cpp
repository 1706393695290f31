// direct3d8.cpp - Direct3DCreate8 and IDirect3D8: adapter 0 is SDL's first
// display.

#include "platform/d3d8/d3d8_local.h"
#include "platform/win32/win32_sdl.h"

namespace platform::d3d8 {

namespace {

// Answers Direct3D 8 adapter queries from SDL's display data and passes device creation on to
// CreateGlDevice. Direct3DCreate8 is the way in: it asks the installed factory first and makes a
// Direct3D object itself when there is no factory or the factory returns null. Methods that need a
// display call EnsureSdlVideo before they touch SDL, because SDL's display functions work only
// once its video subsystem is up. The factory is one global, so setting it affects later
// Direct3DCreate8 calls, not objects already made.
Direct3DFactory factory;

// Colour depth alone decides: 24 and 32 bits both give X8R8G8B8, 16 bits give R5G6B5, and a 15-bit
// mode ends as UNKNOWN.
D3DFORMAT formatOf(Uint32 sdlFormat) {
    int bits = SDL_BITSPERPIXEL(sdlFormat);
    if (bits >= 24) return D3DFMT_X8R8G8B8;
    if (bits == 16) return D3DFMT_R5G6B5;
    return D3DFMT_UNKNOWN;
}

void toD3D(const SDL_DisplayMode& mode, D3DDISPLAYMODE* out) {
    out->Width = UINT(mode.w);
    out->Height = UINT(mode.h);
    // SDL uses 0 for an unspecified rate and that passes through. A negative value would wrap to a
    // huge UINT, so it becomes 0 too.
    out->RefreshRate = UINT(mode.refresh_rate > 0 ? mode.refresh_rate : 0);
    out->Format = formatOf(mode.format);
}

class Direct3D : public IDirect3D8 {
public:
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        // The count is copied out because refs no longer exists after delete this. The private
        // destructor keeps outside code from deleting the object past its count.
        ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }

    UINT GetAdapterCount() override { return 1; }

    UINT GetAdapterModeCount(UINT adapter) override {
        if (adapter != 0 || !platform::win32::EnsureSdlVideo()) return 0;
        int count = SDL_GetNumDisplayModes(0);
        return count > 0 ? UINT(count) : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, UINT index, D3DDISPLAYMODE* out) override {
        if (adapter != 0 || !out || !platform::win32::EnsureSdlVideo()) return D3DERR_INVALIDCALL;
        SDL_DisplayMode mode{};
        // SDL does the range check: an index past the last mode makes the call fail, and out is
        // left untouched.
        if (SDL_GetDisplayMode(0, int(index), &mode) != 0) return D3DERR_INVALIDCALL;
        toD3D(mode, out);
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override {
        if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
        if (!platform::win32::EnsureSdlVideo()) return D3DERR_NOTAVAILABLE;
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return D3DERR_NOTAVAILABLE;
        toD3D(mode, out);
        return D3D_OK;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        // Only 32-bit adapter formats get further, so a 16-bit desktop, reported as R5G6B5, has no
        // formats available here.
        if (adapterFormat != D3DFMT_X8R8G8B8 && adapterFormat != D3DFMT_A8R8G8B8) return D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_DEPTHSTENCIL) {
            bool depth = checkFormat == D3DFMT_D24S8 || checkFormat == D3DFMT_D24X8 || checkFormat == D3DFMT_D16;
            // Depth formats exist only as surfaces; asking for one as a texture is refused.
            return depth && resourceType == D3DRTYPE_SURFACE ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        bool colour = checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_X8R8G8B8;
        return colour ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
        if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
        FillCaps(caps, type);
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
        // Cleared before the other arguments are checked, so a caller that ignores the result
        // finds null rather than an old pointer. The null test has to come first for the same
        // reason.
        if (device) *device = nullptr;
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !parameters || !device) return D3DERR_INVALIDCALL;
        // In full screen hDeviceWindow wins, and the focus window stands in when it is null.
        HWND window = parameters->Windowed ? focusWindow : (parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow);
        if (!window) return D3DERR_INVALIDCALL;
        if (!platform::win32::EnsureSdlVideo()) return D3DERR_NOTAVAILABLE;
        return CreateGlDevice(window, *parameters, device);
    }

private:
    ~Direct3D() override = default;
    ULONG refs = 1;
};

}  // namespace

void SetDirect3DFactory(Direct3DFactory f) { factory = std::move(f); }

// The whole structure is zeroed first, so a capability not set below reads as 0, whatever the
// caller's memory held.
void FillCaps(D3DCAPS8* caps, D3DDEVTYPE type) {
    *caps = D3DCAPS8{};
    caps->DeviceType = type;
    caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps->MaxTextureWidth = caps->MaxTextureHeight = kMaxTextureSide;
    caps->MaxAnisotropy = 16;
    caps->MaxTextureBlendStages = caps->MaxSimultaneousTextures = kStages;
    caps->MaxActiveLights = kActiveLights;
}

}  // namespace platform::d3d8

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    if (platform::d3d8::factory) {
        if (IDirect3D8* made = platform::d3d8::factory()) return made;
    }
    // The new object starts with refs at 1, and that reference belongs to the caller, who gives it
    // back with Release.
    return new platform::d3d8::Direct3D();
}
