// fake_game_keyboard.h - the game's keyboard (engineSystems.keyboard) over a
// fake DirectInput device whose keys a test holds, on a millisecond clock
// the test moves, for the life of one object.

#pragma once

#include <cstring>
#include <initializer_list>

#include "InputManager/InputManager.h"
#include "InputManager/Keyboard.h"
#include "game/GameGlobals.h"
#include "platform/win32/platform.h"
#include "tests/input/fake_direct_input.h"

class FakeGameKeyboard {
public:
    FakeGameKeyboard() {
        directInput = new fakes::FakeDirectInput();
        platform::dinput8::SetDirectInputOverride(directInput);
        platform::Clock clock;
        clock.milliseconds = [this] { return now; };
        platform::SetClock(clock);
        keyDevice = new fakes::FakeDevice();
        directInput->keyboard = keyDevice;
        input = new InputManager(nullptr);
        input->CreateKeyboard(&engineSystems.keyboard);
    }
    ~FakeGameKeyboard() {
        delete engineSystems.keyboard;
        engineSystems.keyboard = nullptr;
        delete input;
        keyDevice->Release();
        platform::dinput8::SetDirectInputOverride(nullptr);
        platform::ResetClock();
        directInput->Release();
    }
    FakeGameKeyboard(const FakeGameKeyboard&) = delete;
    FakeGameKeyboard& operator=(const FakeGameKeyboard&) = delete;

    // Exactly these keys are down from now on.
    void Hold(std::initializer_list<int> down) {
        std::memset(keyDevice->keys, 0, sizeof keyDevice->keys);
        for (int code : down) keyDevice->keys[code] = 0x80;
    }

    fakes::FakeDirectInput* directInput = nullptr;
    fakes::FakeDevice* keyDevice = nullptr;
    InputManager* input = nullptr;
    DWORD now = 1000;  // the clock, in milliseconds
};
