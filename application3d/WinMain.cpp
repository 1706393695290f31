// WinMain.cpp - the program's entry hands control straight to the
// application's Main.

#include "application3d/application3d.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    Main();
    return 0;
}
