// keyboard_test.cpp - Keyboard over a recording device: polling, held keys
// and the repeat rule of one-shot keys.

#include "tests/input/input_fixture.h"

namespace {

// Creates a Keyboard over one fake device and follows it through set-up, polling, one-shot reports
// and destruction. Tests change the fake's keys, call Update to copy them, and then ask the
// Keyboard. Time comes from the fixture's now, which starts at 1000 and moves only when a test
// changes it, so the 250 ms repeat rule can be checked to the millisecond. The failure tests
// choose the device's results before creation and watch what the manager releases.
class KeyboardTest : public FakeInputTest {
protected:
    void SetUp() override {
        FakeInputTest::SetUp();
        device = new fakes::FakeDevice();
        directInput->keyboard = device;
    }
    void TearDown() override {
        delete keyboard;
        device->Release();
        FakeInputTest::TearDown();
    }
    // The manager ends with this function, yet the keyboard stays usable: the reference to the
    // device has passed to it. Create must run before now is moved if a test counts from 1000.
    void Create() {
        InputManager manager(nullptr);
        manager.CreateKeyboard(&keyboard);
    }

    fakes::FakeDevice* device = nullptr;
    Keyboard* keyboard = nullptr;
};

TEST_F(KeyboardTest, CreateSetsFormatAndAcquiresWithoutCooperativeLevel) {
    Create();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(directInput->created.at(0), GUID_SysKeyboard);
    EXPECT_EQ(device->dataFormat, &c_dfDIKeyboard);
    // The exact list also proves that no cooperative level was set and that nothing was released
    // when the manager went.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"SetDataFormat", "Acquire"}));
}

TEST_F(KeyboardTest, UpdateAcquiresPollsAndReadsTheState) {
    Create();
    device->calls.clear();
    // DirectInput marks a key that is down with the high bit of its byte.
    device->keys[DIK_SPACE] = 0x80;
    EXPECT_TRUE(keyboard->Update());
    EXPECT_EQ(device->calls, (std::vector<std::string>{"Acquire", "Poll", "GetDeviceState"}));
    EXPECT_EQ(device->stateSize, 256u);
    EXPECT_TRUE(keyboard->IsKeyDown(DIK_SPACE));
    EXPECT_FALSE(keyboard->IsKeyDown(DIK_TAB));
}

TEST_F(KeyboardTest, LostInputIsAcquiredAgainAndKeepsTheOldState) {
    Create();
    device->keys[DIK_UP] = 0x80;
    keyboard->Update();
    device->calls.clear();
    device->stateResult = DIERR_INPUTLOST;
    // The key is up in the fake, but the failed read does not copy that. Update still returns true
    // and the key stays down, unlike the joystick, which clears its state first.
    device->keys[DIK_UP] = 0;
    EXPECT_TRUE(keyboard->Update());
    EXPECT_EQ(device->calls,
              (std::vector<std::string>{"Acquire", "Poll", "GetDeviceState", "Acquire"}));
    EXPECT_TRUE(keyboard->IsKeyDown(DIK_UP));  // not cleared before the read
}

TEST_F(KeyboardTest, KeyCodesOutsideTheStateAreUp) {
    Create();
    // With every byte marked down, an up result for 256, -1 or 1000 must come from the range check
    // and not from a zero in the state.
    std::memset(device->keys, 0x80, sizeof device->keys);
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsKeyDown(255));
    EXPECT_FALSE(keyboard->IsKeyDown(256));
    EXPECT_FALSE(keyboard->IsKeyDown(-1));
    EXPECT_FALSE(keyboard->KeyPressed(1000));
}

TEST_F(KeyboardTest, NoKeyReportsInTheFirst250Milliseconds) {
    Create();  // at 1000
    device->keys[DIK_SPACE] = 0x80;
    // Creation counts as the last report, and the gap must be greater than 250 ms. At 1250 it is
    // exactly 250, so the key stays silent; at 1251 it reports.
    for (now = 1000; now <= 1250; now += 10) {
        keyboard->Update();
        EXPECT_FALSE(keyboard->KeyPressed(DIK_SPACE)) << "at " << now;
    }
    now = 1251;
    // No Update runs at 1251. KeyPressed reads the clock itself and uses the key state of the last
    // Update.
    EXPECT_TRUE(keyboard->KeyPressed(DIK_SPACE));
}

TEST_F(KeyboardTest, AKeyHeldOneSecondReportsAtMostFourTimes) {
    Create();
    // Far enough from creation at 1000 that the first look reports at once.
    now = 5000;
    device->keys[DIK_TAB] = 0x80;
    std::vector<DWORD> reports;
    // After the report at 5000, the gap at 5250 is exactly 250 and does not count, so the next one
    // comes at 5260. In the same way 5520 and 5780 follow; the one after would be 6040, past the
    // loop.
    for (; now < 6000; now += 10) {
        keyboard->Update();
        if (keyboard->KeyPressed(DIK_TAB)) reports.push_back(now);
    }
    // Once when first seen, then each time more than 250 ms have passed.
    EXPECT_EQ(reports, (std::vector<DWORD>{5000, 5260, 5520, 5780}));
}

