// platform_input_test.cpp - the SDL-backed DirectInput: key codes, the
// mouse's event buffer, foreground acquisition, SDL joysticks, and a real key
// sent by xdotool to a window under X.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "InputManager/InputManager.h"
#include "foundation/Exception.h"
#include "platform/dinput8/dinput8.h"
#include "platform/win32/platform.h"
#include "tests/input/input_fixture.h"
#include "tests/support/test_window.h"

namespace {

// Exercises the SDL-backed DirectInput with SDL events, a virtual joystick, test windows and keys
// sent by xdotool, partly on raw devices and partly through InputManager. SDL events reach a
// device only when the message queue is pumped, so tests push or trigger input, pump, and then
// read. The pump empties the queue at least once, even for 0 milliseconds, and then repeats until
// the time is up. Tests that need a display or an outside tool skip themselves when it is absent.
void pump(int milliseconds) {
    Uint32 end = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
    do {
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        SDL_Delay(5);
    } while (SDL_GetTicks() < end);
}

// Returns a reference that the caller must release. A failed creation is reported as a test
// failure and gives null.
IDirectInput8A* realDirectInput() {
    void* out = nullptr;
    EXPECT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A, &out,
                                 nullptr),
              DI_OK);
    return static_cast<IDirectInput8A*>(out);
}

TEST(KeyCodes, EveryKeyTheGameBindsMaps) {
    struct Row {
        int scancode;
        int dik;
    } rows[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_4, 0x05},
        {SDL_SCANCODE_8, 0x09},      {SDL_SCANCODE_0, 0x0B},      {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_T, 0x14},      {SDL_SCANCODE_U, 0x16},      {SDL_SCANCODE_I, 0x17},
        {SDL_SCANCODE_P, 0x19},      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_RETURN, 0x1C},
    };
    for (const Row& row : rows)
        EXPECT_EQ(platform::dinput8::DikFromScancode(row.scancode), row.dik)
            << SDL_GetScancodeName(static_cast<SDL_Scancode>(row.scancode));
    // The scancode just below the range and the one just past it map to 0, the value for no key.
    EXPECT_EQ(platform::dinput8::DikFromScancode(-1), 0);
    EXPECT_EQ(platform::dinput8::DikFromScancode(SDL_NUM_SCANCODES), 0);
}

TEST(PlatformJoystick, NoControllerAttachedIsNoJoysticksFound) {
    // The joystick subsystem must be running before SDL can count controllers. On a machine with a
    // real one attached the expected error cannot occur, hence the skip below.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a game controller is attached";
    InputManager manager(nullptr);
    Joystick* joystick = nullptr;
    Exception e = CatchException([&] { manager.CreateJoystick(&joystick); });
    EXPECT_STREQ(e.GetMessage(), "No Joysticks found");
    EXPECT_EQ(e.GetSeverity(), 1);
    EXPECT_EQ(joystick, nullptr);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(PlatformJoystick, AVirtualControllerReadsScaledAxesAndButtons) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    // Two axes, four buttons and no hats. The result is the device index, or a negative number on
    // failure.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // This handle is used to set the virtual axes and buttons. The Joystick under test opens the
    // device separately.
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    ASSERT_NE(handle, nullptr);
    {
        // No window: the device stays in the background and acquires at once.
        InputManager manager(nullptr);
        Joystick* joystick = nullptr;
        manager.CreateJoystick(&joystick);
        ASSERT_NE(joystick, nullptr);

        // The 5 percent dead zone is cut out and the rest is stretched to the full range. 1000 is
        // about 3 percent of 32767 and reads as 0. 16384 is about half, and (0.5 - 0.05) / 0.95
        // gives 0.474. The lowest value is -32767 and not -32768, because its negation for the
        // second axis must fit in a Sint16.
        struct Case {
            Sint16 raw;
            float axis;
        } cases[] = {{32767, 1.0f}, {-32767, -1.0f}, {1000, 0.0f}, {16384, 0.474f}, {0, 0.0f}};
        for (const Case& c : cases) {
            SDL_JoystickSetVirtualAxis(handle, 0, c.raw);
            // The second axis gets the opposite value, so swapped axes or a lost sign would show.
            SDL_JoystickSetVirtualAxis(handle, 1, static_cast<Sint16>(-c.raw));
            // Button 3 is the last of the four. It is up for zero and negative rows, so it changes
            // between cases.
            SDL_JoystickSetVirtualButton(handle, 3, c.raw > 0 ? SDL_PRESSED : SDL_RELEASED);
            joystick->Update();
            EXPECT_NEAR(joystick->GetAxis(0), c.axis, 0.001f) << c.raw;
            EXPECT_NEAR(joystick->GetAxis(1), -c.axis, 0.001f) << c.raw;
            EXPECT_EQ(joystick->IsButtonDown(3), c.raw > 0) << c.raw;
        }
        delete joystick;
    }
    // The block above has already ended the Joystick and its manager. The handle must be closed
    // before the virtual device is detached, and the subsystem goes last.
    SDL_JoystickClose(handle);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

class PlatformWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests can create windows
        // without checking again.
        if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    }
};

