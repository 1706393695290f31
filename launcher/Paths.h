// Paths.h - where the launcher's files are: path spelling and its own folder.

#pragma once

#include <string>

// The launcher spells paths with backslashes ("data\config.xml"); the file
// system wants slashes. Messages keep the original spelling.
std::string FileSystemPath(const std::string& path);

// The folder that holds the running launcher binary, without a trailing
// separator. Throws LauncherError when the system cannot tell.
std::string OwnFolder();
