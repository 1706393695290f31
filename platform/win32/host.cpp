// host.cpp - path spelling and the headless switch.

#include "platform/win32/host.h"

#include <cstdlib>
#include <cstring>

namespace platform {

std::string FileSystemPath(const char* path) {
    std::string result = path ? path : "";
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

bool IsHeadless() {
    const char* sw = std::getenv("QUORVANE_HEADLESS");
    // An empty value or "0" does not force a headless run, it falls through to the display test:
    // QUORVANE_HEADLESS=0 with neither DISPLAY nor WAYLAND_DISPLAY set still gives true.
    if (sw && *sw && std::strcmp(sw, "0") != 0) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(display && *display) && !(wayland && *wayland);
}

}  // namespace platform
