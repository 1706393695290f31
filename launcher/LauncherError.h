// LauncherError.h - the one error the launcher's steps throw. The message is
// what the error dialog shows before the launcher ends.

#pragma once

#include <stdexcept>
#include <string>

class LauncherError : public std::runtime_error {
public:
    explicit LauncherError(const std::string& message) : std::runtime_error(message) {}
};
