// win32_local.h - private to platform/win32: the window and class records.

#pragma once

#include <SDL.h>

#include <string>

#include "platform/win32/platform.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32_sdl.h"

namespace platform::win32 {

struct WindowRecord {
    SDL_Window* sdl = nullptr;   // the SDL window; null once it has gone
    WNDPROC procedure = nullptr; // the class's window procedure
    bool destroyed = false;      // DestroyWindow has run (WM_DESTROY sent)
    int retainCount = 0;         // renderers that still draw into it
};

// The record of a live or retained window; null for a handle never made or
// already gone. Handles are never reused, so a stale one finds nothing.
WindowRecord* FindWindow(HWND window);

// Starts the SDL subsystems, refusing (with the reason on standard error) a
// video driver that shows no window unless SDL_VIDEODRIVER asked for it.
bool StartSdlVideo(Uint32 subsystems);

}  // namespace platform::win32
