#pragma once
// The PCX codec: 8-bit pictures (with the 256-colour palette at the end) and 1-bit pictures,
// run-length rows decoded straight onto 8-, 16- and 32-bit canvases at the painter's position,
// clipped to the canvas.
#include "engine/graphics/bitmap_codec.h"

class PCXCodec : public BitmapCodec {
public:
    static constexpr uint32_t kHeaderSize = 128;
    static constexpr uint32_t kPaletteSize = 768;
    static constexpr uint8_t kManufacturer = 10;
    static constexpr uint8_t kMaxVersion = 5;
    static constexpr uint8_t kPaletteMarker = 12;

    explicit PCXCodec(BitmapPainter* painter) : BitmapCodec(painter, kBitmapTypePCX) {}

    ERRORSTATUS SetData(const uint8_t* data, uint32_t size) override;
    // (canvas, copyPalette, clip)
    ERRORSTATUS Draw(Canvas* canvas, int32_t copyPalette, int32_t clip) override;
    ERRORSTATUS QueryInfo(BitmapInfo* info) override;
    ERRORSTATUS ReadPalette() override;

    uint16_t QueryBytesPerLine() const { return bytesPerLine_; }

private:
    // The painter's error code for a header, 0 when it is one this codec draws.
    uint16_t CheckHeader(const uint8_t* data, uint32_t size) const;
    bool HasPalette() const;
    template <class Pixel> void DrawRows(Canvas* canvas, const Pixel* table, Pixel foreground, Pixel background);

    uint16_t bytesPerLine_ = 0;
    const uint16_t* pixels16_ = nullptr;
    const uint32_t* pixels32_ = nullptr;
};
