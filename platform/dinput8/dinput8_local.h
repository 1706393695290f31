// dinput8_local.h - private to platform/dinput8: the device classes over SDL.

#pragma once

#include <SDL.h>

#include <deque>
#include <mutex>

#include "platform/dinput8/dinput8.h"
#include "platform/win32/platform.h"
#include "platform/win32/win32_sdl.h"

namespace platform::dinput8 {

// The instance GUID of a game controller carries this Data1; Data4 names the
// controller.
constexpr uint32_t kJoystickGuidTag = 0x71640004;

// What every device shares: data format, cooperative level and acquisition.
// Calls a device does not serve answer DIERR_UNSUPPORTED.
class Device : public com::Object<IDirectInputDevice8A> {
public:
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                        DWORD flags) override;
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                          DWORD flags) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT Poll() override;

protected:
    explicit Device(const DIDATAFORMAT* nativeFormat) : nativeFormat(nativeFormat) {}

    // DI_OK while acquired. A foreground device whose window lost the focus
    // is unacquired here and answers DIERR_INPUTLOST once, then
    // DIERR_NOTACQUIRED.
    HRESULT CheckAcquired();
    virtual void OnAcquire() {}
    virtual void OnUnacquire() {}

    const DIDATAFORMAT* const nativeFormat;  // the one format this device takes
    const DIDATAFORMAT* format = nullptr;    // set by SetDataFormat
    HWND window = nullptr;
    DWORD cooperativeFlags = 0;
    bool acquired = false;
};

class KeyboardDevice : public Device {
public:
    KeyboardDevice();
    ~KeyboardDevice() override;
    HRESULT GetDeviceState(DWORD size, LPVOID data) override;
};

// Buffers motion and button events from an SDL event watch while acquired.
class MouseDevice : public Device {
public:
    MouseDevice();
    ~MouseDevice() override;
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                          DWORD flags) override;

private:
    static int SDLCALL Watch(void* self, SDL_Event* event);
    void Record(DWORD offset, DWORD data, DWORD time);
    void OnAcquire() override;
    void OnUnacquire() override;

    std::mutex lock;  // the watch runs wherever SDL pushes an event
    std::deque<DIDEVICEOBJECTDATA> events;
    DWORD bufferSize = 0;  // DirectInput's default: no buffering
    DWORD sequence = 0;
    bool overflowed = false;
    bool watching = false;
};

// An SDL joystick: axes scaled to a range with a dead zone, hats, buttons.
class JoystickDevice : public Device {
public:
    explicit JoystickDevice(SDL_Joystick* joystick);
    ~JoystickDevice() override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                        DWORD flags) override;
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
    HRESULT GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT Poll() override;

    static constexpr int kAxes = 8;  // lX .. lRz and the two sliders

private:
    struct AxisSetting {
        LONG min = 0;
        LONG max = 0xFFFF;  // DirectInput's default range
        DWORD deadZone = 0; // ten-thousandths of the range
    };
    LONG Scale(int axis) const;

    SDL_Joystick* joystick;
    int axisCount;
    AxisSetting axes[kAxes];
};

// Opens the joystick subsystem once; false when SDL has none.
bool EnsureSdlJoystick();

}  // namespace platform::dinput8
