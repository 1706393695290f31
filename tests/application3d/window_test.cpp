// window_test.cpp - the application loop over a real window: the order of
// hooks, messages before frames, the ways the loop ends, activation and the
// frame-time ring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application3d/application3d.h"
#include "foundation/Exception.h"
#include "platform/win32/platform.h"
#include "tests/application3d/x_window_size.h"
#include "tests/support/test_window.h"

namespace {

constexpr UINT kTestMessage = 0x0400;

// Records every hook; a test steers it through the lambdas.
class RecordingApp : public Window {
public:
    std::vector<std::string> calls;
    std::vector<UINT> messages;
    int frames = 0;
    std::function<void(RecordingApp&)> onInit;
    std::function<bool(RecordingApp&)> onFrame;

    bool OnFrame() override {
        ++frames;
        calls.push_back("frame");
        // Without a lambda the app ends itself: frames 1 and 2 return true, frame 3 returns false.
        return onFrame ? onFrame(*this) : frames < 3;
    }
    void OnInit() override {
        calls.push_back("init");
        if (onInit) onInit(*this);
    }
    void OnShutdown() override { calls.push_back("shutdown"); }
    void OnActivate() override { calls.push_back("activate"); }
    void OnDeactivate() override { calls.push_back("deactivate"); }
    void OnMessage(HWND, UINT message, WPARAM, LPARAM) override {
        // Other messages, such as activation and close, are left out so that tests can compare the
        // list exactly.
        if (message == kTestMessage || message == WM_DESTROY)
            messages.push_back(message);
    }
    // Hides the base class's Create, so a test that wants its own title or size has to call
    // Window::Create by its qualified name.
    void Create() { Window::Create("QuorvTest", "window test", 10, 10, 320, 260); }
};

// A destroyed window leaves its WM_QUIT behind; the next loop must not see it.
void drainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { UseOffscreenVideoWithoutDisplay(); }
    void TearDown() override {
        // The clock is shared by the whole process and a substitute may refer to a test's local
        // variables, which are gone by now; it goes before the drain, which can read the time.
        platform::ResetClock();
        drainMessages();
    }
};

int count(const std::vector<std::string>& calls, const char* what) {
    int n = 0;
    for (const auto& c : calls) n += c == what;
    return n;
}

TEST_F(WindowTest, QuitInsideInitRunsNoFrameAndOneShutdown) {
    RecordingApp app;
    app.Create();
    // Quit comes before the loop has run a frame, so "frame" must be missing from the record while
    // "shutdown" still appears once.
    app.onInit = [](RecordingApp& a) { a.Quit(); };
    app.Run();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "shutdown"}));
}

TEST_F(WindowTest, FrameReturningFalseEndsTheLoop) {
    RecordingApp app;
    app.Create();
    app.onFrame = [](RecordingApp& a) { return a.frames < 2; };
    app.Run();
    EXPECT_EQ(app.frames, 2);
    EXPECT_EQ(app.calls.back(), "shutdown");
    EXPECT_EQ(count(app.calls, "shutdown"), 1);
}

TEST_F(WindowTest, WaitingMessagesAreDispatchedBeforeTheNextFrame) {
    RecordingApp app;
    app.Create();
    app.onInit = [](RecordingApp& a) {
        for (int i = 0; i < 3; ++i) PostMessageA(a.GetHandle(), kTestMessage, i, 0);
    };
    size_t seenAtFirstFrame = 0;
    app.onFrame = [&](RecordingApp& a) {
        // Taken inside the first frame: counting after Run would not show whether the three
        // messages came before it or later.
        if (a.frames == 1) seenAtFirstFrame = a.messages.size();
        return a.frames < 2;
    };
    app.Run();
    EXPECT_EQ(seenAtFirstFrame, 3u);
}

TEST_F(WindowTest, QuitMessageAmongWaitingOnesEndsWithoutAnotherFrame) {
    RecordingApp app;
    app.Create();
    app.onFrame = [](RecordingApp& a) {
        PostMessageA(a.GetHandle(), kTestMessage, 0, 0);
        PostQuitMessage(0);
        PostMessageA(a.GetHandle(), kTestMessage, 1, 0);
        // The frame asks to go on, so it must be WM_QUIT that ends the loop. The message posted
        // ahead of it is delivered; the one behind it is not, and TearDown drains what is left.
        return true;
    };
    app.Run();
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.messages, std::vector<UINT>{kTestMessage});
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoopOnce) {
    RecordingApp app;
    app.Create();
    app.onFrame = [](RecordingApp& a) {
        if (a.frames == 1) PostMessageA(a.GetHandle(), WM_CLOSE, 0, 0);
        // The limit of 100 frames keeps a failing test from running for ever; the expected way out
        // is the close message, after frame 1.
        return a.frames < 100;
    };
    app.Run();
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.messages, std::vector<UINT>{WM_DESTROY});
    EXPECT_EQ(count(app.calls, "shutdown"), 1);
}

