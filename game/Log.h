// Log.h - the game's log: debug.txt in the working folder always holds
// everything logged since the program started.

#pragma once

// Appends the text exactly as passed (callers end their lines with "\n") and
// rewrites the whole file. Start-up, level loads and failures only: never
// per frame.
void Log(const char* text);

class Exception;

// Logs a caught failure: its message and a line end.
void LogFailure(const Exception& failure);
