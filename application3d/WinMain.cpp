// WinMain.cpp - the program's entry hands control straight to the
// application's Main, whose result is the exit status.

#include "application3d/application3d.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return Main();
}
