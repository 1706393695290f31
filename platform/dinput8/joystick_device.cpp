// joystick_device.cpp - a game controller: an SDL joystick whose axes are
// scaled to the range and dead zone its owner sets.

#include <cmath>
#include <cstring>

#include "platform/dinput8/dinput8_local.h"

//==============================================================================
// Constants
//==============================================================================
namespace {

// Presents an SDL joystick in the DIJOYSTATE2 layout. SetProperty stores a range and a dead zone
// for each axis, and GetDeviceState passes every raw position through Scale with them, so a new
// setting shows at the next read. Axis n sits at byte offset n * 4 in the state, and EnumObjects
// and SetProperty rely on that same numbering. A reader sets the data format and acquires first,
// then calls Poll to refresh SDL's values before GetDeviceState copies them out.
constexpr DWORD kPovCentred = 0xFFFFFFFF;
constexpr DWORD kDeadZoneUnits = 10000;  // a dead zone of 10000 covers the whole range

// Hundredths of a degree clockwise from up, so right is 9000 and down-left 22500. Centred, and any
// combination that is no direction, gives kPovCentred.
DWORD povOfHat(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
    }
}

}  // namespace

namespace platform::dinput8 {

bool EnsureSdlJoystick() {
    // SDL counts subsystem starts, so this test keeps repeated calls from adding to the count.
    // After a failure the next call tries again.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

//==============================================================================
// JoystickDevice
//==============================================================================
JoystickDevice::JoystickDevice(SDL_Joystick* joystick)
    : Device(&c_dfDIJoystick2), joystick(joystick), axisCount(SDL_JoystickNumAxes(joystick)) {
    // SDL answers a negative count on error. Clamping to 0..kAxes keeps every later index inside
    // axes and axisFields.
    if (axisCount < 0) axisCount = 0;
    if (axisCount > kAxes) axisCount = kAxes;
}

JoystickDevice::~JoystickDevice() { SDL_JoystickClose(joystick); }

HRESULT JoystickDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                    DWORD flags) {
    if (!callback) return DIERR_INVALIDPARAM;
    // DIDFT_ALL is zero and cannot be found by a bit test, hence the separate comparison. Only
    // axes are reported: a request for buttons alone succeeds without a callback.
    if (flags != DIDFT_ALL && !(flags & DIDFT_AXIS)) return DI_OK;
    for (int axis = 0; axis < axisCount; ++axis) {
        DIDEVICEOBJECTINSTANCEA object{};
        object.dwSize = sizeof object;
        // The offset follows the order of axisFields in GetDeviceState: axis 3 gives 12, which is
        // lRx, and axis 6 gives 24, the first slider.
        object.dwOfs = static_cast<DWORD>(axis * sizeof(LONG));
        object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(axis);
        SDL_snprintf(object.tszName, sizeof object.tszName, "Axis %d", axis);
        if (callback(&object, context) == DIENUM_STOP) break;
    }
    return DI_OK;
}

HRESULT JoystickDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    bool range = property == DIPROP_RANGE;
    if (!range && property != DIPROP_DEADZONE) return DIERR_UNSUPPORTED;
    // The header is cast to the larger structure below, so its stated size must be that of the
    // structure the property uses.
    if (header->dwSize != (range ? sizeof(DIPROPRANGE) : sizeof(DIPROPDWORD)))
        return DIERR_INVALIDPARAM;

    // The axes the header names: the whole device, or one by id or offset.
    int first = 0, last = axisCount - 1;
    if (header->dwHow == DIPH_BYID) {
        // DIDFT_AXIS covers the relative and the absolute bit; the comparison accepts an id with
        // the absolute bit alone.
        if ((header->dwObj & DIDFT_AXIS) != DIDFT_ABSAXIS) return DIERR_INVALIDPARAM;
        first = last = static_cast<int>(DIDFT_GETINSTANCE(header->dwObj));
    } else if (header->dwHow == DIPH_BYOFFSET) {
        // Offset 12 names axis 3; offset 13 lies inside a LONG and is refused.
        if (header->dwObj % sizeof(LONG)) return DIERR_INVALIDPARAM;
        first = last = static_cast<int>(header->dwObj / sizeof(LONG));
    } else if (header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
        return DIERR_INVALIDPARAM;
    }
    // Whole-device calls skip this check. On a joystick without axes last is -1, so the loops
    // below do nothing and the call succeeds.
    if (header->dwHow != DIPH_DEVICE && (first < 0 || first >= axisCount))
        return DIERR_INVALIDPARAM;

