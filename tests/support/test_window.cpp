// test_window.cpp - one window class for every test window.

#include "tests/support/test_window.h"

#include <cstdlib>

namespace {

// Registers one shared window class on first use and creates captioned popup windows from it. A
// separate helper picks an offscreen video driver where no display is set.
constexpr const char* kClassName = "QuorvaneTestWindow";
constexpr int kCaptionHeight = 20;

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

bool registerClassOnce() {
    // Runs once per process; a failed registration is remembered too and not tried again.
    static const bool registered = [] {
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.style = CS_HREDRAW | CS_VREDRAW;
        cls.lpfnWndProc = testWindowProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = kClassName;
        return RegisterClassExA(&cls) != 0;
    }();
    return registered;
}

}  // namespace

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void UseOffscreenVideoWithoutDisplay() {
    // The final 0 keeps a driver the user has already chosen.
    if (!HaveDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

HWND MakeTestWindow(const char* title, int clientWidth, int clientHeight, bool visible, int x, int y) {
    if (!registerClassOnce()) return nullptr;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | (visible ? WS_VISIBLE : 0);
    // The caption is added to the height: 480 client rows ask for 500.
    return CreateWindowExA(0, kClassName, title, style, x, y, clientWidth, clientHeight + kCaptionHeight,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}
