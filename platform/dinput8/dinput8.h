// dinput8.h - DirectInput 8: the system keyboard, the system mouse and game
// controllers.
//
// DESCRIPTION
//   Stands in for <dinput.h>. It declares only what the system calls:
//   DirectInput8Create, IDirectInput8A (CreateDevice, EnumDevices) and
//   IDirectInputDevice8A (data format, cooperative level, properties,
//   acquisition, polling, immediate state and buffered data, objects).
//
// BACKED BY
//   SDL2. The keyboard's 256-byte state is SDL's keyboard state of the last
//   event pump (PeekMessageA), indexed by DirectInput key codes (PC set-1
//   scan codes). The mouse buffers motion and button events that SDL
//   raises. Game controllers are SDL's joysticks.
//
// ACQUISITION
//   A foreground device (the mouse or a joystick with DISCL_FOREGROUND)
//   acquires only while its window has the focus, and loses its acquisition
//   when the focus goes: the next read answers DIERR_INPUTLOST. The keyboard,
//   which the system gives no cooperative level, acquires at any time.
//
// LEFT OUT
//   Force feedback, action maps, event notification, device capabilities and
//   every data format but the three predefined ones.
//
// Every constant the system only names has a value of our own; the key codes
// are DirectInput's.

#pragma once

#include <cstdint>

#include "platform/com/com.h"
#include "platform/win32/win32.h"

//------------------------------------------------------------------------------
// Identifiers
//------------------------------------------------------------------------------
inline constexpr GUID IID_IDirectInput8A = {0x71640001, 0x7d1e, 0x4a0b, {'d', 'i', 'n', 'p', 'u', 't', '8', 0}};
inline constexpr GUID GUID_SysKeyboard = {0x71640002, 0x7d1e, 0x4a0b, {'k', 'e', 'y', 'b', 'o', 'a', 'r', 'd'}};
inline constexpr GUID GUID_SysMouse = {0x71640003, 0x7d1e, 0x4a0b, {'m', 'o', 'u', 's', 'e', 0, 0, 0}};

// Device properties.
inline constexpr GUID DIPROP_BUFFERSIZE = {0x71640101, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
inline constexpr GUID DIPROP_RANGE = {0x71640101, 0, 0, {0, 0, 0, 0, 0, 0, 0, 4}};
inline constexpr GUID DIPROP_DEADZONE = {0x71640101, 0, 0, {0, 0, 0, 0, 0, 0, 0, 5}};

//------------------------------------------------------------------------------
// Constants
//------------------------------------------------------------------------------
constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// How a property header names its object.
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPH_BYID = 2;

constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x1;

// Object types: an axis's type is DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(n).
constexpr DWORD DIDFT_ALL = 0x0;
constexpr DWORD DIDFT_RELAXIS = 0x1;
constexpr DWORD DIDFT_ABSAXIS = 0x2;
constexpr DWORD DIDFT_AXIS = DIDFT_RELAXIS | DIDFT_ABSAXIS;
constexpr DWORD DIDFT_BUTTON = 0xC;
constexpr DWORD DIDFT_MAKEINSTANCE(DWORD n) { return (n & 0xFFFF) << 8; }
constexpr DWORD DIDFT_GETINSTANCE(DWORD type) { return (type >> 8) & 0xFFFF; }

constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Offsets of the mouse's buffered events.
constexpr DWORD DIMOFS_X = 0;
constexpr DWORD DIMOFS_Y = 4;
constexpr DWORD DIMOFS_Z = 8;
constexpr DWORD DIMOFS_BUTTON0 = 12;
constexpr DWORD DIMOFS_BUTTON1 = 13;
constexpr DWORD DIMOFS_BUTTON2 = 14;

// Results.
constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_NOEFFECT = S_FALSE;          // already acquired / not acquired
constexpr HRESULT DI_BUFFEROVERFLOW = 0x00000001; // events were dropped
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x80640001);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x80640002);
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80640003);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80640004);
constexpr HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80640005);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x80640006);
constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;

