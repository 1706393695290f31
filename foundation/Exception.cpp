// Exception.cpp - Alert and the shared failure-message suffix.

#include "foundation/Exception.h"

#include "foundation/String.h"

// Builds errors and their message suffixes. The message pointer is read from the composed
// parameter and points into that String's buffer, which the shared pointer then keeps alive.
Exception::Exception(int severity, const char* where, String* composed, const char* sourcePath)
    : severity(severity),
      message(composed ? composed->CStr() : ""),
      sourcePath(sourcePath),
      where(where),
      composed(composed) {}

void Alert(const char* text) { MessageBoxA(nullptr, text, "Alert!", MB_OK); }

// Stops at the first match, so a duplicate code later in the list has no effect.
void AppendHresultSuffix(String& message, HRESULT hr, const HresultName* names, int count) {
    for (int i = 0; i < count; ++i) {
        if (names[i].code != hr) continue;
        message += " (";
        message += names[i].name;
        message += ")";
        return;
    }
}
