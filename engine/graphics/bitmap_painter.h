#pragma once
// A picture from a PCX or TGA file, drawn onto a canvas at a position. Pictures are named by
// path ("Gfx\gridlines.pcx") or by an alias registered in the bitmap library (the file name
// without its extension); the type picks the codec, which the painter keeps for its next loads
// of that type. The painter keeps the picture's palette and, on request, a mask buffer of one
// byte per pixel. Errors are kept as codes (below) and reported as 1.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/graphics/bitmap_codec.h"
#include "engine/graphics/palette.h"

class Canvas;
class Library;
class MemManager;

// The bitmap library of aliases, from start-up to shutdown.
void BitmapStartup();
void BitmapShutdown();
Library* QueryBitmapLibrary();
// Registers every file matching the mask under the type code, aliased by name without extension.
void RegisterBitmapFiles(const char* mask, uint32_t typeCode);
// The module's pool, "Bitmap", for the painters' mask buffers.
MemManager& BitmapPool();

class BitmapPainter {
public:
    static constexpr uint16_t kErrorNothingToDraw = 1256;
    static constexpr uint16_t kErrorBadCanvas = 1257;
    static constexpr uint16_t kErrorUnsupported = 1258;
    static constexpr uint16_t kErrorNotThisFormat = 1259;
    static constexpr uint16_t kErrorTooShort = 1260;

    static constexpr uint32_t kKeepBuffer = 0x1;
    static constexpr uint32_t kTopDown = 0x2;
    static constexpr uint32_t kTransparent = 0x4;
    static constexpr uint32_t kFitCanvas = 0x8;
    static constexpr uint32_t kConversionMask = 0xFF0;

    BitmapPainter();
    BitmapPainter(const uint8_t* data, uint32_t size, const char* typeName, Canvas* canvas);
    BitmapPainter(const BitmapPainter&) = delete;
    BitmapPainter& operator=(const BitmapPainter&) = delete;
    virtual ~BitmapPainter();

    void SetCanvas(Canvas* canvas);
    Canvas* QueryCanvas() const { return canvas_; }
    void SetPosition(int16_t x, int16_t y) {
        x_ = x;
        y_ = y;
    }
    void QueryPosition(int16_t* x, int16_t* y) const {
        *x = x_;
        *y = y_;
    }

    ERRORSTATUS Load(const char* path, int isAlias);
    // The data must stay valid while it is the painter's picture; the painter does not own it.
    ERRORSTATUS LoadFromMemory(const uint8_t* data, uint32_t size, const char* typeName);
    ERRORSTATUS LoadWithCodec(const uint8_t* data, uint32_t size, uint32_t typeCode);
    ERRORSTATUS Draw(int32_t a, int32_t b);
    ERRORSTATUS QueryInfo(BitmapInfo* info);
    ERRORSTATUS ReadPalette();
    void ReleaseImage();
    ERRORSTATUS SetKeepBuffer(int on);
    const uint8_t* QueryMaskRow0() const;
    int32_t QueryMaskPitch() const;
    const uint8_t* QueryMaskBuffer() const { return buffer_; }

    // What the codecs use.
    uint16_t QueryError() const { return error_; }
    void SetError(uint16_t error) { error_ = error; }
    void SetSize(uint16_t width, uint16_t height) {
        width_ = width;
        height_ = height;
    }
    uint16_t QueryWidth() const { return width_; }
    uint16_t QueryHeight() const { return height_; }
    uint8_t* QueryPaletteBytes() { return paletteBytes_; }
    Palette* QueryPalette() { return &palette_; }
    uint8_t QueryForegroundIndex() const { return foregroundIndex_; }
    uint8_t QueryBackgroundIndex() const { return backgroundIndex_; }
    bool QueryTransparent8(uint8_t* value) const {
        *value = transparentIndex_;
        return (flags_ & kTransparent) != 0;
    }
    bool QueryTransparent16(uint16_t* value) const {
        *value = transparent16_;
        return (flags_ & kTransparent) != 0;
    }
    bool QueryTransparent32(uint32_t* value) const {
        *value = transparent32_;
        return (flags_ & kTransparent) != 0;
    }
    bool IsTopDown() const { return (flags_ & kTopDown) != 0; }
    void SetTopDown(int on) { flags_ = on ? flags_ | kTopDown : flags_ & ~kTopDown; }
    bool IsKeepBuffer() const { return (flags_ & kKeepBuffer) != 0; }
    uint32_t QueryConversionOptions() const { return flags_ & kConversionMask; }
    uint32_t QueryFlags() const { return flags_; }
    // Flags no operation of the game sets: transparency, canvas fitting and conversion options.
    void SetFlags(uint32_t flags) { flags_ = flags; }
    void SetTransparent(uint8_t index, uint16_t value16, uint32_t value32) {
        transparentIndex_ = index;
        transparent16_ = value16;
        transparent32_ = value32;
    }
    void FitCanvas();
    uint32_t QueryCodecType() const { return codec_ ? codec_->QueryTypeCode() : 0; }
    BitmapCodec* QueryCodecList() const { return codecs_; }
    uint8_t* QueryMaskForWriting() { return buffer_; }

private:
    ERRORSTATUS EnsureBuffer();

    Palette palette_;
    uint8_t foregroundIndex_ = 255;
    uint8_t backgroundIndex_ = 0;
    uint8_t paletteBytes_[768] = {};
    Canvas* canvas_ = nullptr;
    uint16_t error_ = 0;
    int16_t x_ = 0;
    int16_t y_ = 0;
    BitmapCodec* codec_ = nullptr;
    BitmapCodec* codecs_ = nullptr;
    uint32_t flags_ = kTopDown;
    uint8_t* buffer_ = nullptr;
    uint32_t bufferSize_ = 0;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    uint8_t transparentIndex_ = 0;
    uint16_t transparent16_ = 0;
    uint32_t transparent32_ = 0;
};
