// Config.h - data\config.xml: the display settings and the campaign file.

#pragma once

// Reads screenWidth, screenHeight, fullScreen and campaignFileName; a file
// that gives no document leaves them as they are.
void ReadConfig();
