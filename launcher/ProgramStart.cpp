// ProgramStart.cpp - posix_spawn with an argument vector.

#include "launcher/ProgramStart.h"

#include <spawn.h>

#include <cstring>

#include "launcher/LauncherError.h"

extern char** environ;

pid_t StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) throw LauncherError("Couldn't start a program: no program was given");
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    pid_t pid = 0;
    // glibc's posix_spawn reports a failed exec (missing file, not
    // executable) as its result, so a program that never ran is an error.
    int error = posix_spawn(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
    if (error != 0) throw LauncherError("Couldn't start " + argv[0] + ": " + std::strerror(error));
    return pid;
}

// The folder is already a file-system path (a backslash in it is part of a
// name), so only the file name is joined on.
std::vector<std::string> GameCommand(const std::string& ownFolder) {
    return {ownFolder + "/quorvane"};
}

std::string ReadMePath(const std::string& ownFolder) {
    return ownFolder + "/readMe.html";
}