// A relative mouse movement; the fields not set here stay zero.
SDL_Event motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event button(Uint8 which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

TEST_F(PlatformWindowTest, TheMouseBuffersSdlEventsInOrderUpToItsSize) {
    IDirectInput8A* directInput = realDirectInput();
    IDirectInputDevice8A* mouse = nullptr;
    // The raw device is used without InputManager, so the test can choose a buffer size of 4.
    ASSERT_EQ(directInput->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    directInput->Release();  // devices outlive it
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
    // The header gives the size of the whole structure, its own size, object 0 and the device as
    // target. The value after it is the number of events to keep.
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 4};
    ASSERT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);  // no cooperative level: background

    // Four SDL events become five buffered ones. The first movement gives only X, because its Y is
    // zero, while the third gives both X and Y. The right button's release is the fifth.
    SDL_Event events[] = {motion(10, 0), button(SDL_BUTTON_LEFT, true), motion(5, -3),
                          button(SDL_BUTTON_RIGHT, false)};
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    // One pass over the queue is enough, because the events are already in it.
    pump(0);

    struct Expected {
        DWORD offset;
        LONG data;
    } expected[] = {{DIMOFS_X, 10}, {DIMOFS_BUTTON0, 0x80}, {DIMOFS_X, 5}, {DIMOFS_Y, -3}};
    for (const Expected& x : expected) {
        DIDEVICEOBJECTDATA data{};
        DWORD count = 1;
        // The fifth event (the right button) did not fit in four.
        HRESULT hr = mouse->GetDeviceData(sizeof data, &data, &count, 0);
        // Tests for success and not for DI_OK, because DirectInput reports a buffer overflow with
        // a success code of its own.
        EXPECT_TRUE(SUCCEEDED(hr));
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(data.dwOfs, x.offset);
        // The buffer stores the movement unsigned; the cast brings back -3.
        EXPECT_EQ(static_cast<LONG>(data.dwData), x.data);
    }
    DIDEVICEOBJECTDATA data{};
    DWORD count = 1;
    // An empty buffer is a success with a count of 0. By now the overflow is no longer reported
    // either.
    EXPECT_EQ(mouse->GetDeviceData(sizeof data, &data, &count, 0), DI_OK);
    EXPECT_EQ(count, 0u);

    mouse->Unacquire();
    SDL_Event late = motion(1, 1);
    SDL_PushEvent(&late);
    // The previous read wrote 0 here, so the requested count has to be set again.
    count = 1;
    EXPECT_EQ(mouse->GetDeviceData(sizeof data, &data, &count, 0), DIERR_NOTACQUIRED);
    mouse->Release();
}

