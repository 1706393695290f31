// Mouse.h - the system mouse read from its event buffer: two axis
// accumulators and the button flags.

#pragma once

#include "InputManager/InputDevice.h"

class Mouse final : public InputDevice {
public:
    ~Mouse();

    // Reads buffered events one at a time until a read fails, finds none, or
    // has just stored a button press (so a click is seen in the frame it
    // happened). Always true.
    bool Update();
    // Axis 0: x / 1000; axis 1: y / 1000, negated with invert Y; else 0.
    float GetAxis(int axis) override;
    // Button flags 0 to 7; only 0 and 1 are ever set.
    bool IsButtonDown(int button);
    bool IsDown(int code) override { return IsButtonDown(code); }

    void ResetAxes();
    void Reset();
    void SetSensitivity(float value) { sensitivity = value; }
    float GetSensitivity() { return sensitivity; }
    void SetInvertY(bool value) { invertY = value; }
    bool GetInvertY() { return invertY; }

private:
    friend class InputManager;
    Mouse(IDirectInputDevice8A* device, InputManager* manager);

    float x;
    float y;  // moving the mouse away from the user raises y
    bool buttons[8];
    bool invertY;
    float sensitivity;
};
