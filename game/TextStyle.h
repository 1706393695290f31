// TextStyle.h - the bitmap-text styles of the heads-up display.

#pragma once

#include "foundation/String.h"
#include "graphics/ColorARGB.h"

class Graphics2D;

// Glyph size, line and character advance and colour, all drawn with the
// font texture textureAscii2.
struct TextStyle {
    int glyphHeight;
    int glyphWidth;
    int lineAdvance;
    int characterAdvance;
    ColorARGB color;
};

constexpr TextStyle kSmallText{16, 16, 18, 6, {1.0f, 1.0f, 1.0f, 1.0f}};
constexpr TextStyle kLargeText{32, 32, 36, 12, {1.0f, 1.0f, 1.0f, 1.0f}};
constexpr TextStyle kStatsText{16, 16, 18, 7, {1.0f, 1.0f, 0.0f, 0.0f}};  // opaque red

// The text with its top-left corner at (x, y), inside the caller's
// Graphics2D::Begin and End.
void DrawStyledText(Graphics2D* drawer, float x, float y, const String& text, const TextStyle& style);
