// TextArt.h - styled text for the pictures: glowing titles with a colour
// ramp, and plain lines with a soft shadow.

#pragma once

#include <string>

#include "assets/Font.h"
#include "assets/Image.h"

struct TitleStyle {
    Rgba top = MakeRgb(1.0f, 1.0f, 1.0f);
    Rgba bottom = MakeRgb(0.5f, 0.8f, 1.0f);
    Rgba glow = Rgba{0.2f, 0.5f, 1.0f, 0.9f};
    int glowRadius = 8;
    int spacing = 0;
    bool outline = true;
};

// Centred on cx with its baseline at baselineY.
void DrawTitle(Image& image, const Font& font, int cx, int baselineY, const std::string& text,
               const TitleStyle& style);
// Centred (when centred) or starting at x; a dark shadow keeps it readable
// over bright sky.
void DrawLine(Image& image, const Font& font, int x, int baselineY, const std::string& text, const Rgba& color,
              bool centred, int spacing = 0);
// Additive glowing text, for pictures drawn additively by the game.
void DrawGlowLine(Image& image, const Font& font, int x, int baselineY, const std::string& text, const Rgba& color,
                  bool centred, int glowRadius, float glowStrength, int spacing = 0);
// Fills an axis-aligned rectangle with colour over the picture.
void FillRect(Image& image, int x0, int y0, int x1, int y1, const Rgba& color);
// Adds a one-pixel rectangle outline.
void AddFrame(Image& image, int x0, int y0, int x1, int y1, const Rgba& color, float strength);
