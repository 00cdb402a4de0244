// PCXCodec: header checks, the palette at the end and the run-length rows.
#include "engine/graphics/pcx_codec.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/little_endian.h"
#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"

namespace {

// Both corners belong to the picture, so xmin 0 and xmax 6 mean seven pixels.
struct Header {
    uint8_t bits;
    uint16_t xmin, ymin, xmax, ymax;
};

// Reads up to offset 11 without checking the length; callers make sure first that the data is
// longer than the header.
Header ReadHeader(const uint8_t* data) {
    return {data[3], little_endian::Read16(data + 4), little_endian::Read16(data + 6), little_endian::Read16(data + 8),
            little_endian::Read16(data + 10)};
}

// Reads the decoded bytes of one row in order; `next` false when the data ends inside the row.
class RowDecoder {
public:
    // Moves the caller's position forward, so decoding continues from row to row with one decoder.
    RowDecoder(const uint8_t* data, uint32_t size, uint32_t* position) : data_(data), size_(size), at_(position) {}
    // The next packet: one value repeated count times. False at the end of the data.
    bool Next(uint8_t* value, uint32_t* count) {
        if (*at_ >= size_)
            return false;
        const uint8_t byte = data_[(*at_)++];
        // Bytes from 0xC0 up are run counts in their low six bits: 0xC3 7 gives three pixels of 7.
        // A pixel value of 0xC0 or more therefore needs a run, such as 0xC1 0xC8 for a single 200.
        // A count of 0 uses up two bytes and yields nothing.
        if (byte < 0xC0) {
            *value = byte;
            *count = 1;
            return true;
        }
        // A count byte at the very end has no value to repeat; the outputs stay untouched.
        if (*at_ >= size_)
            return false;
        *value = data_[(*at_)++];
        *count = byte & 0x3F;
        return true;
    }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t* at_;
};

} // namespace

uint16_t PCXCodec::CheckHeader(const uint8_t* data, uint32_t size) const {
    // Must come first, since the checks below read the header. Exactly 128 bytes is also too
    // short, as no pixel data follows.
    if (!data || size <= kHeaderSize)
        return BitmapPainter::kErrorTooShort;
    if (data[0] != kManufacturer)
        return BitmapPainter::kErrorNotThisFormat;
    const Header header = ReadHeader(data);
    if (data[1] > kMaxVersion || (header.bits != 8 && header.bits != 1))
        return BitmapPainter::kErrorUnsupported;
    // An end before the start would wrap the size into a huge picture.
    if (header.xmax < header.xmin || header.ymax < header.ymin)
        return BitmapPainter::kErrorNotThisFormat;
    return 0;
}

// Checks everything before changing any state, so a refused picture leaves the previous one
// drawable. After that the order matters: the data must be stored before ReadPalette looks for the
// palette in it.
ERRORSTATUS PCXCodec::SetData(const uint8_t* data, uint32_t size) {
    const uint16_t error = CheckHeader(data, size);
    if (error) {
        // The same code covers a wrong manufacturer byte and swapped corners; a matching first
        // byte singles out the corners.
        if (error == BitmapPainter::kErrorNotThisFormat && data && size > kHeaderSize && data[0] == kManufacturer)
            DebugMessage("PCX picture ends before it starts");
        painter_->SetError(error);
        return ERRORSTATUS_FAILED;
    }
    BitmapCodec::SetData(data, size);
    position_ = kHeaderSize;
    // Counts decoded bytes per row, not pixels: in a 1-bit picture each byte holds eight pixels.
    bytesPerLine_ = little_endian::Read16(data + 66);
    const Header header = ReadHeader(data);
    painter_->SetSize(static_cast<uint16_t>(header.xmax - header.xmin + 1),
                      static_cast<uint16_t>(header.ymax - header.ymin + 1));
    painter_->FitCanvas();
    return ReadPalette();
}

// The smallest file with a palette has 128 + 768 + 1 = 897 bytes. The size test must stand before
// the marker test, which would otherwise index before the data.
bool PCXCodec::HasPalette() const {
    // The marker sits 769 bytes before the end, after the header: never before the data.
    return data_[3] == 8 && size_ >= kHeaderSize + kPaletteSize + 1 &&
           data_[size_ - kPaletteSize - 1] == kPaletteMarker;
}

// Checks the header again because it can also be called on its own. A missing marker is no error:
// the painter keeps the colours it had.
ERRORSTATUS PCXCodec::ReadPalette() {
    const uint16_t error = CheckHeader(data_, size_);
    if (error) {
        painter_->SetError(error);
        return ERRORSTATUS_FAILED;
    }
    if (HasPalette()) {
        std::memcpy(painter_->QueryPaletteBytes(), data_ + size_ - kPaletteSize, kPaletteSize);
        // Fills the palette from the painter's own copy of the bytes, so the copy has to come
        // first.
        painter_->QueryPalette()->SetValuesFromRaw8(painter_->QueryPaletteBytes(), 0, 256);
    }
    return ERRORSTATUS_OK;
}

