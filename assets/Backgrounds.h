// Backgrounds.h - one space picture per level, drawn behind the play field
// as a square as wide as the window.

#pragma once

#include "assets/Output.h"

constexpr int kScreenPictureSize = 1024;

// The background of one level (index into Levels()).
void MakeLevelBackground(Output& out, int index);