TEST_F(PlatformWindowTest, AForegroundMouseWithoutFocusFailsToAcquire) {
    // The last argument keeps the window hidden, so it cannot have the focus that a foreground
    // mouse needs.
    HWND hidden = MakeTestWindow("hidden", 320, 220, false);
    ASSERT_NE(hidden, nullptr);
    // Gives the window system time to deliver the messages of the new window before the focus
    // matters.
    pump(50);
    InputManager manager(hidden);
    Mouse* mouse = nullptr;
    Exception e = CatchException([&] { manager.CreateMouse(&mouse); });
    EXPECT_STREQ(e.GetMessage(), "Failed to acquire Mouse");
    EXPECT_EQ(e.GetSeverity(), 1);
    // The keyboard acquires without the focus.
    Keyboard* keyboard = nullptr;
    manager.CreateKeyboard(&keyboard);
    EXPECT_NE(keyboard, nullptr);
    // The keyboard is deleted while the window still exists.
    delete keyboard;
    DestroyWindow(hidden);
}

// True only if the shell command exits with 0. A missing tool counts as false.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

TEST_F(PlatformWindowTest, ARealKeyShowsAtItsDirectInputCode) {
    if (!run("command -v xdotool >/dev/null 2>&1")) GTEST_SKIP() << "no xdotool";
    // xdotool finds the window by this title, so no other open window should carry it.
    const char* title = "quorvane-input-test-key";
    HWND window = MakeTestWindow(title, 320, 220);
    ASSERT_NE(window, nullptr);
    pump(100);
    // Both sync options wait, first for the window to appear and then for it to get the focus. The
    // keys sent later go to whichever window has the focus.
    ASSERT_TRUE(run(std::string("xdotool search --sync --name ") + title +
                    " windowfocus --sync >/dev/null 2>&1"));
    // Lets the focus change pass through the message queue before the devices are created.
    pump(100);

    InputManager manager(window);
    Keyboard* keyboard = nullptr;
    manager.CreateKeyboard(&keyboard);
    // A second, raw device beside the Keyboard. It exposes the whole state array, where the
    // Keyboard answers for single keys.
    IDirectInputDevice8A* device = nullptr;
    ASSERT_EQ(manager.GetDirectInput()->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
    device->SetDataFormat(&c_dfDIKeyboard);
    device->Acquire();

    struct Key {
        const char* name;
        int dik;
    } keys[] = {{"a", DIK_A}, {"space", DIK_SPACE}, {"Up", DIK_UP}, {"Shift_L", DIK_LSHIFT},
                {"F12", DIK_F12}};
    for (const Key& key : keys) {
        // Press and release are sent separately, so the key is certainly held while the state is
        // read. The pause after each lets the event arrive and be dispatched.
        ASSERT_TRUE(run(std::string("xdotool keydown ") + key.name));
        pump(100);
        BYTE state[256] = {};
        EXPECT_EQ(device->GetDeviceState(sizeof state, state), DI_OK);
        EXPECT_EQ(state[key.dik], 0x80) << key.name;
        keyboard->Update();
        EXPECT_TRUE(keyboard->IsKeyDown(key.dik)) << key.name;
        // Counts the bytes that are set. Exactly one means that the key did not appear at a second
        // code and that the previous key was released.
        int down = 0;
        for (BYTE b : state) down += b ? 1 : 0;
        EXPECT_EQ(down, 1) << key.name;

        ASSERT_TRUE(run(std::string("xdotool keyup ") + key.name));
        pump(100);
        // The same array is filled again, so the 0x80 seen before must have been overwritten with
        // 0.
        EXPECT_EQ(device->GetDeviceState(sizeof state, state), DI_OK);
        EXPECT_EQ(state[key.dik], 0) << key.name;
    }
    device->Release();
    delete keyboard;
    DestroyWindow(window);
    // Handles the messages left by destroying the window, so they do not wait in the queue for a
    // later test.
    pump(10);
}

}  // namespace
