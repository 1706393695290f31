// Keyboard.h - the system keyboard: a 256-byte state indexed by DirectInput
// key codes, held keys and one-shot keys with a repeat delay.

#pragma once

#include "InputManager/InputDevice.h"

class Keyboard final : public InputDevice {
public:
    ~Keyboard();

    // Acquire, Poll, then read the state; a lost device is acquired again.
    // The state keeps its last bytes when the read fails. Always true.
    bool Update();
    // The high bit of the key's state byte; false for a code outside 0..255.
    bool IsKeyDown(int code);
    // A held key reports once, then again each time more than the repeat
    // delay has passed since its last report (timeGetTime, 32-bit compare).
    bool KeyPressed(int code);

    bool IsDown(int code) override { return IsKeyDown(code); }

private:
    friend class InputManager;
    Keyboard(IDirectInputDevice8A* device, InputManager* manager);

    BYTE keyState[256];
    DWORD lastPress[256];  // time of each key's last report
    DWORD repeatDelay;     // milliseconds
};