TEST_F(WindowTest, EitherActivationMessageActivates) {
    for (WPARAM state : {WA_ACTIVE, WA_INACTIVE}) {
        // The first pass leaves a WM_QUIT behind when its window goes, and TearDown does not run
        // between passes.
        drainMessages();
        RecordingApp app;
        app.Create();
        EXPECT_TRUE(app.IsActive());
        app.onFrame = [state](RecordingApp& a) {
            if (a.frames == 1) {
                a.Deactivate();
                a.Deactivate();  // already inactive: no hook
                // Handled between frames 1 and 2, while the app is inactive, so this is the
                // message that must call the activate hook, with either state.
                PostMessageA(a.GetHandle(), WM_ACTIVATE, state, 0);
            }
            if (a.frames == 2) PostMessageA(a.GetHandle(), WM_ACTIVATE, state, 0);  // active: nothing
            return a.frames < 3;
        };
        app.Run();
        EXPECT_EQ(count(app.calls, "deactivate"), 1);
        EXPECT_EQ(count(app.calls, "activate"), 1);
        EXPECT_TRUE(app.IsActive());
    }
}

TEST_F(WindowTest, FrameTimesAndFramesPerSecond) {
    // A counter of 600 counts per second that moves 10 counts (1/60 s) per
    // reading.
    int64_t now = 1000;
    platform::Clock clock;
    clock.frequency = [] { return int64_t{600}; };
    // Each reading advances the clock, so the figures depend on how often the loop reads it: one
    // reading per frame gives 10 / 600 = 1/60 s.
    clock.counter = [&now] { return now += 10; };
    platform::SetClock(clock);

    RecordingApp app;
    app.Create();
    // A value no frame time can have, so a frame that never ran would fail the check.
    float firstFrameTime = -1;
    app.onFrame = [&](RecordingApp& a) {
        if (a.frames == 1) firstFrameTime = a.GetFrameTime();
        return a.frames < 30;
    };
    app.Run();
    EXPECT_FLOAT_EQ(firstFrameTime, 1.0f / 60.0f);
    EXPECT_NEAR(app.GetFPS(), 60.0f, 0.01f);
}

TEST_F(WindowTest, DestroyMessagePostsQuitAndReturnsZero) {
    RecordingApp app;
    app.Create();
    // The procedure is called directly, without DestroyWindow, so the return value can be checked
    // and the window is still alive while the queue is searched for WM_QUIT.
    EXPECT_EQ(Window::WndProc(app.GetHandle(), WM_DESTROY, 0, 0), 0);
    MSG msg;
    bool sawQuit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) sawQuit |= msg.message == WM_QUIT;
    EXPECT_TRUE(sawQuit);
}

TEST_F(WindowTest, WindowHasTheCaptionLessClientArea) {
    RecordingApp app;
    // The title is used below to find the window, so it differs from the one the other tests
    // share.
    app.Window::Create("QuorvSize", "size test 800x620", 100, 100, 800, 620);
    int width = 0, height = 0;
    ASSERT_TRUE(XWindowSize("size test 800x620", width, height)) << "no X window of that title";
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600) << "the caption's 20 pixels are not client area";
    // The window's own figures are the outer size it was given.
    EXPECT_EQ(app.GetHeight(), 620);
    // The aspect follows the outer size too: 800 / 620 is about 1.29, where the client area would
    // give 1.33.
    EXPECT_FLOAT_EQ(app.GetAspect(), 800.0f / 620.0f);
}

TEST_F(WindowTest, SecondRegistrationOfAClassThrows) {
    // Stays in scope to the end of the test, so its class is still registered when the second app
    // asks for the same name.
    RecordingApp first;
    first.Create();
    RecordingApp second;
    try {
        second.Create();
        FAIL() << "no exception";
    } catch (Exception e) {
        EXPECT_STREQ(e.GetMessage(), "Failed to register class");
        EXPECT_EQ(e.GetSeverity(), 0);
    }
}

}  // namespace
