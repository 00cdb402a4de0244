#pragma once
// The one drawing surface of the engine: a rectangle of 8-, 16-, 24-, 32- or 48-bit pixels
// reached through a table of row offsets, so every drawing routine finds row y at
// pixels + rowTable[y] whatever the layout (top-down, bottom-up, a display surface with its own
// pitch, or a window onto a parent canvas). A canvas owns a buffer in system memory, wraps a
// surface of the platform display (the display itself or an off-screen surface), or is a
// sub-canvas sharing its parent's pixels. It carries the current colour as set and as a 16-bit
// display pixel, and an optional palette. All of it runs on the user-interface thread.
#include <cstdint>
#include <memory>

#include "engine/core/error_status.h"

class Palette;

namespace platform {
class Display;
class Surface;
} // namespace platform

class Canvas {
public:
    // Storage and state flags.
    static constexpr uint32_t kOwnBuffer = 0x1;
    static constexpr uint32_t kSurface = 0x2;
    static constexpr uint32_t kDisplayCanvas = 0x4;
    static constexpr uint32_t kSubCanvas = 0x8;
    static constexpr uint32_t kSystemSurface = 0x10;
    static constexpr uint32_t kDoubleRows = 0x20;
    static constexpr uint32_t kDepth8 = 0x40;
    static constexpr uint32_t kDepth16 = 0x80;
    static constexpr uint32_t kDepth24 = 0x100;
    static constexpr uint32_t kDepth32 = 0x200;
    static constexpr uint32_t kDepth48 = 0x400;
    static constexpr uint32_t kSurfaceOnly = 0x800;
    static constexpr uint32_t kVideoMemory = 0x1000;
    static constexpr uint32_t kLocked = 0x2000;
    static constexpr uint32_t kTopDown = 0x20000;
    static constexpr uint32_t kKeepAllocations = 0x40000;
    static constexpr uint32_t kTexture = 0x200000;
    static constexpr uint32_t kDepthFlags = kDepth8 | kDepth16 | kDepth24 | kDepth32 | kDepth48;

    // Display set-up flags.
    static constexpr uint32_t kInitFullScreen = 0x4;
    static constexpr uint32_t kInitDoubleBuffer = 0x8000;
    static constexpr uint32_t kInitTripleBuffer = 0x10000;

    static constexpr uint16_t kErrorCreate = 1246;
    static constexpr uint16_t kErrorDisplayObject = 1247;
    static constexpr uint16_t kErrorDisplayMode = 1248;
    static constexpr uint16_t kErrorMoveSubCanvas = 1251;

    // Blit clip flags.
    static constexpr uint32_t kClipSource = 1;
    static constexpr uint32_t kClipDestination = 2;

    struct ScreenRect {
        int32_t left, top, right, bottom;
    };

    Canvas(uint32_t width, uint32_t height, int topDown, uint32_t flags);
    // A sub-canvas onto a rectangle of parent.
    Canvas(int x, int y, int width, int height, Canvas* parent, uint32_t extraFlags);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();
    static std::unique_ptr<Canvas> CreateSubCanvas(int x, int y, int width, int height, Canvas* parent,
                                                   uint32_t extraFlags);

    ERRORSTATUS Create(uint32_t width, uint32_t height, int topDown, uint32_t flags);
    void Destroy();
    void SetSize(uint32_t width, uint32_t height, int keepRows);
    void Resize(uint32_t width, uint32_t height);
    Canvas* MoveSubCanvas(int x, int y, int width, int height);
    void SetTopDown(int topDown);
    void BuildRowTable(int32_t pitch, uint32_t rows, int topDown);

    ERRORSTATUS Lock(int* restored);
    void Unlock();
    ERRORSTATUS Flip(int* restored);
    // The first pixel of row y; null (and an assertion entry) for a row outside the canvas or
    // while the canvas has no pixels.
    uint8_t* QueryLinePtr(int y) const;
    uint8_t* QueryRowAddress(int y) const { return QueryLinePtr(y); }

    uint16_t QueryWidth() const { return width_; }
    uint16_t QueryHeight() const { return height_; }
    uint16_t QueryDepth() const { return depth_; }
    int32_t QueryPitch() const { return pitch_; }
    uint16_t QueryError() const { return error_; }
    int QueryLocked() const { return (flags_ & kLocked) ? 1 : 0; }
    uint32_t QueryFlags() const { return flags_; }
    uint32_t QueryPixelCount() const { return pixelCount_; }
    uint32_t QueryByteSize() const { return byteSize_; }
    uint32_t QueryRowBytes() const { return rowBytes_; }
    const int32_t* QueryRowTable() const { return rowTable_; }
    uint8_t* QueryPixels() const { return pixels_; }
    uint16_t QueryX() const { return x_; }
    uint16_t QueryY() const { return y_; }
    Canvas* QueryParent() const { return parent_; }
    platform::Surface* QuerySurface() const { return surface_.get(); }
    platform::Surface* QueryBackSurface() const;
    int IsValid() const { return pixels_ && width_ && height_ ? 1 : 0; }

    Palette* SetPalette(Palette* palette);
    Palette* QueryPalette() const { return palette_; }
    void AddContentFlags(uint32_t value) { contentFlags_ |= value; }
    void ClearContentFlags() { contentFlags_ = 0; }
    uint32_t QueryContentFlags() const { return contentFlags_; }

    // Current colour.
    void SetRGBColor(uint32_t rgb);
    void SetPaletteColor(uint32_t index);
    void SetPixelColor(uint16_t pixel) { pixelColor_ = pixel; }
    uint32_t QueryColor() const { return color_; }
    uint16_t QueryPixelColor() const { return pixelColor_; }