TEST_F(KeyboardTest, PressedIsTrueEveryFrameWhileHeld) {
    Create();
    // Held keys are read through the base class, whose Pressed answers from the state alone and
    // ignores the repeat time.
    InputDevice* asDevice = keyboard;
    device->keys[DIK_LEFT] = 0x80;
    // Twenty steps of 16 ms reach 1304. The one-shot read therefore fires at 1256, the first step
    // more than 250 ms after creation, and the held key must survive that as well.
    for (int frame = 0; frame < 20; ++frame, now += 16) {
        keyboard->Update();
        EXPECT_TRUE(asDevice->Pressed(DIK_LEFT)) << "frame " << frame;
        keyboard->KeyPressed(DIK_LEFT);  // a one-shot read does not hide the held key
    }
    device->keys[DIK_LEFT] = 0;
    keyboard->Update();
    EXPECT_FALSE(asDevice->Pressed(DIK_LEFT));
    EXPECT_EQ(asDevice->GetAxis(0), 0.0f);
    EXPECT_EQ(asDevice->Reserved1(), 0);
    EXPECT_EQ(asDevice->Reserved2(), 0);
}

TEST_F(KeyboardTest, DeleteUnacquiresAndReleases) {
    Create();
    device->calls.clear();
    delete keyboard;
    // Keeps TearDown from deleting the keyboard a second time.
    keyboard = nullptr;
    // The device must be unacquired before its reference is given up. The log can still be read
    // because the test holds a reference of its own.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"Unacquire", "Release"}));
}

// One failing step of CreateKeyboard. createFails removes the device altogether, so the two
// results do not matter in that row.
struct KeyboardFailure {
    const char* name;
    bool createFails;
    HRESULT dataFormat;
    HRESULT acquire;
    const char* message;
};

// Printed by its name, so that test names and failures read as the case.
void PrintTo(const KeyboardFailure& c, std::ostream* os) { *os << c.name; }

class KeyboardFailureTest : public KeyboardTest,
                            public ::testing::WithParamInterface<KeyboardFailure> {};

TEST_P(KeyboardFailureTest, ThrowsFatalAndLeavesOutUnchanged) {
    const KeyboardFailure& f = GetParam();
    if (f.createFails) directInput->keyboard = nullptr;
    device->dataFormatResult = f.dataFormat;
    device->acquireResult = f.acquire;
    // A marker that is compared but never dereferenced. A null start value could not show whether
    // a failing call had written null to the output.
    Keyboard* const untouched = reinterpret_cast<Keyboard*>(uintptr_t{0x1234});
    Keyboard* out = untouched;
    {
        // The manager lives in its own block so that its destructor has run before the log is
        // checked for the final Release.
        InputManager manager(nullptr);
        Exception e = CatchException([&] { manager.CreateKeyboard(&out); });
        EXPECT_STREQ(e.GetMessage(), f.message);
        EXPECT_EQ(e.GetSeverity(), 0);
        EXPECT_STREQ(e.GetWhere(), "InputManager::CreateKeyboard");
        EXPECT_STREQ(e.GetSourcePath(), "InputManager/InputManager");
        EXPECT_EQ(out, untouched);
    }
    // The partly set-up device went with the manager.
    if (!f.createFails) {
        EXPECT_EQ(device->calls.back(), "Release");
    }
}

// The rows follow the order of the set-up: create, data format, acquire. Each fails at one step
// after the earlier ones succeeded.
INSTANTIATE_TEST_SUITE_P(
    Steps, KeyboardFailureTest,
    ::testing::Values(
        KeyboardFailure{"Create", true, DI_OK, DI_OK, "Failed to create Keyboard"},
        KeyboardFailure{"DataFormat", false, E_FAIL, DI_OK, "Failed to set Keyboard dataformat"},
        KeyboardFailure{"Acquire", false, DI_OK, DIERR_OTHERAPPHASPRIO,
                        "Failed to acquire Keyboard"}),
    [](const ::testing::TestParamInfo<KeyboardFailure>& info) { return info.param.name; });

TEST_F(KeyboardTest, ASecondCreateReleasesTheDeviceLeftByAFailedOne) {
    // The failed first attempt leaves its device in the manager. The second attempt hands out the
    // same fake, so the leftover reference shows as a Release at the front of the log, before any
    // new set-up call.
    device->acquireResult = E_FAIL;
    InputManager manager(nullptr);
    CatchException([&] { manager.CreateKeyboard(&keyboard); });
    device->calls.clear();
    device->acquireResult = DI_OK;
    manager.CreateKeyboard(&keyboard);
    EXPECT_EQ(device->calls.front(), "Release");
    EXPECT_NE(keyboard, nullptr);
}

}  // namespace
