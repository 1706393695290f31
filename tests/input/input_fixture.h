// input_fixture.h - a fake DirectInput in place of the SDL one, a clock the
// test sets, and a helper that catches the one thrown error.

#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "InputManager/InputManager.h"
#include "foundation/Exception.h"
#include "platform/win32/platform.h"
#include "tests/input/fake_direct_input.h"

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

// The Exception that f throws; fails the test when it throws none.
inline Exception CatchException(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no Exception thrown";
    return Exception(-1, "", "", "");
}
