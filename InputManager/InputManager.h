// InputManager.h - owns DirectInput for the game window and makes the
// keyboard, mouse and joystick objects.
//
// A Create operation sets a DirectInput device up in the manager's field of
// the device under construction, then hands it to a new device object. On
// failure it throws Exception (source InputManager/InputManager) and leaves
// out unchanged; the partly set-up device stays with the manager, which
// releases it when destroyed or when the next Create starts.

#pragma once

#include "InputManager/Joystick.h"
#include "InputManager/Keyboard.h"
#include "InputManager/Mouse.h"
#include "platform/dinput8/dinput8.h"

class InputManager {
public:
    explicit InputManager(HWND window);
    // Device objects already handed out are not touched: their owners delete
    // them, before or after the manager.
    ~InputManager();

    IDirectInput8A* GetDirectInput();

    // The caller owns the new object. Every failure is fatal (severity 0).
    void CreateKeyboard(Keyboard** out);
    // Exclusive, foreground, 16 buffered events. Failures have severity 1.
    void CreateMouse(Mouse** out);
    // The first attached game controller that can be created; axes -1000 to
    // 1000 with a 5 % dead zone. Failures have severity 1.
    void CreateJoystick(Joystick** out);

    // Takes the first controller that can be created, then stops.
    static BOOL CALLBACK EnumJoysticksCallback(const DIDEVICEINSTANCEA* instance, LPVOID context);
    // Sets each axis's range and dead zone; results are not tested.
    static BOOL CALLBACK EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* object, LPVOID context);

private:
    // Releases a device left over from a failed Create.
    void ReleaseDeviceUnderConstruction();

    IDirectInput8A* directInput;
    HWND window;
    IDirectInputDevice8A* deviceUnderConstruction;
};
