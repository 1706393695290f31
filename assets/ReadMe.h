// ReadMe.h - readMe.html, opened by the launcher's "Read Me !" button, and
// the launcher's 160 x 200 picture.

#pragma once

#include "assets/Output.h"

void WriteReadMe(Output& out);
void MakeLauncherPicture(Output& out);
