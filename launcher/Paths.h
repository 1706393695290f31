// Paths.h - where the launcher's files are: path spelling and its own folder.

#pragma once

#include <string>

#include "platform/win32/host.h"

// The launcher spells paths with backslashes ("data\config.xml"); the file
// system wants slashes. Messages keep the original spelling. The rule is the
// platform layer's, which the game's files go through too.
inline std::string FileSystemPath(const std::string& path) {
    return platform::FileSystemPath(path.c_str());
}

// The folder that holds the running launcher binary, without a trailing
// separator. Throws LauncherError when the system cannot tell.
std::string OwnFolder();
