#pragma once
// The font generator's rasterizer on FreeType, for the build-time font tool: DejaVu faces by
// family name ("DejaVu Sans", "DejaVu Serif", "DejaVu Sans Condensed"; bold from weight 600),
// sized so that ascent plus descent fill the cell, anti-aliased, the game's single-byte text codes
// mapped to their characters. Only this file's implementation sees FreeType.
#include <memory>
#include <string>

#include "engine/render/glyph_rasterizer.h"

class FreeTypeRasterizer : public GlyphRasterizer {
public:
    static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";

    explicit FreeTypeRasterizer(std::string fontFolder = kDefaultFolder);
    ~FreeTypeRasterizer() override;

    bool SelectFace(const char* faceName, int32_t cellHeight, int32_t weight) override;
    GlyphFaceMetrics QueryMetrics() const override { return metrics_; }
    int32_t QueryAdvance(uint8_t code) override;
    bool RenderGlyph(uint8_t code, GlyphCoverage* out) override;

    // The Unicode character of a text code; 0 for codes that draw nothing (controls, unused).
    static uint32_t CharacterOf(uint8_t code);

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string folder_;
    GlyphFaceMetrics metrics_;
};
