// joystick_test.cpp - Joystick over a recording device: the choice of
// controller, axis set-up, polling and the failures.

#include "tests/input/input_fixture.h"

namespace {

// Creates a Joystick through InputManager over fake controllers, then checks both the calls that
// reached the device and the values the Joystick reports. The GUID helper puts its argument in the
// first byte of the last array, so controllers differ by that byte alone. Tests list their
// controllers before calling CreateJoystick, since enumeration and axis set-up happen inside it.
// Later readings come from the fake's joystick structure, which Update copies. The failure cases
// reuse the same fixture with chosen results.
GUID controllerGuid(uint8_t n) {
    GUID guid{0x12345678, 1, 2, {n, 0, 0, 0, 0, 0, 0, 0}};
    return guid;
}

class JoystickTest : public FakeInputTest {
protected:
    void SetUp() override {
        FakeInputTest::SetUp();
        device = new fakes::FakeDevice();
        // Two absolute axes, instances 0 and 1. Their type values come back as the object of each
        // property call.
        device->axisTypes = {DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0),
                             DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1)};
    }
    // The joystick goes first because it still uses the device. The test's own device reference
    // follows, and the DirectInput object is released last. Deleting is also correct where
    // creation failed, since joystick is then null.
    void TearDown() override {
        delete joystick;
        device->Release();
        FakeInputTest::TearDown();
    }

    fakes::FakeDevice* device = nullptr;
    Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, TakesTheFirstControllerThatCanBeCreated) {
    // The first controller is offered but cannot be created, the second succeeds, and the third
    // must not be offered. That makes two offers.
    directInput->controllers = {{controllerGuid(1), nullptr},
                                {controllerGuid(2), device},
                                {controllerGuid(3), device}};
    InputManager manager(nullptr);
    manager.CreateJoystick(&joystick);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(directInput->enumClass, DI8DEVCLASS_GAMECTRL);
    EXPECT_EQ(directInput->enumFlags, DIEDFL_ATTACHEDONLY);
    EXPECT_EQ(directInput->offered, 2);  // stopped at the first success
    EXPECT_EQ(device->dataFormat, &c_dfDIJoystick2);
    EXPECT_EQ(device->cooperativeFlags, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    EXPECT_EQ(device->enumObjectsFlags, DIDFT_AXIS);
}

TEST_F(JoystickTest, EveryAxisGetsRangeThenDeadZoneById) {
    directInput->controllers = {{controllerGuid(1), device}};
    InputManager manager(nullptr);
    manager.CreateJoystick(&joystick);
    // Two axes with two properties each. They arrive axis by axis, so axis 1 owns entries 2 and 3.
    ASSERT_EQ(device->properties.size(), 4u);
    for (int axis = 0; axis < 2; ++axis) {
        const fakes::PropertyCall& range = device->properties[axis * 2];
        const fakes::PropertyCall& zone = device->properties[axis * 2 + 1];
        DWORD type = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(axis);
        EXPECT_EQ(range.property, DIPROP_RANGE);
        EXPECT_EQ(range.how, DIPH_BYID);
        EXPECT_EQ(range.object, type);
        EXPECT_EQ(range.min, -1000);
        EXPECT_EQ(range.max, 1000);
        EXPECT_EQ(zone.property, DIPROP_DEADZONE);
        EXPECT_EQ(zone.object, type);
        // DirectInput measures the dead zone in ten-thousandths of the travel, so 500 is 5 percent
        // to either side of the centre.
        EXPECT_EQ(zone.data, 500u);
    }
}

TEST_F(JoystickTest, UpdateClearsTheStateBeforeEachRead) {
    directInput->controllers = {{controllerGuid(1), device}};
    InputManager manager(nullptr);
    manager.CreateJoystick(&joystick);
    device->joystick.lX = 500;
    device->joystick.lY = -1000;
    device->joystick.rgbButtons[127] = 0x80;
    // Drops the calls made during creation, so the comparison covers one Update.
    device->calls.clear();
    joystick->Update();
    EXPECT_EQ(device->calls, (std::vector<std::string>{"Acquire", "Poll", "GetDeviceState"}));
    EXPECT_EQ(device->stateSize, sizeof(DIJOYSTATE2));
    // The range set on the axis is -1000 to 1000, so a raw 500 reads as 0.5 and -1000 as -1.
    EXPECT_FLOAT_EQ(joystick->GetAxis(0), 0.5f);
    EXPECT_FLOAT_EQ(joystick->GetAxis(1), -1.0f);
    EXPECT_EQ(joystick->GetAxis(2), 0.0f);
    EXPECT_TRUE(joystick->IsButtonDown(127));
    // The structure holds 128 buttons, so 127 is the last and 128 reads as up.
    EXPECT_FALSE(joystick->IsButtonDown(128));

    // The fake still holds lX = 500 and the pressed button but copies nothing on failure. The
    // zeros below can therefore come only from Update clearing its own state first. The final
    // Acquire is the attempt to get the device back.
    device->stateResult = DIERR_INPUTLOST;
    device->calls.clear();
    joystick->Update();
    EXPECT_EQ(device->calls.back(), "Acquire");
    EXPECT_EQ(joystick->GetAxis(0), 0.0f);
    EXPECT_FALSE(joystick->IsButtonDown(127));
}

// One failing step of CreateJoystick: the results the fake should give and the message expected
// from that step.
struct JoystickFailure {
    const char* name;
    bool attached;
    HRESULT dataFormat;
    HRESULT acquire;
    const char* message;
};

// Printed by its name, so that test names and failures read as the case.
void PrintTo(const JoystickFailure& c, std::ostream* os) { *os << c.name; }

class JoystickFailureTest : public JoystickTest,
                            public ::testing::WithParamInterface<JoystickFailure> {};

TEST_P(JoystickFailureTest, ThrowsRecoverable) {
    const JoystickFailure& f = GetParam();
    // Without this line the controller list stays empty, so the enumeration never calls back.
    if (f.attached) directInput->controllers = {{controllerGuid(1), device}};
    device->dataFormatResult = f.dataFormat;
    device->acquireResult = f.acquire;
    InputManager manager(nullptr);
    Exception e = CatchException([&] { manager.CreateJoystick(&joystick); });
    EXPECT_STREQ(e.GetMessage(), f.message);
    // A missing or failing joystick is reported with severity 1, where the keyboard's failures
    // carry 0.
    EXPECT_EQ(e.GetSeverity(), 1);
    EXPECT_STREQ(e.GetWhere(), "InputManager::CreateJoystick");
    // The output pointer is left null, so TearDown has nothing to delete.
    EXPECT_EQ(joystick, nullptr);
}

// In each row a single step fails and the steps before it succeed, so the message identifies the
// step.
INSTANTIATE_TEST_SUITE_P(
    Steps, JoystickFailureTest,
    ::testing::Values(
        JoystickFailure{"NoneAttached", false, DI_OK, DI_OK, "No Joysticks found"},
        JoystickFailure{"DataFormat", true, E_FAIL, DI_OK, "Failed to set Joystick data format"},
        JoystickFailure{"Acquire", true, DI_OK, DIERR_OTHERAPPHASPRIO,
                        "Failed to acquire Joystick"}),
    [](const ::testing::TestParamInfo<JoystickFailure>& info) { return info.param.name; });

}  // namespace