    if (range) {
        const auto* r = reinterpret_cast<const DIPROPRANGE*>(header);
        // Keeps the span in Scale positive.
        if (r->lMin >= r->lMax) return DIERR_INVALIDPARAM;
        for (int axis = first; axis <= last; ++axis) {
            axes[axis].min = r->lMin;
            axes[axis].max = r->lMax;
        }
    } else {
        DWORD zone = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (zone > kDeadZoneUnits) return DIERR_INVALIDPARAM;
        for (int axis = first; axis <= last; ++axis) axes[axis].deadZone = zone;
    }
    return DI_OK;
}

HRESULT JoystickDevice::Poll() {
    if (!acquired) return DIERR_NOTACQUIRED;
    SDL_JoystickUpdate();
    return DI_OK;
}

HRESULT JoystickDevice::GetDeviceState(DWORD size, LPVOID data) {
    if (!data || !format || size != format->dwDataSize) return DIERR_INVALIDPARAM;
    HRESULT hr = CheckAcquired();
    if (FAILED(hr)) return hr;
    // A detached joystick answers with an error, so the caller does not take leftover values for
    // live input.
    if (!SDL_JoystickGetAttached(joystick)) {
        Unacquire();
        return DIERR_INPUTLOST;
    }

    DIJOYSTATE2 state;
    // Whatever the joystick lacks stays 0. A missing axis therefore reads 0, which need not be the
    // centre of its range.
    std::memset(&state, 0, sizeof state);
    LONG* axisFields[kAxes] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                               &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
    for (int axis = 0; axis < axisCount; ++axis) *axisFields[axis] = Scale(axis);
    int hats = SDL_JoystickNumHats(joystick);
    for (int pov = 0; pov < 4; ++pov)
        state.rgdwPOV[pov] = pov < hats ? povOfHat(SDL_JoystickGetHat(joystick, pov)) : kPovCentred;
    int buttons = SDL_JoystickNumButtons(joystick);
    for (int button = 0; button < 128 && button < buttons; ++button)
        state.rgbButtons[button] = SDL_JoystickGetButton(joystick, button) ? 0x80 : 0;
    std::memcpy(data, &state, sizeof state);
    return DI_OK;
}

// -32768..32767 onto min..max; inside the dead zone the axis reads its
// centre, outside it the rest of the travel covers the rest of the range.
LONG JoystickDevice::Scale(int axis) const {
    const AxisSetting& s = axes[axis];
    // Dividing by 32767 makes full positive travel exactly 1. The lowest raw value, -32768, lands
    // just below -1 and is clamped.
    double v = SDL_JoystickGetAxis(joystick, axis) / 32767.0;
    if (v < -1.0) v = -1.0;
    double zone = static_cast<double>(s.deadZone) / kDeadZoneUnits;
    double magnitude = std::fabs(v);
    // With range -1000..1000 and dead zone 2000, zone is 0.2. Raw 3276 is about 0.1 and reads 0;
    // raw 19660 is about 0.6, becomes (0.6 - 0.2) / 0.8 = 0.5 and reads 500. A zone of 1 always
    // takes this branch, since magnitude is at most 1, so the division by 1 - zone never meets
    // zero.
    if (magnitude <= zone)
        v = 0.0;
    else
        v = (v < 0 ? -1.0 : 1.0) * (magnitude - zone) / (1.0 - zone);
    // Subtracted as doubles, because max - min of a very wide range would overflow a LONG.
    double span = static_cast<double>(s.max) - static_cast<double>(s.min);
    return static_cast<LONG>(std::lround(s.min + (v + 1.0) * 0.5 * span));
}

}  // namespace platform::dinput8
