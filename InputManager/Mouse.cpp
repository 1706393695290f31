// Mouse.cpp - the mouse's buffered events and its accumulators.

#include "InputManager/Mouse.h"

namespace {
// Builds the mouse's state from single events instead of a snapshot. Update adds movement to x and
// y and sets the button flags, and these stay until a later event or a reset changes them. GetAxis
// therefore returns the movement summed since the last ResetAxes, not that of the last Update.
constexpr int kButtonCount = 8;
constexpr float kAxisScale = 1000.0f;
}  // namespace

Mouse::Mouse(IDirectInputDevice8A* device, InputManager* manager)
    : InputDevice(device, manager), x(0.0f), y(0.0f), invertY(false), sensitivity(1.0f) {
    for (bool& b : buttons) b = false;
}

Mouse::~Mouse() = default;

bool Mouse::Update() {
    device->Acquire();
    HRESULT hr;
    for (;;) {
        DIDEVICEOBJECTDATA event{};
        // Both input and output: one event is asked for, and 0 comes back when the buffer is
        // empty.
        DWORD count = 1;
        hr = device->GetDeviceData(sizeof event, &event, &count, 0);
        if (FAILED(hr) || count == 0) break;
        // Movement arrives as an unsigned value; the cast restores the sign, so 0xFFFFFFFD becomes
        // -3.
        LONG delta = static_cast<LONG>(event.dwData);
        bool pressed = false;
        switch (event.dwOfs) {
        case DIMOFS_X:
            x += delta * sensitivity;
            break;
        case DIMOFS_Y:
            // DirectInput counts movement towards the user as positive, so it is subtracted: a
            // delta of -3 at sensitivity 2 raises y by 6.
            y -= delta * sensitivity;
            break;
        case DIMOFS_BUTTON0:
        case DIMOFS_BUTTON1:
            pressed = (event.dwData & 0x80) != 0;
            buttons[event.dwOfs - DIMOFS_BUTTON0] = pressed;
            break;
        default:
            break;  // wheel and further buttons
        }
        // Leaves the loop, not the switch. Later events, such as the release of the same button,
        // wait for the next Update.
        if (pressed) break;
    }
    if (hr == DIERR_INPUTLOST) device->Acquire();
    return true;
}

float Mouse::GetAxis(int axis) {
    if (axis == 0) return x / kAxisScale;
    if (axis == 1) return invertY ? -(y / kAxisScale) : y / kAxisScale;
    return 0.0f;
}

bool Mouse::IsButtonDown(int button) {
    return button >= 0 && button < kButtonCount && buttons[button];
}

void Mouse::ResetAxes() {
    x = 0.0f;
    y = 0.0f;
}

void Mouse::Reset() {
    for (bool& b : buttons) b = false;
    ResetAxes();
}
