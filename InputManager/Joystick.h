// Joystick.h - the first attached game controller: two axes scaled to -1..1
// and 128 buttons.

#pragma once

#include "InputManager/InputDevice.h"

class Joystick final : public InputDevice {
public:
    ~Joystick();

    // Clears the state, then Acquire, Poll and read it; a lost device is
    // acquired again. Always true.
    bool Update();
    // Axis 0: lX / 1000; axis 1: lY / 1000; else 0.
    float GetAxis(int axis) override;
    // The high bit of the button's byte; false outside 0..127.
    bool IsButtonDown(int button);
    bool IsDown(int code) override { return IsButtonDown(code); }

private:
    friend class InputManager;
    Joystick(IDirectInputDevice8A* device, InputManager* manager);

    DIJOYSTATE2 state;
};
