// Hud.h - the heads-up display pictures, drawn by the game with source
// alpha onto the screen: the weapon panel (interface.png), the status panel
// (stats.png), the bar gradient (gradient.png) and the two glyph atlases.

#pragma once

#include "assets/Output.h"

// 256 x 256; only rows 0-71 are on screen. Weapon boxes of 48 x 48 at
// x 8, 72, 136 and 200, rows 13-61; power pips at rows 54-58; ammunition
// numbers are drawn by the game over rows 26-42 of boxes 1-3.
void MakeInterface(Output& out);
// 128 x 128: energy bar rows 20-35 and hull bar rows 52-67 from x 20, the
// score at row 80 and the lives at row 110 (drawn by the game from x 17).
void MakeStats(Output& out);
void MakeGradient(Output& out);
// 16 x 16 glyphs in character-code order, white on black: ascii.png with
// 16-pixel cells, ascii2.png with 32-pixel cells. Each glyph's ink stays in
// the left 6/16 of its cell, the game's character advance.
void MakeGlyphAtlases(Output& out);
