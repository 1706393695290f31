// DrawBitmapText.h - a line-broken text from a texture holding a 16 x 16
// grid of glyphs in character-code order.

#pragma once

#include "foundation/String.h"
#include "graphics/ColorARGB.h"

class Graphics2D;

constexpr int kGlyphGridSide = 16;

// Draws the text with its top-left corner at (x, y), one additive quad per
// character; "\n" starts the next line. A code above 127 counts as a
// negative index and draws the top-left glyph. The caller brackets it with
// Graphics2D::Begin and End.
void DrawBitmapText(float x, float y, const String& text, int fontTexture, int glyphHeight,
                    int glyphWidth, int lineAdvance, int characterAdvance, ColorARGB color,
                    Graphics2D* graphics);
