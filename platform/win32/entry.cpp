// entry.cpp - the program's main(): hands control to WinMain, as the
// platform's start-up does. Linked into the programs only, not the library,
// so test programs keep their own main().

#include "platform/win32/win32.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}
