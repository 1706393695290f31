// host.h - what the layer knows of the host without a window or SDL: the
// spelling of paths and the headless switch. The launcher shares these with
// the game; the rest of the layer's helpers are in platform.h.

#pragma once

#include <string>

namespace platform {

// The system spells paths with backslashes ("data\config.xml"). Every place
// where a path reaches the file system passes it through here; stored names,
// comparisons and messages keep the original text.
std::string FileSystemPath(const char* path);

// True in a run without a player: the QUORVANE_HEADLESS environment switch
// is set (to anything but "0"), or there is no display at all. Message boxes
// then print to standard error and return at once.
bool IsHeadless();

}  // namespace platform
