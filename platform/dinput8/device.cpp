// device.cpp - what every DirectInput device shares: data format,
// cooperative level and acquisition.

#include "platform/dinput8/dinput8_local.h"

//==============================================================================
// Constants and tables
//==============================================================================
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
// The 16 bytes cover the axes at offsets 0, 4 and 8 and the buttons from offset 12.
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), 16};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE2)};

namespace platform::dinput8 {

//==============================================================================
// Device
//==============================================================================
HRESULT Device::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                            DWORD flags) {
    // Keyboard keys and mouse objects are never enumerated by the system.
    return callback ? DIERR_UNSUPPORTED : DIERR_INVALIDPARAM;
}

HRESULT Device::SetProperty(REFGUID property, const DIPROPHEADER* header) {
    return header ? DIERR_UNSUPPORTED : DIERR_INVALIDPARAM;
}

HRESULT Device::Acquire() {
    // A data format must be set before the first acquisition. The format and the cooperative level
    // can change only while the device is not acquired.
    if (!format) return DIERR_INVALIDPARAM;
    if (acquired) return DI_NOEFFECT;
    if ((cooperativeFlags & DISCL_FOREGROUND) && win32::FocusWindow() != window)
        return DIERR_OTHERAPPHASPRIO;
    // The flag is set before the hook runs, so code in OnAcquire already sees the device as
    // acquired.
    acquired = true;
    OnAcquire();
    return DI_OK;
}

HRESULT Device::Unacquire() {
    // Returning early here means OnUnacquire runs once per acquisition, however often this is
    // called.
    if (!acquired) return DI_NOEFFECT;
    acquired = false;
    OnUnacquire();
    return DI_OK;
}

HRESULT Device::GetDeviceState(DWORD size, LPVOID data) { return DIERR_UNSUPPORTED; }

HRESULT Device::GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                              DWORD flags) {
    return DIERR_NOTBUFFERED;
}

HRESULT Device::SetDataFormat(const DIDATAFORMAT* requested) {
    if (acquired) return DIERR_ACQUIRED;
    // Formats are compared by address, so a copy with equal contents is refused.
    if (requested != nativeFormat) return DIERR_INVALIDPARAM;
    format = requested;
    return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND owner, DWORD flags) {
    // Comparing two bools with != demands exactly one of them: 0x6 (foreground, nonexclusive)
    // passes, 0x7 names both modes and fails.
    bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    bool oneMode = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    if (!oneScope || !oneMode) return DIERR_INVALIDPARAM;
    // Only a foreground device needs a known window, because its focus is checked later.
    if ((flags & DISCL_FOREGROUND) && !win32::SdlWindowOf(owner)) return DIERR_INVALIDPARAM;
    if (acquired) return DIERR_ACQUIRED;
    // Stored only after all checks, so a refused call leaves the earlier settings intact.
    window = owner;
    cooperativeFlags = flags;
    return DI_OK;
}

HRESULT Device::Poll() {
    // Polling is only needed for joysticks; the others answer "no effect".
    return acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED;
}

// Lost focus is noticed here, not when it happens. The first call afterwards releases the device
// and answers DIERR_INPUTLOST; later ones answer DIERR_NOTACQUIRED until Acquire succeeds.
HRESULT Device::CheckAcquired() {
    if (!acquired) return DIERR_NOTACQUIRED;
    if ((cooperativeFlags & DISCL_FOREGROUND) && win32::FocusWindow() != window) {
        Unacquire();
        return DIERR_INPUTLOST;
    }
    return DI_OK;
}

}  // namespace platform::dinput8
