// Log.cpp

#include "game/Log.h"

#include "foundation/Exception.h"
#include "foundation/TextFile.h"
#include "game/GameGlobals.h"

// Collects all text in logText and writes debug.txt from it whole, so nothing is ever appended on
// disk.
void Log(const char* text) {
    logText += text;
    WriteTextFile("debug.txt", logText.CStr());
}

void LogFailure(const Exception& failure) {
    Log(failure.GetMessage());
    Log("\n");
}
