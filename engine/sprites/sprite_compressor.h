#pragma once
// The sprite compressor: a rectangle of a source picture run-coded into a sprite record of type 8
// or 9 (16-bit source) or 10 (8-bit source). It trims empty borders, finds highlight pixels by a
// key colour or a key picture, makes alpha runs of translucent mask values and depth tags of a
// second picture's values, and counts what it wrote. SpriteManager::CompressSprite16 stores the
// result in a book; the encoder itself only reads views, so tools and tests can drive it alike.
#include <cstdint>
#include <vector>

#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/pixel_view.h"
#include "engine/sprites/sprite_metrics.h"

namespace sprite_compressor {

// Compressor flags.
inline constexpr uint32_t kFlagType8 = 0x1;
inline constexpr uint32_t kFlagType9 = 0x2;
inline constexpr uint32_t kFlagType10 = 0x4;
inline constexpr uint32_t kFlagNoHighlight = 0x8;
inline constexpr uint32_t kFlagMaskImage = 0x10;
inline constexpr uint32_t kFlagMaskTable = 0x20;
inline constexpr uint32_t kFlagHotSpotOut = 0x40;
inline constexpr uint32_t kFlagByteTags = 0x80;
inline constexpr uint32_t kFlagNoTrim = 0x100;
inline constexpr uint32_t kFlagAlphaRuns = 0x200;

// Codes of the compressor, besides the book's 1279 and 1280.
inline constexpr uint16_t kErrorBufferFull = 1283;
inline constexpr uint16_t kErrorSubRowOverflow = 1284;
inline constexpr uint16_t kErrorBlankSprite = 1286;
inline constexpr uint16_t kErrorBufferFailure = 1287;
inline constexpr uint16_t kErrorBadSource = 1288;

struct Source {
    PixelView pixels;                // 16-bit (display layout) for types 8 and 9, 8-bit for type 10
    const PixelView* tags = nullptr; // 16-bit signed depths, types 9 and 10 only
    const PixelView* keys = nullptr; // 8-bit: nonzero marks a highlight pixel
    const uint8_t* mask = nullptr;   // an image (mask pitch bytes a row) or a 256-entry table
    uint32_t maskPitch = 0;
    const uint8_t* maskTable = nullptr;   // 256 bytes, with kFlagMaskTable
    uint32_t key = 0;                     // 0xBBGGRR (16-bit sources) or a palette index
    const uint16_t* colorTable = nullptr; // 256 file-layout colours of the 8-bit source's palette
    PixelFormat16 format = PixelFormat16::Rgb565();
};

struct Request {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int16_t hotX = 0, hotY = 0;
    uint32_t flags = 0;
    uint32_t bufferLimit = 0; // largest record; 0 = no limit
};

struct Output {
    std::vector<uint8_t> sprite; // the record, its 16-bit pixels in the file layout
    uint16_t type = 0;
    bool depthTags = false;   // the book needs flag 0x10 (and 0x20 with byte tags)
    bool alphaRuns = false;   // the book needs flag 0x40
    bool manySubRows = false; // a row needed more than 100 sub-rows
    SpriteMetrics metrics;
    const char* message = ""; // the log line of a failure
};

// The mask value of source pixel (x, y): 255 without a mask.
uint8_t QueryMaskValue(const Source& source, uint32_t flags, int32_t x, int32_t y);
bool IsHighlightPixel(const Source& source, uint32_t flags, int32_t x, int32_t y);

// Encodes the request; 0 or one of the codes above (kErrorBadSource: the source cannot be coded
// as asked — wrong depth, a rectangle outside it, a row too long for its size field).
uint16_t Compress(const Source& source, const Request& request, Output* output);

} // namespace sprite_compressor
