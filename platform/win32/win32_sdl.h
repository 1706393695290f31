// win32_sdl.h - the seam between the window layer and the other platform
// folders (d3d8 renders into a window, dinput8 reads its focus). Included only
// by .cpp files under platform/.

#pragma once

#include <SDL.h>

#include "platform/win32/win32.h"

namespace platform::win32 {

// Makes sure SDL's video, timer and event subsystems are up.
bool EnsureSdlVideo();

// The SDL window behind a live (or destroyed but still retained) window;
// null for anything else.
SDL_Window* SdlWindowOf(HWND window);

// The window that has the keyboard focus, or null.
HWND FocusWindow();

// A renderer keeps the SDL window (and so its GL surface) alive past
// DestroyWindow: a window closed by its close button is destroyed before the
// game releases its device. The SDL window goes when the window is destroyed
// and no one retains it any more.
void RetainWindow(HWND window);
void ReleaseWindow(HWND window);

}  // namespace platform::win32
