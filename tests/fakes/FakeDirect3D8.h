// FakeDirect3D8.h - a scripted IDirect3D8: display modes, format checks and
// the result of CreateDevice are set by the test, and every CreateDevice's
// arguments and every AddRef and Release are kept.

#pragma once

#include <vector>

#include "platform/d3d8/d3d8.h"
#include "tests/fakes/FakeDirect3DDevice8.h"

namespace fakes {

// Stands in for the Direct3D object with answers that a test sets through public fields before
// running the code under test. Queries read modes, desktop, devCaps and the depth flags;
// CreateDevice notes its arguments and then returns either createResult or the embedded recording
// device. The object doesn't delete itself when its count reaches zero, so the test owns it and
// can read the counters afterwards.
class FakeDirect3D8 : public IDirect3D8 {
public:
    virtual ~FakeDirect3D8() = default;
    ULONG AddRef() override { return ++addRefs, ++refs; }
    // The count stops at zero while releases keeps growing, so one Release too many still shows.
    ULONG Release() override { return ++releases, refs > 0 ? --refs : 0; }
    UINT GetAdapterCount() override { return 1; }
    UINT GetAdapterModeCount(UINT) override { return UINT(modes.size()); }
    HRESULT EnumAdapterModes(UINT, UINT mode, D3DDISPLAYMODE* out) override {
        if (mode >= modes.size() || !out) return D3DERR_INVALIDCALL;
        *out = modes[mode];
        return S_OK;
    }
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* out) override {
        // A negative result is returned before anything is written to out.
        if (displayModeResult < 0) return displayModeResult;
        if (out) *out = desktop;
        return S_OK;
    }
    HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE type, D3DFORMAT check) override {
        // Only a D24S8 depth-stencil surface can pass, and only for an adapter format whose flag
        // is set; other queries get D3DERR_NOTAVAILABLE.
        bool ok = usage == D3DUSAGE_DEPTHSTENCIL && type == D3DRTYPE_SURFACE &&
                  check == D3DFMT_D24S8 &&
                  ((adapterFormat == D3DFMT_X8R8G8B8 && depthOnX8) ||
                   (adapterFormat == D3DFMT_A8R8G8B8 && depthOnA8));
        return ok ? S_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS8* caps) override {
        if (caps) *caps = D3DCAPS8{}, caps->DevCaps = devCaps;
        return S_OK;
    }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE, HWND focus, DWORD behavior,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** out) override {
        // Counted and recorded before the result is chosen, so failed attempts leave their
        // arguments too.
        ++createCount;
        lastFocus = focus;
        lastBehavior = behavior;
        if (parameters) lastParameters = *parameters;
        if (createResult < 0) return createResult;
        if (out) {
            // The caller receives its own reference, which its Release gives back. The device is a
            // member of this object and must not be used after it is gone.
            device.AddRef();
            *out = &device;
        }
        return S_OK;
    }

    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop{800, 600, 60, D3DFMT_X8R8G8B8};
    HRESULT displayModeResult = S_OK;
    bool depthOnX8 = true;
    bool depthOnA8 = true;
    DWORD devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    HRESULT createResult = S_OK;
    int createCount = 0;
    HWND lastFocus = nullptr;
    DWORD lastBehavior = 0;
    D3DPRESENT_PARAMETERS lastParameters{};
    RecordingDirect3DDevice8 device;  // what CreateDevice hands out
    ULONG refs = 1;
    int addRefs = 0;   // every AddRef and Release, even past zero
    int releases = 0;
};

}  // namespace fakes
