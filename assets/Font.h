// Font.h - text from a TrueType font (DejaVu, which Debian ships) rendered
// with FreeType into coverage masks.

#pragma once

#include <string>

#include "assets/Mask.h"

class Font {
public:
    // pixelHeight is the em size in pixels; xScale < 1 narrows the glyphs
    // (the HUD font must fit a 6-pixel advance in a 16-pixel cell).
    // Throws std::runtime_error when the font file cannot be opened.
    Font(const std::string& path, float pixelHeight, float xScale = 1.0f);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixels from the pen's start to its end, with `spacing` extra pixels
    // between characters.
    int Measure(const std::string& text, int spacing = 0) const;
    // Draws the text with its baseline at y and its pen starting at x.
    void Draw(Mask& mask, int x, int baselineY, const std::string& text, int spacing = 0) const;
    // Draws the text centred on cx.
    void DrawCentred(Mask& mask, int cx, int baselineY, const std::string& text, int spacing = 0) const;
    // Width of one glyph's ink in pixels (0 for a blank character).
    int InkWidth(unsigned char code) const;
    // One glyph with its ink's left edge at inkLeft and its baseline at y.
    void DrawGlyph(Mask& mask, int inkLeft, int baselineY, unsigned char code) const;
    // Height of capital letters above the baseline, in pixels.
    int CapHeight() const;

private:
    struct Impl;
    Impl* impl;
};
