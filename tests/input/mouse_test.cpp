// mouse_test.cpp - Mouse over a recording device: set-up, the buffered-event
// rules and the axes.

#include "tests/input/input_fixture.h"

namespace {

// Creates a Mouse over one fake device and feeds it buffered events. Tests queue events with Push,
// and Update takes them one by one until the buffer is empty or a button press stops it. Movement
// adds up across updates until it is reset, while sensitivity, inversion and the division by 1000
// show in what GetAxis returns. Creation happens with a window, because the mouse sets a
// cooperative level.
class MouseTest : public FakeInputTest {
protected:
    void SetUp() override {
        FakeInputTest::SetUp();
        device = new fakes::FakeDevice();
        directInput->mouse = device;
    }
    void TearDown() override {
        delete mouse;
        device->Release();
        FakeInputTest::TearDown();
    }
    // Clears the log after set-up, so later comparisons start with the calls of the first Update.
    void Create() {
        InputManager manager(window);
        manager.CreateMouse(&mouse);
        device->calls.clear();
    }

    // A made-up handle that is only passed on and compared. The fake device never uses it as a
    // window.
    HWND window = reinterpret_cast<HWND>(uintptr_t{0x77});
    fakes::FakeDevice* device = nullptr;
    Mouse* mouse = nullptr;
};

TEST_F(MouseTest, CreateSetsExclusiveForegroundAndSixteenEvents) {
    // Builds the mouse without Create, which would erase the set-up calls checked here.
    InputManager manager(window);
    manager.CreateMouse(&mouse);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(directInput->created.at(0), GUID_SysMouse);
    // The order matters: DirectInput refuses a new data format or buffer size on an acquired
    // device, so Acquire comes last.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"SetDataFormat", "SetCooperativeLevel",
                                                       "SetProperty", "Acquire"}));
    EXPECT_EQ(device->dataFormat, &c_dfDIMouse);
    EXPECT_EQ(device->cooperativeWindow, window);
    EXPECT_EQ(device->cooperativeFlags, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    ASSERT_EQ(device->properties.size(), 1u);
    EXPECT_EQ(device->properties[0].property, DIPROP_BUFFERSIZE);
    EXPECT_EQ(device->properties[0].how, DIPH_DEVICE);
    EXPECT_EQ(device->properties[0].object, 0u);
    // The property applies to the whole device and asks for room for 16 events.
    EXPECT_EQ(device->properties[0].data, 16u);
}

TEST_F(MouseTest, ANewMouseIsAtRest) {
    Create();
    EXPECT_EQ(mouse->GetAxis(0), 0.0f);
    EXPECT_EQ(mouse->GetAxis(1), 0.0f);
    EXPECT_FALSE(mouse->GetInvertY());
    EXPECT_EQ(mouse->GetSensitivity(), 1.0f);
    for (int b = 0; b < 8; ++b) EXPECT_FALSE(mouse->IsButtonDown(b));
}

TEST_F(MouseTest, APressEndsTheReadAndTheNextUpdateGoesOn) {
    Create();
    // The first Update takes the movement and the press and leaves the second movement waiting. A
    // release queued right behind a press would wait too, so a quick click is still seen as down
    // for one Update.
    device->Push(DIMOFS_X, 10);
    device->Push(DIMOFS_BUTTON0, 0x80);
    device->Push(DIMOFS_X, 5);
    mouse->Update();
    EXPECT_FLOAT_EQ(mouse->GetAxis(0), 10 / 1000.0f);
    EXPECT_TRUE(mouse->IsButtonDown(0));
    EXPECT_EQ(device->events.size(), 1u);
    mouse->Update();
    // The second Update adds 5 to the 10 already collected; the axis is a running position and not
    // the movement of one update.
    EXPECT_FLOAT_EQ(mouse->GetAxis(0), 15 / 1000.0f);
    // One event per read.
    for (DWORD count : device->requestedCounts) EXPECT_EQ(count, 1u);
    for (DWORD size : device->dataSizes) EXPECT_EQ(size, sizeof(DIDEVICEOBJECTDATA));
}

