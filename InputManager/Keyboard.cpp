// Keyboard.cpp - polling the keyboard and the repeat rule of one-shot keys.

#include "InputManager/Keyboard.h"

#include <cstring>

namespace {
// Update copies the state of all keys, and IsKeyDown answers from that copy. KeyPressed adds the
// repeat rule with one time per key. Letting a key go does not reset its time, so a second tap
// within the delay is not reported.
constexpr DWORD kRepeatDelay = 250;
constexpr int kKeyCount = 256;

bool isKeyCode(int code) { return code >= 0 && code < kKeyCount; }
}  // namespace

Keyboard::Keyboard(IDirectInputDevice8A* device, InputManager* manager)
    : InputDevice(device, manager), repeatDelay(kRepeatDelay) {
    std::memset(keyState, 0, sizeof keyState);
    // No key reports during the first repeat delay.
    DWORD now = timeGetTime();
    for (DWORD& t : lastPress) t = now;
}

Keyboard::~Keyboard() = default;

bool Keyboard::Update() {
    device->Acquire();
    device->Poll();
    if (device->GetDeviceState(sizeof keyState, keyState) == DIERR_INPUTLOST) device->Acquire();
    return true;
}

bool Keyboard::IsKeyDown(int code) { return isKeyCode(code) && (keyState[code] & 0x80) != 0; }

bool Keyboard::KeyPressed(int code) {
    if (!IsKeyDown(code)) return false;
    DWORD now = timeGetTime();
    // With a last report at 1000 and a delay of 250, a held key is silent at 1250 and reports at
    // 1251, which restarts the delay.
    if (now > lastPress[code] + repeatDelay) {
        lastPress[code] = now;
        return true;
    }
    return false;
}
