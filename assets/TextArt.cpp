/*
 * Draws styled text by rendering it once into a mask, then compositing that mask and blurred
 * copies of it onto the picture in layers. RenderText sizes the mask and works out its place in
 * the picture, and the text functions pass that origin to each composite so the layers line up.
 * Glow and shadow go down first and the sharp text last, on top of them. Rectangles are drawn
 * straight into the pixels.
 */
#include "assets/TextArt.h"

#include <cmath>

namespace {

// Text is drawn into a mask just big enough for it and its glow, placed at
// (originX, originY) in the picture.
struct TextMask {
    Mask mask;
    int originX;
    int originY;
};

TextMask RenderText(const Font& font, int x, int baselineY, const std::string& text, bool centred, int spacing,
                    int margin) {
    const int width = font.Measure(text, spacing);
    const int left = centred ? x - width / 2 : x;
    const int height = font.CapHeight();
    // The mask keeps two cap heights above the baseline and one below, plus the margin. With a cap
    // height of 20 and a margin of 32 the baseline falls on mask row 72 of 124.
    const int originX = left - margin - height / 2, originY = baselineY - 2 * height - margin;
    TextMask t{Mask(width + 2 * margin + height, 3 * height + 2 * margin), originX, originY};
    font.Draw(t.mask, left - originX, baselineY - originY, text, spacing);
    return t;
}

}  // namespace

void DrawTitle(Image& image, const Font& font, int cx, int baselineY, const std::string& text,
               const TitleStyle& style) {
    TextMask t = RenderText(font, cx, baselineY, text, true, style.spacing, 4 * style.glowRadius);
    const Mask& mask = t.mask;
    Composite(image, Blurred(mask, style.glowRadius), style.glow, Layer::Add, t.originX, t.originY);
    Composite(image, Blurred(mask, style.glowRadius / 3 + 1), Scale(style.glow, 0.8f), Layer::Add, t.originX,
              t.originY);
    if (style.outline) {
        Mask thick = Blurred(mask, 2);
        // Tripling the blurred coverage turns its soft edge into a nearly solid rim: 0.2 becomes
        // 0.6, and a third or more becomes full.
        for (float& v : thick.v) v = Clamp01(v * 3.0f);
        Composite(image, thick, Rgba{0.0f, 0.0f, 0.05f, 0.85f}, Layer::Over, t.originX, t.originY);
    }
    const int cap = font.CapHeight();
    CompositeGradient(image, mask, style.top, style.bottom, baselineY - cap - t.originY, baselineY - t.originY,
                      Layer::Over, t.originX, t.originY);
}

void DrawLine(Image& image, const Font& font, int x, int baselineY, const std::string& text, const Rgba& color,
              bool centred, int spacing) {
    TextMask t = RenderText(font, x, baselineY, text, centred, spacing, 8);
    Composite(image, Blurred(t.mask, 2), Rgba{0, 0, 0, 0.8f}, Layer::Over, t.originX + 1, t.originY + 2);
    Composite(image, t.mask, color, Layer::Over, t.originX, t.originY);
}

void DrawGlowLine(Image& image, const Font& font, int x, int baselineY, const std::string& text, const Rgba& color,
                  bool centred, int glowRadius, float glowStrength, int spacing) {
    TextMask t = RenderText(font, x, baselineY, text, centred, spacing, 4 * glowRadius + 2);
    if (glowRadius > 0)
        Composite(image, Blurred(t.mask, glowRadius), Scale(color, glowStrength), Layer::Add, t.originX, t.originY);
    Composite(image, t.mask, color, Layer::Add, t.originX, t.originY);
}

void FillRect(Image& image, int x0, int y0, int x1, int y1, const Rgba& color) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image.Blend(x, y, color, 1.0f);
}

void AddFrame(Image& image, int x0, int y0, int x1, int y1, const Rgba& color, float strength) {
    for (int x = x0; x < x1; ++x) {
        image.Add(x, y0, color, strength);
        image.Add(x, y1 - 1, color, strength);
    }
    // The corners already belong to the rows above, so the columns leave them out; adding them
    // twice would make them brighter.
    for (int y = y0 + 1; y < y1 - 1; ++y) {
        image.Add(x0, y, color, strength);
        image.Add(x1 - 1, y, color, strength);
    }
}