TEST_F(MouseTest, AReleaseDoesNotEndTheRead) {
    Create();
    // The press gets an Update of its own, because it would end the read before the events below.
    device->Push(DIMOFS_BUTTON1, 0x80);
    mouse->Update();
    EXPECT_TRUE(mouse->IsButtonDown(1));
    device->Push(DIMOFS_BUTTON1, 0x00);
    device->Push(DIMOFS_Z, 120);        // wheel: read and ignored
    device->Push(DIMOFS_BUTTON2, 0x80); // a further button: ignored, no stop
    device->Push(DIMOFS_Y, 7);
    // Four events go in one Update, since none of them is a press of a button that stops the read.
    // The last, 7 in Y, gives -7 / 1000 because Y is negated.
    mouse->Update();
    EXPECT_FALSE(mouse->IsButtonDown(1));
    EXPECT_FALSE(mouse->IsButtonDown(2));
    EXPECT_FLOAT_EQ(mouse->GetAxis(1), -7 / 1000.0f);
    EXPECT_TRUE(device->events.empty());
}

TEST_F(MouseTest, YFallsAsTheMouseComesTowardsTheUserAndInvertNegates) {
    Create();
    mouse->SetSensitivity(2.0f);
    device->Push(DIMOFS_Y, -30);  // away from the user
    device->Push(DIMOFS_X, -4);
    mouse->Update();
    // -30 times the sensitivity 2 is -60, and the negation of Y makes it 60. X keeps its sign, so
    // -4 becomes -8.
    EXPECT_FLOAT_EQ(mouse->GetAxis(1), 60 / 1000.0f);
    EXPECT_FLOAT_EQ(mouse->GetAxis(0), -8 / 1000.0f);
    // No Update follows, so the inversion applies to the position already collected.
    mouse->SetInvertY(true);
    EXPECT_TRUE(mouse->GetInvertY());
    EXPECT_FLOAT_EQ(mouse->GetAxis(1), -60 / 1000.0f);
    EXPECT_EQ(mouse->GetAxis(2), 0.0f);
}

TEST_F(MouseTest, ResetClearsButtonsAndAxes) {
    Create();
    device->Push(DIMOFS_X, 3);
    device->Push(DIMOFS_BUTTON0, 0x80);
    mouse->Update();
    // ResetAxes sets the position back but leaves the buttons; Reset is needed to clear those.
    mouse->ResetAxes();
    EXPECT_EQ(mouse->GetAxis(0), 0.0f);
    EXPECT_TRUE(mouse->IsButtonDown(0));
    mouse->Reset();
    EXPECT_FALSE(mouse->IsButtonDown(0));
    // Button numbers just outside 0 to 7 read as up.
    EXPECT_FALSE(mouse->IsButtonDown(8));
    EXPECT_FALSE(mouse->IsButtonDown(-1));
}

TEST_F(MouseTest, LostInputIsAcquiredAgain) {
    Create();
    // The first read delivers the movement and the second finds nothing and reports the loss.
    // Update then acquires again without another read, and the movement already taken is kept.
    device->emptyResult = DIERR_INPUTLOST;
    device->Push(DIMOFS_X, 1);
    mouse->Update();
    EXPECT_EQ(device->calls, (std::vector<std::string>{"Acquire", "GetDeviceData",
                                                       "GetDeviceData", "Acquire"}));
    EXPECT_FLOAT_EQ(mouse->GetAxis(0), 1 / 1000.0f);
}

TEST_F(MouseTest, FailuresAreRecoverable) {
    device->acquireResult = DIERR_OTHERAPPHASPRIO;
    // One manager serves both attempts, so the second also shows that a failed creation does not
    // block a later one.
    InputManager manager(window);
    Exception e = CatchException([&] { manager.CreateMouse(&mouse); });
    EXPECT_STREQ(e.GetMessage(), "Failed to acquire Mouse");
    EXPECT_EQ(e.GetSeverity(), 1);
    EXPECT_STREQ(e.GetWhere(), "InputManager::CreateMouse");
    EXPECT_EQ(mouse, nullptr);

    // Only the fake DirectInput forgets the device. The test's own pointer still holds it for
    // TearDown.
    directInput->mouse = nullptr;
    e = CatchException([&] { manager.CreateMouse(&mouse); });
    EXPECT_STREQ(e.GetMessage(), "Failed to create Mouse");
    EXPECT_EQ(e.GetSeverity(), 1);
    EXPECT_EQ(mouse, nullptr);
}

}  // namespace
