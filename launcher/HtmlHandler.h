// HtmlHandler.h - opening a page in the user's web browser: the program the
// desktop has registered for HTML (freedesktop MIME associations, through
// GIO), started with the page as one argument.

#pragma once

#include <string>

// Opens the file at path in the program registered for HTML pages. Returns
// false, starting nothing, when no program is registered or the file does
// not exist. Throws LauncherError when the program cannot be started.
bool OpenInBrowser(const std::string& path);
