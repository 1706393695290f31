// DrawBitmapText.cpp - text as a run of glyph quads.

#include "graphics/DrawBitmapText.h"

#include "graphics/Graphics2D.h"
#include "graphics/ScreenHelpers.h"

namespace {

// Walks the text once with a line and a column counter, turns each character into a screen
// rectangle and a glyph cell, and passes both to Graphics2D::DrawQuad as one additive quad.
constexpr int kAdditive = 1;  // blend one/one

}  // namespace

void DrawBitmapText(float x, float y, const String& text, int fontTexture, int glyphHeight,
                    int glyphWidth, int lineAdvance, int characterAdvance, ColorARGB color,
                    Graphics2D* graphics) {
    if (!graphics) return;
    int line = 0;
    int column = 0;
    for (uint32_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // A line break draws nothing and takes up no column.
            line += 1;
            column = 0;
            continue;
        }
        Rect2D screen;
        screen.top = static_cast<float>(line * lineAdvance) + y;
        screen.bottom = screen.top + static_cast<float>(glyphHeight);
        screen.left = static_cast<float>(column * characterAdvance) + x;
        screen.right = screen.left + static_cast<float>(glyphWidth);
        Rect2D cell;
        // The code as a signed byte whatever the platform's char is.
        CellUV(kGlyphGridSide, kGlyphGridSide, static_cast<signed char>(c), &cell);
        graphics->DrawQuad(screen, color, cell, kAdditive, fontTexture, 0.0f);
        column += 1;
    }
}
