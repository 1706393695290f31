// Screens.h - the full-screen pictures: the start screen, the death screen
// and the campaign's picture screens. The game draws them as a square as
// wide as the window, so only the top three quarters show at 4:3: every
// text sits above row 740 of 1024.

#pragma once

#include "assets/Output.h"

void MakeStartScreen(Output& out);
void MakeDeathScreen(Output& out);
// One picture of the campaign's picture screens (index into PictureScreens()).
void MakePictureScreen(Output& out, int index);