//------------------------------------------------------------------------------
// Key codes (PC set-1 scan codes; values are DirectInput's)
//------------------------------------------------------------------------------
constexpr int DIK_ESCAPE = 0x01;
constexpr int DIK_1 = 0x02;
constexpr int DIK_2 = 0x03;
constexpr int DIK_3 = 0x04;
constexpr int DIK_4 = 0x05;
constexpr int DIK_5 = 0x06;
constexpr int DIK_6 = 0x07;
constexpr int DIK_7 = 0x08;
constexpr int DIK_8 = 0x09;
constexpr int DIK_9 = 0x0A;
constexpr int DIK_0 = 0x0B;
constexpr int DIK_TAB = 0x0F;
constexpr int DIK_Q = 0x10;
constexpr int DIK_W = 0x11;
constexpr int DIK_E = 0x12;
constexpr int DIK_R = 0x13;
constexpr int DIK_T = 0x14;
constexpr int DIK_Y = 0x15;
constexpr int DIK_U = 0x16;
constexpr int DIK_I = 0x17;
constexpr int DIK_O = 0x18;
constexpr int DIK_P = 0x19;
constexpr int DIK_RETURN = 0x1C;
constexpr int DIK_LCONTROL = 0x1D;
constexpr int DIK_A = 0x1E;
constexpr int DIK_S = 0x1F;
constexpr int DIK_D = 0x20;
constexpr int DIK_F = 0x21;
constexpr int DIK_G = 0x22;
constexpr int DIK_H = 0x23;
constexpr int DIK_J = 0x24;
constexpr int DIK_K = 0x25;
constexpr int DIK_L = 0x26;
constexpr int DIK_LSHIFT = 0x2A;
constexpr int DIK_Z = 0x2C;
constexpr int DIK_X = 0x2D;
constexpr int DIK_C = 0x2E;
constexpr int DIK_V = 0x2F;
constexpr int DIK_B = 0x30;
constexpr int DIK_N = 0x31;
constexpr int DIK_M = 0x32;
constexpr int DIK_RSHIFT = 0x36;
constexpr int DIK_SPACE = 0x39;
constexpr int DIK_F1 = 0x3B;
constexpr int DIK_F12 = 0x58;
constexpr int DIK_UP = 0xC8;
constexpr int DIK_LEFT = 0xCB;
constexpr int DIK_RIGHT = 0xCD;
constexpr int DIK_DOWN = 0xD0;

//------------------------------------------------------------------------------
// Records
//------------------------------------------------------------------------------
// A predefined data format, recognised by its address.
struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwDataSize;  // bytes GetDeviceState delivers
};
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIJoystick2;

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;  // DIPH_DEVICE: 0; DIPH_BYID: the object's type
    DWORD dwHow;
};

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

// One buffered event: axes carry a signed delta, buttons 0x80 when pressed.
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    DWORD dwSequence;
    uintptr_t uAppData;
};

struct DIJOYSTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];  // hundredths of a degree clockwise from north; centred 0xFFFFFFFF
    BYTE rgbButtons[128];
};

struct DIDEVCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
};

constexpr int kDeviceNameLength = 260;

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[kDeviceNameLength];
    CHAR tszProductName[kDeviceNameLength];
};

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    CHAR tszName[kDeviceNameLength];
};

typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(const DIDEVICEINSTANCEA* instance, LPVOID context);
typedef BOOL(CALLBACK* LPDIENUMDEVICEOBJECTSCALLBACKA)(const DIDEVICEOBJECTINSTANCEA* object,
                                                        LPVOID context);

//------------------------------------------------------------------------------
// Interfaces
//------------------------------------------------------------------------------
struct IDirectInputDevice8A : IUnknown {
    // Calls back once per object of the given types (DIDFT_AXIS: each axis)
    // until the callback answers DIENUM_STOP.
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                DWORD flags) = 0;
    // DIPROP_BUFFERSIZE (device), DIPROP_RANGE and DIPROP_DEADZONE (device
    // or one axis by id). The buffer size may change only while unacquired.
    virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
    // S_OK, or DI_NOEFFECT when already acquired; DIERR_OTHERAPPHASPRIO for a
    // foreground device whose window has no focus.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // size must be the data format's size.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
    // Takes up to *count buffered events (fewer when fewer are waiting) and
    // writes how many it took; a null data with flags 0 discards them.
    virtual HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                                  DWORD flags) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT Poll() = 0;
};
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;

struct IDirectInput8A : IUnknown {
    // GUID_SysKeyboard, GUID_SysMouse or a controller's instance GUID from
    // EnumDevices; DIERR_DEVICENOTREG for anything else. Devices stay usable
    // after the interface that made them is released.
    virtual HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) = 0;
    // DI8DEVCLASS_GAMECTRL: one call per attached game controller.
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback,
                                LPVOID context, DWORD flags) = 0;
};
typedef IDirectInput8A* LPDIRECTINPUT8A;

// Never fails for version 0x0800 and IID_IDirectInput8A.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                           LPUNKNOWN outer);

//------------------------------------------------------------------------------
// Test hooks (no Windows counterpart)
//------------------------------------------------------------------------------
namespace platform::dinput8 {

// While set, DirectInput8Create hands out this object (one more reference)
// instead of the SDL one; null restores it.
void SetDirectInputOverride(IDirectInput8A* directInput);

// The DirectInput key code of an SDL scancode; 0 for a scancode out of range
// or without a key code.
uint8_t DikFromScancode(int sdlScancode);

}  // namespace platform::dinput8
