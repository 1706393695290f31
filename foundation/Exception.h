// Exception.h - the one thrown error, and Alert, the message box for problems
// that do not stop the program.
//
// An Exception keeps the pointers it is given and copies none of the texts:
// fixed texts are constants of the program, and a composed message lives in a
// String that the thrower makes on the heap and hands over, shared by every
// copy of the Exception and freed with the last one, so it outlives every
// handler and no failure leaves it behind.

#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32/win32.h"

class String;

class Exception {
public:
    // severity: 0 fatal, 1 recoverable. where names the throwing operation,
    // such as "Window::Create"; the source path names its module.
    Exception(int severity, const char* where, const char* message, const char* sourcePath)
        : severity(severity), message(message), sourcePath(sourcePath), where(where) {}
    // Takes the composed message, made with new.
    Exception(int severity, const char* where, String* composed, const char* sourcePath);
    ~Exception() {}

    const char* GetMessage() const { return message; }
    int GetSeverity() const { return severity; }
    const char* GetSourcePath() const { return sourcePath; }
    const char* GetWhere() const { return where; }

private:
    int severity;
    const char* message;
    const char* sourcePath;
    const char* where;
    std::shared_ptr<const String> composed;  // owns message when composed
};

// Shows the text in a message box captioned "Alert!" with one OK button and
// returns once it is closed.
void Alert(const char* text);

// One known result code of a thrower and its symbolic name, for the
// " (NAME)" suffix of a failure message.
struct HresultName {
    HRESULT code;
    const char* name;
};

// Appends " (NAME)" for the first entry of the list whose code is hr; a code
// that is not in the list adds nothing.
void AppendHresultSuffix(String& message, HRESULT hr, const HresultName* names, int count);
