// InputDevice.h - the small interface the keyboard, the mouse and the
// joystick share, over the DirectInput device each one owns.
//
// There is no virtual destructor and Update is not virtual: every owner
// deletes and polls a device through its concrete class.

#pragma once

#include "platform/dinput8/dinput8.h"

class InputManager;

class InputDevice {
public:
    virtual int Reserved1();
    virtual int Reserved2();
    // 0.0 unless the device has axes.
    virtual float GetAxis(int axis);
    // false unless the device has keys or buttons.
    virtual bool IsDown(int code);
    // Whatever IsDown answers: held keys, with no repeat delay.
    virtual bool Pressed(int code);

protected:
    // Takes the device over; only InputManager's Create operations make one.
    InputDevice(IDirectInputDevice8A* device, InputManager* manager);
    // Unacquires and releases the DirectInput device.
    ~InputDevice();

    IDirectInputDevice8A* device;
    InputManager* manager;
};
