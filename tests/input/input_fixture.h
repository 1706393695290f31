// input_fixture.h - a fake DirectInput in place of the SDL one and a clock
// the test sets.

#pragma once

#include <gtest/gtest.h>

#include "InputManager/InputManager.h"
#include "foundation/Exception.h"
#include "platform/win32/platform.h"
#include "tests/input/fake_direct_input.h"
#include "tests/support/catch_exception.h"

class FakeInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        directInput = new fakes::FakeDirectInput();
        platform::dinput8::SetDirectInputOverride(directInput);
        platform::Clock clock;
        clock.milliseconds = [this] { return now; };
        platform::SetClock(clock);
    }
    void TearDown() override {
        platform::dinput8::SetDirectInputOverride(nullptr);
        platform::ResetClock();
        directInput->Release();
    }

    fakes::FakeDirectInput* directInput = nullptr;
    DWORD now = 1000;
};
