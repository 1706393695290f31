// ProgramStart.h - starting the game and the browser.

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts argv[0] with exactly these arguments, never through a shell, so
// blanks and shell characters in a path mean nothing. Returns at once with
// the new process's id; the program runs on by itself. Throws LauncherError
// when the program cannot be started.
pid_t StartProgram(const std::vector<std::string>& argv);

// The game program in the launcher's folder; the working folder stays the
// launcher's, where the game finds data\config.xml.
std::vector<std::string> GameCommand(const std::string& ownFolder);

// The read-me page in the launcher's folder, in file-system spelling.
std::string ReadMePath(const std::string& ownFolder);
