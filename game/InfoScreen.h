// InfoScreen.h - full-screen pictures: start, death and campaign screens.

#pragma once

#include <cstdint>

extern int32_t infoScreenTexture;  // Device3D texture slot of the picture
extern float infoScreenDuration;   // ms

// Draws one frame of the picture file under textures\; false in the frame
// in which the screen has ended.
bool ShowInfoScreen(const char* file, float duration, float fade);
// The same with the frame time given (seconds, not limited).
bool ShowInfoScreenFrame(const char* file, float duration, float fade, float frameTime);
