#pragma once
// The TGA codec: 32-bit true-colour pictures, uncompressed or run-length encoded, converted
// straight onto 16- and 32-bit canvases (8-bit canvases take the alpha channel, on request) at
// the painter's position, rows stored bottom first unless the header's origin bit is set.
#include "engine/graphics/bitmap_codec.h"

class TGACodec : public BitmapCodec {
public:
    static constexpr uint32_t kHeaderSize = 18;
    static constexpr uint8_t kDescriptorTopOrigin = 0x20; // descriptor byte (17): top row stored first
    // Conversion options of the painter.
    static constexpr uint32_t kOptionHigh16 = 0x10;  // the 16-bit pixel is the top half of the 32-bit one
    static constexpr uint32_t kOptionShift3 = 0x20;  // channels shifted right by 3 first
    static constexpr uint32_t kOptionAlpha8 = 0x800; // 8-bit canvases take the alpha byte

    explicit TGACodec(BitmapPainter* painter) : BitmapCodec(painter, kBitmapTypeTGA) {}

    ERRORSTATUS SetData(const uint8_t* data, uint32_t size) override;
    // (canvas, unused, skip): skip = 1 draws nothing.
    ERRORSTATUS Draw(Canvas* canvas, int32_t unused, int32_t skip) override;
    ERRORSTATUS QueryInfo(BitmapInfo* info) override;
    ERRORSTATUS ReadPalette() override { return ERRORSTATUS_FAILED; }

    uint32_t QueryDataOffset() const { return dataOffset_; }
    int QueryRle() const { return rle_; }

    // The name of an image type as messages give it, or null for an unknown type.
    static const char* TypeName(uint8_t type);

private:
    void DrawPixels(Canvas* canvas);

    int rle_ = 0;
    uint32_t dataOffset_ = 0;
};
