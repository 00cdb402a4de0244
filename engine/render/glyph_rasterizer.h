#pragma once
// What the font generator asks of a type rasterizer: a face chosen by name, cell height and
// weight, its metrics, each character's advance and its anti-aliased coverage. Codes are the
// game's own single-byte text codes; an implementation maps them to its characters. The
// generator stays free of any font library: the tools hand it an implementation.
#include <cstdint>
#include <vector>

struct GlyphCoverage {
    int32_t left = 0;              // first column, from the pen position
    int32_t top = 0;               // first row, from the top of the cell
    int32_t width = 0;             // columns
    int32_t height = 0;            // rows
    std::vector<uint8_t> coverage; // width x height, 0 (none) to 255 (full), top row first
};

struct GlyphFaceMetrics {
    int32_t height = 0;  // the cell: ascent + descent
    int32_t ascent = 0;  // baseline row from the top of the cell
    int32_t descent = 0; // rows below the baseline
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    // False when no such face can be had.
    virtual bool SelectFace(const char* faceName, int32_t cellHeight, int32_t weight) = 0;
    virtual GlyphFaceMetrics QueryMetrics() const = 0;
    virtual int32_t QueryAdvance(uint8_t code) = 0;
    // False for a character the face cannot draw (an empty coverage is not an error).
    virtual bool RenderGlyph(uint8_t code, GlyphCoverage* out) = 0;
};
