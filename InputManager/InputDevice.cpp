// InputDevice.cpp - the shared device interface and the device's release.

#include "InputManager/InputDevice.h"

// Supplies neutral answers for what a concrete device does not override, and gives up the
// DirectInput device at the end. Pressed calls the virtual IsDown, so overriding IsDown changes
// both.
InputDevice::InputDevice(IDirectInputDevice8A* device, InputManager* manager)
    : device(device), manager(manager) {}

InputDevice::~InputDevice() {
    if (device) {
        // The device is unacquired before its reference is given up.
        device->Unacquire();
        device->Release();
    }
    device = nullptr;
}

int InputDevice::Reserved1() { return 0; }

int InputDevice::Reserved2() { return 0; }

float InputDevice::GetAxis(int axis) { return 0.0f; }

bool InputDevice::IsDown(int code) { return false; }

bool InputDevice::Pressed(int code) { return IsDown(code); }
