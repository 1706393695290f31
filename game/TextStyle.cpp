// TextStyle.cpp - bitmap text in one of the display's styles.

#include "game/TextStyle.h"

#include "game/Resources.h"
#include "graphics/DrawBitmapText.h"

void DrawStyledText(Graphics2D* drawer, float x, float y, const String& text, const TextStyle& style) {
    DrawBitmapText(x, y, text, textureAscii2, style.glyphHeight, style.glyphWidth,
                   style.lineAdvance, style.characterAdvance, style.color, drawer);
}
