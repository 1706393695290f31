// video_driver.cpp - SDL's video subsystem only where windows can be seen.
//
// Without a display SDL falls back to a driver that draws into memory: a
// player would get no window and a game that plays on unseen until killed.
// Such a driver is used only when SDL_VIDEODRIVER names it (tests do).

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/win32_local.h"

namespace {

bool showsNoWindow(const char* driver) {
    for (const char* hidden : {"offscreen", "dummy", "evdev"})
        if (driver && std::strcmp(driver, hidden) == 0) return true;
    return false;
}

}  // namespace

namespace platform::win32 {

bool StartSdlVideo(Uint32 subsystems) {
    // Refused once, refused for the run: the reason is said once.
    static bool refused = false;
    if (refused) return false;
    if (SDL_InitSubSystem(subsystems) != 0) {
        std::fprintf(stderr, "No display: %s\n", SDL_GetError());
        refused = true;
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (showsNoWindow(driver) && !(asked && *asked)) {
        std::fprintf(stderr,
                     "No display: SDL's video driver \"%s\" shows no window (SDL_VIDEODRIVER=%s "
                     "asks for it)\n",
                     driver, driver);
        SDL_QuitSubSystem(subsystems);
        refused = true;
        return false;
    }
    return true;
}

}  // namespace platform::win32
