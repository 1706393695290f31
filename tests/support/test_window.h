// test_window.h - a plain captioned window for tests and benchmarks to put a
// device on: its procedure is DefWindowProcA.

#pragma once

#include "platform/win32/win32.h"

// Whether there is an X display to make windows on.
bool HaveDisplay();

// Without an X display, asks SDL for its offscreen video driver (real
// OpenGL, drawn where no one sees it), which the platform uses only when
// asked for. A display, or a driver already named, is left alone.
void UseOffscreenVideoWithoutDisplay();

// A window whose client area is clientWidth x clientHeight (the caption
// takes 20 pixels more), at (x, y); hidden when visible is false. Null when
// no window can be made (no display).
HWND MakeTestWindow(const char* title, int clientWidth, int clientHeight, bool visible = true,
                    int x = 0, int y = 0);
