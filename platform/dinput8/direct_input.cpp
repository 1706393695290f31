// direct_input.cpp - DirectInput8Create and IDirectInput8A: the system
// keyboard and mouse, and SDL's joysticks as game controllers.

#include <cstring>

#include "platform/dinput8/dinput8_local.h"

//==============================================================================
// File-local state
//==============================================================================
namespace {

// Hands out the DirectInput object and, through it, devices over SDL. DirectInput8Create returns
// the override when one is set and a new DirectInput otherwise. EnumDevices reports each attached
// joystick under a GUID built from its SDL instance id, and CreateDevice finds the joystick again
// by building the same GUIDs and comparing. Keyboard and mouse are not enumerated; their fixed
// GUIDs go straight to CreateDevice.
IDirectInput8A* directInputOverride = nullptr;

// A controller's instance GUID carries SDL's instance id, which stays the
// same while the controller is attached.
GUID instanceGuidOf(SDL_JoystickID id) {
    // Zeroed first, because GUIDs are compared whole: Data2, Data3 and the bytes of Data4 past the
    // id must match from call to call.
    GUID guid{};
    guid.Data1 = platform::dinput8::kJoystickGuidTag;
    std::memcpy(guid.Data4, &id, sizeof id);
    return guid;
}

// Data4 is not looked at here; whether the id in it is still attached shows only in CreateDevice's
// search.
bool isControllerGuid(REFGUID guid) {
    return guid.Data1 == platform::dinput8::kJoystickGuidTag && guid.Data2 == 0 &&
           guid.Data3 == 0;
}

class DirectInput : public platform::com::Object<IDirectInput8A> {
public:
    HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) override {
        using namespace platform::dinput8;
        if (!device) return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        if (guid == GUID_SysKeyboard) {
            *device = new KeyboardDevice();
            return DI_OK;
        }
        if (guid == GUID_SysMouse) {
            *device = new MouseDevice();
            return DI_OK;
        }
        // The GUID is tested first, so an unknown one fails without starting the joystick
        // subsystem.
        if (!isControllerGuid(guid) || !EnsureSdlJoystick()) return DIERR_DEVICENOTREG;
        // SDL's indices shift as controllers come and go, so the index seen at enumeration cannot
        // be kept; the instance id is looked up afresh. A controller detached since then matches
        // nothing and ends in DIERR_DEVICENOTREG.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (instanceGuidOf(SDL_JoystickGetDeviceInstanceID(index)) != guid) continue;
            // The new device takes over this handle and closes it in its destructor.
            SDL_Joystick* joystick = SDL_JoystickOpen(index);
            if (!joystick) return DIERR_DEVICENOTREG;
            *device = new JoystickDevice(joystick);
            return DI_OK;
        }
        return DIERR_DEVICENOTREG;
    }

    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                        DWORD flags) override {
        if (!callback || deviceClass != DI8DEVCLASS_GAMECTRL) return DIERR_INVALIDPARAM;
        // SDL lists attached joysticks only.
        if (!platform::dinput8::EnsureSdlJoystick()) return DI_OK;
        // Lets SDL notice controllers attached or detached since the last update before they are
        // counted.
        SDL_JoystickUpdate();
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            DIDEVICEINSTANCEA instance{};
            instance.dwSize = sizeof instance;
            instance.guidInstance = instanceGuidOf(SDL_JoystickGetDeviceInstanceID(index));
            instance.guidProduct = instance.guidInstance;
            instance.dwDevType = DI8DEVCLASS_GAMECTRL;
            const char* name = SDL_JoystickNameForIndex(index);
            SDL_strlcpy(instance.tszInstanceName, name ? name : "Joystick",
                        sizeof instance.tszInstanceName);
            SDL_strlcpy(instance.tszProductName, instance.tszInstanceName,
                        sizeof instance.tszProductName);
            if (callback(&instance, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }
};

}  // namespace

//==============================================================================
// Functions
//==============================================================================
namespace platform::dinput8 {

// No reference is taken here, so the object must outlive its time as override. Null brings back
// the real DirectInput.
void SetDirectInputOverride(IDirectInput8A* directInput) { directInputOverride = directInput; }

}  // namespace platform::dinput8

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                           LPUNKNOWN outer) {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (version != DIRECTINPUT_VERSION || iid != IID_IDirectInput8A) return DIERR_INVALIDPARAM;
    // The arguments are checked before this point, so an override sees the same failures as the
    // real object. The caller gets a reference of its own to release.
    if (directInputOverride) {
        directInputOverride->AddRef();
        *out = directInputOverride;
        return DI_OK;
    }
    *out = static_cast<IDirectInput8A*>(new DirectInput());
    return DI_OK;
}
