// Joystick.cpp - polling the game controller.

#include "InputManager/Joystick.h"

#include <cstring>

namespace {
// Takes one copy of the controller's state per Update, and the axis and button calls answer from
// that copy until the next one. The copy is cleared first, so a failed read shows centred axes and
// no buttons instead of old values.
constexpr float kAxisScale = 1000.0f;  // the range set at creation is -1000..1000
constexpr int kButtonCount = 128;
}  // namespace

Joystick::Joystick(IDirectInputDevice8A* device, InputManager* manager)
    : InputDevice(device, manager) {
    std::memset(&state, 0, sizeof state);
}

Joystick::~Joystick() = default;

bool Joystick::Update() {
    std::memset(&state, 0, sizeof state);
    device->Acquire();
    device->Poll();
    // The device acquired again here is read at the next Update.
    if (device->GetDeviceState(sizeof state, &state) == DIERR_INPUTLOST) device->Acquire();
    return true;
}

float Joystick::GetAxis(int axis) {
    // An lX of -250 gives -0.25.
    if (axis == 0) return state.lX / kAxisScale;
    if (axis == 1) return state.lY / kAxisScale;
    return 0.0f;
}

bool Joystick::IsButtonDown(int button) {
    return button >= 0 && button < kButtonCount && (state.rgbButtons[button] & 0x80) != 0;
}
