/*
 * Turns text into coverage masks through FreeType. Measure, Draw and the glyph methods each load a
 * character into the face's single glyph slot and read it before the next load replaces it.
 * Measure and Draw must advance the pen alike, or centred text would drift.
 */
#include "assets/Font.h"

#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

// Each Font owns its own library and face, so fonts used on different threads share no FreeType
// state.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Font::Font(const std::string& path, float pixelHeight, float xScale) : impl(new Impl) {
    if (FT_Init_FreeType(&impl->library) != 0) {
        delete impl;
        throw std::runtime_error("FreeType could not start");
    }
    // The destructor does not run when a constructor throws, so each failure path frees what was
    // made before it.
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        FT_Done_FreeType(impl->library);
        delete impl;
        throw std::runtime_error("cannot open font " + path);
    }
    // FreeType takes sizes in 1/64 units, and at 72 dpi a point is a pixel: a height of 9 becomes
    // 576. Only the width is scaled by xScale.
    FT_Set_Char_Size(impl->face, static_cast<FT_F26Dot6>(pixelHeight * xScale * 64.0f),
                     static_cast<FT_F26Dot6>(pixelHeight * 64.0f), 72, 72);
}

Font::~Font() {
    FT_Done_Face(impl->face);
    FT_Done_FreeType(impl->library);
    delete impl;
}

int Font::Measure(const std::string& text, int spacing) const {
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from becoming negative codes. A character that fails to
        // load adds no width.
        if (FT_Load_Char(impl->face, static_cast<unsigned char>(text[i]), FT_LOAD_DEFAULT) != 0) continue;
        pen += static_cast<int>(impl->face->glyph->advance.x >> 6);
        if (i + 1 < text.size()) pen += spacing;
    }
    return pen;
}

namespace {

// pitch, not width, is the step between rows, since rows may be padded.
void Blit(Mask& mask, const FT_Bitmap& bitmap, int left, int top) {
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col)
            mask.Max(left + static_cast<int>(col), top + static_cast<int>(row),
                     bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
}

}  // namespace

void Font::Draw(Mask& mask, int x, int baselineY, const std::string& text, int spacing) const {
    int pen = x;
    for (char ch : text) {
        if (FT_Load_Char(impl->face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = impl->face->glyph;
        Blit(mask, g->bitmap, pen + g->bitmap_left, baselineY - g->bitmap_top);
        pen += static_cast<int>(g->advance.x >> 6) + spacing;
    }
}

void Font::DrawCentred(Mask& mask, int cx, int baselineY, const std::string& text, int spacing) const {
    Draw(mask, cx - Measure(text, spacing) / 2, baselineY, text, spacing);
}

int Font::InkWidth(unsigned char code) const {
    if (FT_Load_Char(impl->face, code, FT_LOAD_RENDER) != 0) return 0;
    return static_cast<int>(impl->face->glyph->bitmap.width);
}

void Font::DrawGlyph(Mask& mask, int inkLeft, int baselineY, unsigned char code) const {
    if (FT_Load_Char(impl->face, code, FT_LOAD_RENDER) != 0) return;
    FT_GlyphSlot g = impl->face->glyph;
    // bitmap_left is left out, so the ink itself starts at inkLeft.
    Blit(mask, g->bitmap, inkLeft, baselineY - g->bitmap_top);
}

// Measures the top of an H above the baseline, unhinted fractions dropped by the shift.
int Font::CapHeight() const {
    if (FT_Load_Char(impl->face, 'H', FT_LOAD_DEFAULT) != 0) return 0;
    return static_cast<int>(impl->face->glyph->metrics.horiBearingY >> 6);
}