    // Filling.
    void Clear(uint32_t rgb);
    void FillValue(uint32_t value);
    void ClearToCurrentColor();
    void AddToPixels16(uint16_t value);
    void NegatePixels16();

    // Pixels and lines in the current colour.
    void PutPixel(int x, int y);
    uint32_t QueryPixel(int x, int y) const;
    void DrawHLine(int x1, int x2, int y);
    void DrawHLineFast(int x1, int x2, int y);
    void DrawVLine(int x, int y1, int y2);
    void DrawVLineFast(int x, int y1, int y2);
    void DrawHLineUnclipped(int x1, int x2, int y);
    void DrawVLineUnclipped(int x, int y1, int y2);
    void DrawSpan(int x1, int x2, int y) { DrawHLineUnclipped(x1, x2, y); }
    void XorHLine(int x1, int x2, int y);
    void XorVLine(int x, int y1, int y2);
    void XorRect(int x1, int y1, int x2, int y2);
    void DrawLine(int x1, int y1, int x2, int y2);

    // Rectangles and shapes.
    void DrawRect(int x1, int y1, int x2, int y2);
    void DrawFrame(int x, int y, int w, int h);
    void FillBox(int x1, int y1, int x2, int y2);
    void FillFrame(int x, int y, int w, int h);
    void FillRectByLines(int x, int y, int w, int h) { FillFrame(x, y, w, h); }
    void FillRect(int x1, int y1, int x2, int y2);
    void FillRectUnclipped(int x1, int y1, int x2, int y2);
    void FillRectStipple(int x1, int y1, int x2, int y2, int mode);
    void FillUpTriangle(int size, int x, int y);
    void FillLeftTriangle(int size, int x, int y);
    void DrawCircle(int x, int y, int radius, uint32_t rgb);
    void FillCircle(int x, int y, int radius, uint32_t rgb);
    void ReplaceColor(uint32_t oldValue, uint32_t newValue, int x1, int y1, int x2, int y2);
    void DrawCheckerboard(int cells, uint32_t rgb, uint32_t index);

    // Copies.
    void Blit(int sx, int sy, int dx, int dy, int width, int height, Canvas* dst, uint32_t clipFlags);
    int BltSurface(Canvas* source);

    // Shade combinations: colour index * 16 + light level, through a palette set's shade table.
    void Copy8ToShade16(Canvas* dst, Canvas* shade, uint16_t base);
    void Copy8ToShade16(Canvas* dst, uint16_t base);
    void Copy8ToShade16(Canvas* dst, uint16_t base, const uint16_t* table);
    void Combine16To16(Canvas* dst, const uint16_t* table);
    void Combine16To16(Canvas* dst);

    // The display (module-wide state).
    static int InitDisplay(uint32_t flags, platform::Display* display, uint32_t width, uint32_t height, uint32_t depth,
                           int16_t* error);
    static int ShutdownDisplay();
    static ScreenRect* QueryScreenRect();
    static uint16_t QueryDisplayDepth();
    static uint32_t QueryBufferCount();
    static int QueryFullScreen();
    static platform::Display* QueryDisplay();
    static void SetupPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    static void ReportTextureMemory();
    // The palette most recently realised on the display.
    static Palette* QueryGlobalPalette();
    static void SetGlobalPalette(Palette* palette);
    int RealizePalette(Palette* palette, int mode);
    void ReleasePalette();
    void SetHDC(void* deviceContext) { deviceContext_ = deviceContext; }

private:
    void ClearFields();
    int BytesPerPixel() const { return depth_ / 8; }
    // True while the pixels and the row table may be written.
    bool Drawable() const { return pixels_ && rowTable_ && pitch_ != 0 && width_ && height_; }
    uint8_t* Row(int y) const { return pixels_ + rowTable_[y]; }
    ERRORSTATUS CreateSurfaces();
    ERRORSTATUS CreateDisplaySurfaces();
    ERRORSTATUS CreateWindowSurfaces();
    ERRORSTATUS CreateSystemSurface();
    ERRORSTATUS LockSurface(int* restored);
    void FillRows(uint32_t value, bool raw);
    void FillSpan(uint8_t* row, int x1, int x2) const;
    void XorSpan(uint8_t* row, int x1, int x2) const;
    void WritePixel(uint8_t* row, int x) const;
    bool ClipSpan(int* a, int* b, int limit) const;
    void FillClippedRect(int x1, int y1, int x2, int y2);
    bool ShadeCanvasesValid(const Canvas* dst, const Canvas* shade, uint16_t dstDepth, const char* what) const;

    uint16_t error_ = 0;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    uint16_t depth_ = 0;
    uint32_t pixelCount_ = 0;
    uint8_t* pixels_ = nullptr;
    uint32_t byteSize_ = 0;
    uint32_t bufferCapacity_ = 0;
    uint32_t rowCapacity_ = 0;
    int32_t* rowTable_ = nullptr;
    int32_t pitch_ = 0;
    uint32_t rowBytes_ = 0;
    uint32_t flags_ = 0;
    Canvas* parent_ = nullptr;
    uint16_t x_ = 0;
    uint16_t y_ = 0;
    Palette* palette_ = nullptr;
    uint32_t color_ = 0;
    uint16_t pixelColor_ = 0;
    uint32_t contentFlags_ = 0;
    std::unique_ptr<platform::Surface> surface_;
    std::unique_ptr<platform::Surface> backSurface_;
    platform::Surface* chainBack_ = nullptr; // back buffer of a flipping chain, owned by surface_
    void* deviceContext_ = nullptr;
};
