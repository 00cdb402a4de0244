// TGACodec: header checks, and the conversion of stored rows onto a canvas.
#include "engine/graphics/tga_codec.h"

#include "engine/core/debug_log.h"
#include "engine/core/little_endian.h"
#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"

namespace {

#define TGA_ASSERT() _AssertMsg("TGA", __LINE__)

struct Converted {
    uint32_t value32;
    uint16_t value16;
    uint8_t alpha;
};

Converted Convert(const uint8_t* p, uint32_t options) {
    uint32_t blue = p[0], green = p[1], red = p[2];
    const uint32_t alpha = p[3];
    if (options & TGACodec::kOptionShift3) {
        blue >>= 3;
        green >>= 3;
        red >>= 3;
    }
    Converted out;
    out.value32 = red | green << 8 | blue << 16 | alpha << 24;
    out.value16 = (options & TGACodec::kOptionHigh16) ? static_cast<uint16_t>(out.value32 >> 16)
                                                      : RGBToPixel16(out.value32 & 0xFFFFFF);
    out.alpha = static_cast<uint8_t>(alpha);
    return out;
}

} // namespace

const char* TGACodec::TypeName(uint8_t type) {
    switch (type) {
    case 0:
        return "No Image Data";
    case 1:
        return "Colormapped - uncompressed";
    case 2:
        return "Truecolor - uncompressed";
    case 3:
        return "Monochrome - uncompressed";
    case 9:
        return "Colormapped - compressed";
    case 10:
        return "Truecolor - compressed";
    case 11:
        return "Monochrome - compressed";
    default:
        return nullptr;
    }
}

ERRORSTATUS TGACodec::SetData(const uint8_t* data, uint32_t size) {
    painter_->SetError(0);
    if (!data || size <= kHeaderSize) {
        painter_->SetError(BitmapPainter::kErrorTooShort);
        return ERRORSTATUS_FAILED;
    }
    const uint8_t type = data[2];
    const char* name = TypeName(type);
    if (!name) {
        DebugMessage("File is not a TGA file");
        painter_->SetError(BitmapPainter::kErrorNotThisFormat);
        return ERRORSTATUS_FAILED;
    }
    if (type != 2 && type != 10) {
        DebugMessageF("TGA type %s not supported", name);
        painter_->SetError(BitmapPainter::kErrorUnsupported);
        return ERRORSTATUS_FAILED;
    }
    if (data[16] != 32) {
        DebugMessage("Only 32 bit TGAs are supported");
        painter_->SetError(BitmapPainter::kErrorUnsupported);
        return ERRORSTATUS_FAILED;
    }
    const uint32_t offset =
        kHeaderSize + data[0] + static_cast<uint32_t>(little_endian::Read16(data + 5)) * ((data[7] + 7u) / 8u);
    // The pixels must start inside the file.
    if (offset >= size) {
        DebugMessage("TGA pixel data lies past the end of the file");
        painter_->SetError(BitmapPainter::kErrorTooShort);
        return ERRORSTATUS_FAILED;
    }
    BitmapCodec::SetData(data, size);
    position_ = kHeaderSize;
    rle_ = type == 10 ? 1 : 0;
    dataOffset_ = offset;
    // Rows are stored bottom row first unless the descriptor's origin bit says the top comes first,
    // as many tools write them.
    painter_->SetTopDown((data[17] & kDescriptorTopOrigin) ? 1 : 0);
    painter_->SetSize(little_endian::Read16(data + 12), little_endian::Read16(data + 14));
    painter_->FitCanvas();
    return ERRORSTATUS_OK;
}

ERRORSTATUS TGACodec::QueryInfo(BitmapInfo* info) {
    return FillInfo(info, data_ ? data_[16] : 0);
}

ERRORSTATUS TGACodec::Draw(Canvas* canvas, int32_t, int32_t skip) {
    painter_->SetError(0);
    if (!data_ || !canvas) {
        painter_->SetError(BitmapPainter::kErrorNothingToDraw);
        return ERRORSTATUS_FAILED;
    }
    if (!canvas->IsValid()) {
        painter_->SetError(BitmapPainter::kErrorBadCanvas);
        return ERRORSTATUS_FAILED;
    }
    if (skip != 1)
        DrawPixels(canvas);
    return ERRORSTATUS_OK;
}

void TGACodec::DrawPixels(Canvas* canvas) {
    const uint32_t options = painter_->QueryConversionOptions();
    const int32_t depth = canvas->QueryDepth();
    if (depth != 8 && depth != 16 && depth != 32) {
        TGA_ASSERT();
        return;
    }
    int16_t x = 0, y = 0;
    painter_->QueryPosition(&x, &y);
    const int32_t width = painter_->QueryWidth();
    const int32_t height = painter_->QueryHeight();
    const int32_t canvasWidth = canvas->QueryWidth();
    const int32_t canvasHeight = canvas->QueryHeight();
    uint32_t ignored = 0;
    const bool transparency = painter_->QueryTransparent32(&ignored);
    uint8_t* mask = painter_->IsKeepBuffer() ? painter_->QueryMaskForWriting() : nullptr;
    const int32_t first = y < 0 ? 0 : y;
    const bool topDown = painter_->IsTopDown();
    canvas->ClearContentFlags();

    uint32_t at = dataOffset_;
    uint32_t packetLeft = 0; // pixels of the current packet still to give
    bool packetRun = false;
    const uint8_t* runPixel = nullptr;
    // The next stored pixel, or null when the data ends before all four of its bytes.
    auto nextPixel = [&]() -> const uint8_t* {
        if (!rle_) {
            if (size_ - at < 4)
                return nullptr;
            at += 4;
            return data_ + at - 4;
        }
        if (packetLeft == 0) {
            if (at >= size_)
                return nullptr;
            const uint8_t header = data_[at++];
            packetRun = (header & 0x80) != 0;
            packetLeft = (header & 0x7F) + 1u;
            if (packetRun) {
                if (size_ - at < 4)
                    return nullptr;
                runPixel = data_ + at;
                at += 4;
            }
        }
        --packetLeft;
        if (packetRun)
            return runPixel;
        if (size_ - at < 4)
            return nullptr;
        at += 4;
        return data_ + at - 4;
    };

    for (int32_t stored = 0; stored < height; ++stored) {
        const int32_t row = topDown ? first + stored : first + height - 1 - stored;
        uint8_t* out = row >= 0 && row < canvasHeight ? canvas->QueryRowAddress(row) : nullptr;
        for (int32_t column = 0; column < width; ++column) {
            const uint8_t* pixel = nextPixel();
            if (!pixel)
                return; // the data ends: what is drawn stays
            const Converted c = Convert(pixel, options);
            if (mask)
                mask[static_cast<size_t>(stored) * width + column] = c.alpha;
            const int32_t cx = x + column;
            if (!out || cx < 0 || cx >= canvasWidth || (transparency && c.alpha == 0))
                continue;
            if (depth == 16) {
                reinterpret_cast<uint16_t*>(out)[cx] = c.value16;
            } else if (depth == 32) {
                reinterpret_cast<uint32_t*>(out)[cx] = c.value32;
                canvas->AddContentFlags(c.value32);
            } else if (options & kOptionAlpha8) {
                out[cx] = c.alpha;
            }
        }
    }
}
