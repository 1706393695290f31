// keyboard_device.cpp - the system keyboard: SDL's key state of the last
// event pump, indexed by DirectInput key codes.

#include <cstring>

#include "platform/dinput8/dinput8_local.h"

namespace platform::dinput8 {

KeyboardDevice::KeyboardDevice() : Device(&c_dfDIKeyboard) { win32::EnsureSdlVideo(); }

KeyboardDevice::~KeyboardDevice() = default;

HRESULT KeyboardDevice::GetDeviceState(DWORD size, LPVOID data) {
    if (!data || !format || size != format->dwDataSize) return DIERR_INVALIDPARAM;
    HRESULT hr = CheckAcquired();
    if (FAILED(hr)) return hr;
    auto* keys = static_cast<BYTE*>(data);
    std::memset(keys, 0, size);
    int count = 0;
    const Uint8* sdlKeys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; sdlKeys && scancode < count; ++scancode) {
        if (!sdlKeys[scancode]) continue;
        if (uint8_t code = DikFromScancode(scancode)) keys[code] = 0x80;
    }
    return DI_OK;
}

}  // namespace platform::dinput8
