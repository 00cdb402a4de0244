// FreeTypeRasterizer: faces from the DejaVu folder, their metrics and anti-aliased glyphs.
#include "tools/fontgen/freetype_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>

struct FreeTypeRasterizer::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

// Codes 0x80-0x9F of the game's single-byte texts; 0 marks the unused ones.
constexpr uint32_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The file name is the family name without its spaces: "DejaVu Sans" at weight 700 gives
// DejaVuSans-Bold.ttf, at 400 DejaVuSans.ttf.
std::string FileOf(const std::string& faceName, int32_t weight) {
    std::string file;
    for (char c : faceName)
        if (c != ' ')
            file += c;
    if (weight >= 600)
        file += "-Bold";
    return file + ".ttf";
}

} // namespace

FreeTypeRasterizer::FreeTypeRasterizer(std::string fontFolder)
    : state_(std::make_unique<State>()), folder_(std::move(fontFolder)) {
    if (FT_Init_FreeType(&state_->library) != 0)
        state_->library = nullptr;
}

FreeTypeRasterizer::~FreeTypeRasterizer() {
    // The face goes before the library, because FT_Done_FreeType also frees the faces that still
    // belong to it, and a face released afterwards would be freed twice.
    if (state_->face)
        FT_Done_Face(state_->face);
    if (state_->library)
        FT_Done_FreeType(state_->library);
}

uint32_t FreeTypeRasterizer::CharacterOf(uint8_t code) {
    if (code < 0x20 || code == 0x7F)
        return 0;
    // 0x80 gives U+20AC and the unused 0x81 gives 0. From 0xA0 up a Latin-1 code equals its
    // Unicode number, so it passes through unchanged as the ASCII codes do.
    if (code >= 0x80 && code < 0xA0)
        return kHighControls[code - 0x80];
    return code;
}

bool FreeTypeRasterizer::SelectFace(const char* faceName, int32_t cellHeight, int32_t weight) {
    // Cleared first, so that a call that returns false leaves zero metrics rather than those of
    // the face before.
    metrics_ = {};
    if (!state_->library || !faceName || cellHeight <= 0)
        return false;
    if (state_->face) {
        FT_Done_Face(state_->face);
        state_->face = nullptr;
    }
    const std::string path = folder_ + "/" + FileOf(faceName, weight);
    if (FT_New_Face(state_->library, path.c_str(), 0, &state_->face) != 0) {
        state_->face = nullptr;
        std::fprintf(stderr, "fontgen: cannot open the face %s\n", path.c_str());
        return false;
    }
    FT_Face face = state_->face;
    // The em that makes ascent plus descent one cell, as a cell height asks of a face.
    const double extent = static_cast<double>(face->ascender - face->descender);
    // FreeType takes sizes in 1/64 of a point, and at 72 dpi a point is a pixel. With 1000 units
    // per em, ascender 900 and descender -300, a cell of 24 gives em = 24 * 64 * 1000 / 1200 =
    // 1280, which is 20 pixels.
    const auto em = static_cast<FT_F26Dot6>(std::lround(cellHeight * 64.0 * face->units_per_EM / extent));
    if (FT_Set_Char_Size(face, 0, em, 72, 72) != 0)
        return false;
    metrics_.height = cellHeight;
    metrics_.ascent = static_cast<int32_t>(std::lround(face->ascender * (em / 64.0) / face->units_per_EM));
    // The descent is what the rounded ascent leaves, so the two add up to the cell exactly: 18 and
    // 6 for the cell of 24.
    metrics_.descent = cellHeight - metrics_.ascent;
    return true;
}

int32_t FreeTypeRasterizer::QueryAdvance(uint8_t code) {
    const uint32_t character = CharacterOf(code);
    if (!state_->face || !character)
        return 0;
    if (FT_Load_Char(state_->face, character, FT_LOAD_DEFAULT) != 0)
        return 0;
    // The advance is in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel, so 480
    // (7.5 pixels) gives 8.
    return static_cast<int32_t>((state_->face->glyph->advance.x + 32) >> 6);
}

bool FreeTypeRasterizer::RenderGlyph(uint8_t code, GlyphCoverage* out) {
    *out = {};
    const uint32_t character = CharacterOf(code);
    if (!state_->face)
        return false;
    if (!character)
        return true;
    if (FT_Load_Char(state_->face, character, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = state_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    out->left = slot->bitmap_left;
    // bitmap_top counts up from the baseline, while top counts down from the cell's upper edge:
    // with ascent 18 and bitmap_top 14 the glyph starts at row 4.
    out->top = metrics_.ascent - slot->bitmap_top;
    out->width = static_cast<int32_t>(bitmap.width);
    out->height = static_cast<int32_t>(bitmap.rows);
    out->coverage.resize(static_cast<size_t>(out->width) * out->height);
    // Rows in FreeType's buffer lie pitch bytes apart, which can be more than the width; the copy
    // is packed. It is needed because the next FT_Load_Char reuses the slot.
    for (int32_t row = 0; row < out->height; ++row)
        for (int32_t column = 0; column < out->width; ++column)
            out->coverage[static_cast<size_t>(row) * out->width + column] = bitmap.buffer[row * bitmap.pitch + column];
    return true;
}