ERRORSTATUS PCXCodec::QueryInfo(BitmapInfo* info) {
    return FillInfo(info, data_ ? data_[3] : 0);
}

ERRORSTATUS PCXCodec::Draw(Canvas* canvas, int32_t copyPalette, int32_t /*clip*/) {
    if (!data_ || !canvas) {
        painter_->SetError(BitmapPainter::kErrorNothingToDraw);
        return ERRORSTATUS_FAILED;
    }
    if (!canvas->IsValid()) {
        painter_->SetError(BitmapPainter::kErrorBadCanvas);
        return ERRORSTATUS_FAILED;
    }
    // Unclipped drawing trusts the caller to keep the picture on the canvas; every depth is
    // clipped here instead, so a picture placed wrongly never writes outside the canvas.
    Palette* palette = painter_->QueryPalette();
    switch (canvas->QueryDepth()) {
    case 16:
        // Converting must precede the table query, because the table is then read as 16-bit
        // entries indexed by pixel value.
        palette->Convert(Palette::kFormatPixel16);
        pixels16_ = reinterpret_cast<const uint16_t*>(palette->QueryColorTable());
        if (pixels16_)
            DrawRows<uint16_t>(canvas, pixels16_, painter_->QueryForegroundIndex(), painter_->QueryBackgroundIndex());
        break;
    case 32:
        palette->Convert(Palette::kFormatPixel32);
        pixels32_ = reinterpret_cast<const uint32_t*>(palette->QueryColorTable());
        // One-bit pictures use plain white and black here instead of the painter's colour indexes.
        if (pixels32_)
            DrawRows<uint32_t>(canvas, pixels32_, 0xFFFFFF, 0);
        break;
    default:
        // Without a table the pixel values themselves are written as indexes, and the palette is
        // not converted.
        DrawRows<uint8_t>(canvas, nullptr, painter_->QueryForegroundIndex(), painter_->QueryBackgroundIndex());
        break;
    }
    // Refreshes only the painter's raw bytes; the Palette object is left alone.
    if (copyPalette == 1 && HasPalette())
        std::memcpy(painter_->QueryPaletteBytes(), data_ + size_ - kPaletteSize, kPaletteSize);
    return ERRORSTATUS_OK;
}

template <class Pixel> void PCXCodec::DrawRows(Canvas* canvas, const Pixel* table, Pixel foreground, Pixel background) {
    const bool oneBit = data_[3] == 1;
    int16_t x = 0, y = 0;
    painter_->QueryPosition(&x, &y);
    uint8_t transparent = 0;
    const bool transparency = painter_->QueryTransparent8(&transparent);
    const int32_t canvasWidth = canvas->QueryWidth();
    const int32_t canvasHeight = canvas->QueryHeight();
    // Starts at the first row on each call, so the same picture can be drawn repeatedly.
    uint32_t position = kHeaderSize;
    RowDecoder decoder(data_, size_, &position);
    for (int32_t i = 0; i < painter_->QueryHeight(); ++i) {
        const int32_t row = y + i;
        if (row >= canvasHeight)
            break;
        // Rows above the canvas are still decoded, since only decoding tells where the next row
        // begins; the null pointer just suppresses the writes.
        Pixel* out = row >= 0 ? reinterpret_cast<Pixel*>(canvas->QueryRowAddress(row)) : nullptr;
        auto put = [&](int32_t column, Pixel value) {
            if (out && column >= 0 && column < canvasWidth)
                out[column] = value;
        };
        int32_t column = x;
        uint32_t produced = 0;
        while (produced < bytesPerLine_) {
            uint8_t value = 0;
            uint32_t count = 0;
            // Pixels already written stay, and Draw still reports success.
            if (!decoder.Next(&value, &count))
                return; // the data ends inside the row
            // A run never gives more than the row still takes.
            if (count > bytesPerLine_ - produced)
                count = bytesPerLine_ - produced;
            produced += count;
            if (oneBit) {
                // Takes the highest bit first: 0xA5 gives 1, 0, 1, 0, 0, 1, 0, 1. Transparency is
                // not applied to these pictures.
                for (uint32_t n = 0; n < count; ++n)
                    for (int bit = 7; bit >= 0; --bit, ++column)
                        put(column, (value >> bit) & 1 ? foreground : background);
                continue;
            }
            if (transparency && value == transparent) {
                // Skipped pixels still advance the column, so what follows lands in its place and
                // the canvas shows through.
                column += static_cast<int32_t>(count);
                continue;
            }
            const Pixel pixel = table ? table[value] : static_cast<Pixel>(value);
            for (uint32_t n = 0; n < count; ++n, ++column)
                put(column, pixel);
        }
    }
}
