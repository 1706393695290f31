// InputManager.cpp - DirectInput, and setting up each kind of device.

#include "InputManager/InputManager.h"

#include "foundation/Exception.h"

//==============================================================================
// Constants
//==============================================================================
namespace {

// Creates DirectInput for one window and builds the keyboard, mouse and joystick objects on it.
// Each Create drops any leftover device, makes a new one in deviceUnderConstruction, sets its
// format, acquires it, wraps it and clears the field. That field decides ownership: until it is
// cleared the manager releases the device, afterwards the wrapping object does. The joystick is
// found and its axes are set up by two static callbacks, which receive the manager or the device
// as their context.
const char* const kSourcePath = "InputManager/InputManager";

constexpr DWORD kMouseBufferSize = 16;
constexpr LONG kAxisMin = -1000;
constexpr LONG kAxisMax = 1000;
constexpr DWORD kAxisDeadZone = 500;  // 5 % of the range

[[noreturn]] void fail(int severity, const char* where, const char* message) {
    throw Exception(severity, where, message, kSourcePath);
}

}  // namespace

//==============================================================================
// InputManager
//==============================================================================
InputManager::InputManager(HWND window)
    : directInput(nullptr), window(window), deviceUnderConstruction(nullptr) {
    // The call's result is not looked at; success is judged by this pointer, which starts null.
    void* created = nullptr;
    DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                       &created, nullptr);
    // Without DirectInput every Create operation fails with its first message.
    directInput = static_cast<IDirectInput8A*>(created);
}

InputManager::~InputManager() {
    // Devices are COM objects with reference counts of their own, so those already handed out
    // outlive this release.
    if (directInput) directInput->Release();
    directInput = nullptr;
    ReleaseDeviceUnderConstruction();
}

IDirectInput8A* InputManager::GetDirectInput() { return directInput; }

void InputManager::ReleaseDeviceUnderConstruction() {
    if (deviceUnderConstruction) deviceUnderConstruction->Release();
    // Cleared so that the destructor or the next Create does not release the same device twice.
    deviceUnderConstruction = nullptr;
}

void InputManager::CreateKeyboard(Keyboard** out) {
    const char* where = "InputManager::CreateKeyboard";
    ReleaseDeviceUnderConstruction();
    // The order of the tests matters: a null directInput must stop the condition before it is
    // called through.
    if (!directInput ||
        FAILED(directInput->CreateDevice(GUID_SysKeyboard, &deviceUnderConstruction, nullptr)) ||
        !deviceUnderConstruction)
        fail(0, where, "Failed to create Keyboard");
    // A format must be set before Acquire can succeed. This one gives one byte per key, 256 in
    // all, which is the layout of Keyboard's keyState.
    if (FAILED(deviceUnderConstruction->SetDataFormat(&c_dfDIKeyboard)))
        fail(0, where, "Failed to set Keyboard dataformat");
    // No cooperative level: DirectInput's default (non-exclusive background).
    if (FAILED(deviceUnderConstruction->Acquire())) fail(0, where, "Failed to acquire Keyboard");
    *out = new Keyboard(deviceUnderConstruction, this);
    // Ownership has passed to the new object. If the field kept the pointer, the next Create would
    // release a device still in use.
    deviceUnderConstruction = nullptr;
}

void InputManager::CreateMouse(Mouse** out) {
    const char* where = "InputManager::CreateMouse";
    ReleaseDeviceUnderConstruction();
    // The set-up calls' results are not tested; but a mouse that could not
    // be made at all has nothing to set up.
    if (directInput) directInput->CreateDevice(GUID_SysMouse, &deviceUnderConstruction, nullptr);
    if (!deviceUnderConstruction) fail(1, where, "Failed to create Mouse");
    // This format defines the DIMOFS offsets by which Mouse::Update tells events apart.
    deviceUnderConstruction->SetDataFormat(&c_dfDIMouse);
    deviceUnderConstruction->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    // DirectInput buffers no events by default, and Mouse::Update reads nothing but buffered
    // events. The size has to be set while the device is not acquired, hence before Acquire.
    DIPROPDWORD bufferSize{};
    // dwSize covers the whole structure and dwHeaderSize only its header. With DIPH_DEVICE the
    // property is for the whole device, so dwObj is 0.
    bufferSize.diph.dwSize = sizeof(DIPROPDWORD);
    bufferSize.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    bufferSize.diph.dwObj = 0;
    bufferSize.diph.dwHow = DIPH_DEVICE;
    bufferSize.dwData = kMouseBufferSize;
    deviceUnderConstruction->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph);
    if (FAILED(deviceUnderConstruction->Acquire())) fail(1, where, "Failed to acquire Mouse");
    *out = new Mouse(deviceUnderConstruction, this);
    deviceUnderConstruction = nullptr;
}

void InputManager::CreateJoystick(Joystick** out) {
    const char* where = "InputManager::CreateJoystick";
    ReleaseDeviceUnderConstruction();
    // The enumeration calls back before it returns, so the field holds the chosen controller, or
    // still null, by the next statement.
    if (directInput)
        directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, &InputManager::EnumJoysticksCallback, this,
                                 DIEDFL_ATTACHEDONLY);
    if (!deviceUnderConstruction) fail(1, where, "No Joysticks found");
    // Matches the DIJOYSTATE2 that Joystick::Update reads into.
    if (FAILED(deviceUnderConstruction->SetDataFormat(&c_dfDIJoystick2)))
        fail(1, where, "Failed to set Joystick data format");
    deviceUnderConstruction->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    // Runs before Acquire, so the first state read is already in the -1000 to 1000 range that
    // Joystick divides by.
    deviceUnderConstruction->EnumObjects(&InputManager::EnumAxesCallback, deviceUnderConstruction,
                                         DIDFT_AXIS);
    if (FAILED(deviceUnderConstruction->Acquire())) fail(1, where, "Failed to acquire Joystick");
    *out = new Joystick(deviceUnderConstruction, this);
    deviceUnderConstruction = nullptr;
}

BOOL CALLBACK InputManager::EnumJoysticksCallback(const DIDEVICEINSTANCEA* instance,
                                                  LPVOID context) {
    auto* manager = static_cast<InputManager*>(context);
    IDirectInputDevice8A* device = nullptr;
    // A controller that cannot be created is passed over and the next one is tried.
    if (FAILED(manager->directInput->CreateDevice(instance->guidInstance, &device, nullptr)) ||
        !device)
        return DIENUM_CONTINUE;
    manager->deviceUnderConstruction = device;
    // Stopping here keeps it to one device; a second would overwrite the pointer and the first
    // would never be released.
    return DIENUM_STOP;
}

BOOL CALLBACK InputManager::EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* object,
                                             LPVOID context) {
    auto* device = static_cast<IDirectInputDevice8A*>(context);

    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    // By ID, the property applies only to the axis being enumerated, not to the whole device.
    range.diph.dwHow = DIPH_BYID;
    range.diph.dwObj = object->dwType;
    range.lMin = kAxisMin;
    range.lMax = kAxisMax;
    device->SetProperty(DIPROP_RANGE, &range.diph);

    DIPROPDWORD deadZone{};
    deadZone.diph.dwSize = sizeof(DIPROPDWORD);
    deadZone.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    deadZone.diph.dwHow = DIPH_BYID;
    deadZone.diph.dwObj = object->dwType;
    // Dead zones are given in ten-thousandths, so 500 is 5 %: on this range, values within about
    // 50 of the centre read as centred.
    deadZone.dwData = kAxisDeadZone;
    device->SetProperty(DIPROP_DEADZONE, &deadZone.diph);
    return DIENUM_CONTINUE;
}
