// The display state of the canvas module: set-up and shutdown on a platform display, the
// display canvas's surfaces, presentation, and 8-bit palettes on the display.
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/canvas_internal.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"
#include "platform/display.h"

using platform::DisplayResult;
using platform::SurfaceKind;
using platform::SurfaceRequest;

namespace canvas_detail {

// One state serves every canvas in the process. Being local to the function, it is built on the
// first call, so code that runs during static initialisation can use it too.
DisplayState& Display() {
    static DisplayState state;
    return state;
}

} // namespace canvas_detail

namespace {

constexpr uint32_t kPaletteEntriesSize = 8 + 256 * 4; // a header of two words and 256 entries

canvas_detail::DisplayState& State() {
    return canvas_detail::Display();
}

} // namespace

// Returns 0 on success and 1 on failure. The error code is set only for a missing display or a
// refused mode; the pixel mask failures return 1 with the code still 0, so callers must test the
// return value.
int Canvas::InitDisplay(uint32_t flags, platform::Display* display, uint32_t width, uint32_t height, uint32_t depth,
                        int16_t* error) {
    int16_t ignored = 0;
    // A null pointer is redirected to a local, so the writes below need no check.
    if (!error)
        error = &ignored;
    *error = 0;
    auto& state = State();
    // Only the pointer is kept: the caller owns the display and must keep it alive until
    // ShutdownDisplay.
    state.display = display;
    state.displayDepth = static_cast<uint16_t>(depth);
    if (!display) {
        DebugMessage("DirectDraw object creation failed");
        *error = kErrorDisplayObject;
        return 1;
    }
    // Double buffering wins if both flags are given, and neither flag means one buffer.
    state.bufferCount = (flags & kInitDoubleBuffer) ? 2 : (flags & kInitTripleBuffer) ? 3 : 1;
    if (flags & kInitFullScreen) {
        if (display->SetMode(width, height, depth, true) != DisplayResult::kOk) {
            DebugMessage("Set video mode failed.");
            *error = kErrorDisplayMode;
            return 1;
        }
        state.fullScreen = 1;
    } else {
        // A window has no flipping chain whatever the flags ask for. With a count of 1,
        // CreateDisplaySurfaces makes a separate back surface that Flip copies.
        state.bufferCount = 1;
        if (display->SetMode(width, height, depth, false) != DisplayResult::kOk) {
            DebugMessage("Set cooperative level failed.");
            *error = kErrorDisplayMode;
            return 1;
        }
        state.fullScreen = 0;
    }
    // Presentation copies into the picture the window shows, whose origin is its top left.
    state.screenRect = {0, 0, int32_t(width), int32_t(height)};
    // Only 16-bit pixels have a layout that differs between displays; at other depths the current
    // pixel format is left alone.
    if (depth == 16) {
        platform::PixelMasks masks;
        if (!display->QueryPixelMasks(&masks)) {
            DebugMessage("Unable to get the video mode");
            return 1;
        }
        if (masks.red == 0 && masks.green == 0 && masks.blue == 0) {
            DebugMessage("RGB info not available.");
            return 1;
        }
        // The display may report another depth than the one requested, for example a 32-bit
        // desktop behind a 16-bit window, and its masks would not fit 16-bit pixels.
        if (masks.bitCount != 16) {
            DebugMessage("");
            DebugMessageF(" !!!!!! Video mode is not in %d bit mode. !!!!!", int(depth));
            DebugMessage("");
            return 1;
        }
        SetupPixelFormat(masks.red, masks.green, masks.blue);
    }
    // Set-up can run again without a shutdown between, so the earlier table is given back first.
    if (state.paletteEntries)
        canvas_detail::CanvasPool().Free(&state.paletteEntries);
    // Allocate reports success as 0. Running out of memory does not fail the set-up: the pointer
    // becomes null and RealizePalette then skips the table.
    if (canvas_detail::CanvasPool().Allocate(&state.paletteEntries, kPaletteEntriesSize, __FILE__, __LINE__) == 0)
        std::memset(state.paletteEntries, 0, kPaletteEntriesSize);
    else
        state.paletteEntries = nullptr;
    return 0;
}

// Can be called twice or before any set-up, since each step tests its own state. The global
// palette, buffer count and depth keep their values.
int Canvas::ShutdownDisplay() {
    auto& state = State();
    if (state.display) {
        // The mode is put back only if set-up took the full screen, and this must happen before
        // the display pointer is dropped.
        if (state.fullScreen) {
            state.display->RestoreMode();
            state.fullScreen = 0;
        }
        state.display->ReleasePalette();
        state.display = nullptr;
    }
    if (state.paletteEntries)
        canvas_detail::CanvasPool().Free(&state.paletteEntries);
    return 0;
}

// Hands out the live rectangle, not a copy. Flip keeps its left and top and recomputes right and
// bottom from the canvas size, so moving the corner moves the presented picture.
Canvas::ScreenRect* Canvas::QueryScreenRect() {
    return &State().screenRect;
}
uint16_t Canvas::QueryDisplayDepth() {
    return State().displayDepth;
}
uint32_t Canvas::QueryBufferCount() {
    return State().bufferCount;
}
int Canvas::QueryFullScreen() {
    return State().fullScreen;
}
platform::Display* Canvas::QueryDisplay() {
    return State().display;
}
Palette* Canvas::QueryGlobalPalette() {
    return State().globalPalette;
}
// Stores the pointer without taking ownership; the palette must outlive its use here or be
// replaced, by null if need be.
void Canvas::SetGlobalPalette(Palette* palette) {
    State().globalPalette = palette;
}

// The leading colons select the free function; without them the method would call itself.
void Canvas::SetupPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    ::SetupPixelFormat(redMask, greenMask, blueMask);
}

void Canvas::ReportTextureMemory() {
    DebugMessageF("Bytes of texture memory allocated: %d", State().textureBytes);
    DebugTrace("Bytes of texture memory allocated: %d\n", State().textureBytes);
}

// Picks the kind of surface from the flags. kSurface with kDisplayCanvas gives the display's own
// surfaces, kSurface alone a primary or offscreen one, and anything else a plain system surface.
// The combined test has to come first, because the second would match it as well.
ERRORSTATUS Canvas::CreateSurfaces() {
    if (!State().display) {
        DebugMessage("Unable to create System Memory canvas.");
        error_ = kErrorCreate;
        return ERRORSTATUS_FAILED;
    }
    if ((flags_ & kSurface) && (flags_ & kDisplayCanvas))
        return CreateDisplaySurfaces();
    if (flags_ & kSurface)
        return CreateWindowSurfaces();
    return CreateSystemSurface();
}

// Tries the requested chain, then a shorter one, then a primary outside video memory, and fails
// only when all are refused. Afterwards exactly one of backSurface_ and chainBack_ has been set
// up, and Flip chooses its method by that.
ERRORSTATUS Canvas::CreateDisplaySurfaces() {
    auto& state = State();
    platform::Display* display = state.display;
    SurfaceRequest request;
    request.kind = SurfaceKind::kPrimary;
    request.videoMemory = true;
    request.depth = depth_;
    // The count includes the front buffer, so triple buffering asks for 2 back buffers.
    request.backBuffers = state.bufferCount > 1 ? state.bufferCount - 1 : 0;
    DisplayResult result;
    surface_ = display->CreateSurface(request, &result);
    if (!surface_ && state.bufferCount == 3) {
        DebugMessage("Unable to perform triple buffering.");
        request.backBuffers = 1;
        // The shared count is lowered as well, so that QueryBufferCount and the choice of back
        // buffer below match the chain that is requested.
        state.bufferCount = 2;
        surface_ = display->CreateSurface(request, &result);
    }
    if (!surface_) {
        DebugMessage("Unable to create Video Memory Canvas.  Creating System Memory canvas. 1");
        request.videoMemory = false;
        surface_ = display->CreateSurface(request, &result);
        if (!surface_) {
            DebugMessage("Unable to create System Memory canvas.");
            error_ = kErrorCreate;
            return ERRORSTATUS_FAILED;
        }
    }
    if (state.bufferCount < 2) {
        SurfaceRequest back;
        back.width = width_;
        back.height = height_;
        back.depth = depth_;
        backSurface_ = display->CreateSurface(back, &result);
        if (!backSurface_) {
            DebugMessage("Unable to create Backbuffer Surface.");
            error_ = kErrorCreate;
            return ERRORSTATUS_FAILED;
        }
    } else {
        chainBack_ = surface_->QueryBackBuffer();
        if (!chainBack_) {
            DebugMessage("Unable to get Backbuffer Surface.");
            error_ = kErrorCreate;
            return ERRORSTATUS_FAILED;
        }
    }
    return ERRORSTATUS_OK;
}

// Serves both offscreen canvases in video memory and primary surfaces in a window. A refused
// request is repeated once at the same size without video memory.
ERRORSTATUS Canvas::CreateWindowSurfaces() {
    auto& state = State();
    platform::Display* display = state.display;
    const bool offscreen = (flags_ & kVideoMemory) != 0;
    SurfaceRequest request;
    request.kind = offscreen ? SurfaceKind::kOffscreen : SurfaceKind::kPrimary;
    request.videoMemory = true;
    request.width = width_;
    request.height = height_;
    request.depth = depth_;
    DisplayResult result;
    surface_ = display->CreateSurface(request, &result);
    if (!surface_) {
        if (offscreen) {
            DebugMessage("Unable to create offscreen Video Memory Canvas.");
            DebugMessageF("Attempted canvas size was %d by %d", int(width_), int(height_));
        } else {
            DebugMessage("Unable to create primary Video Memory Canvas.");
        }
        if (result == DisplayResult::kInvalidArgument) {
            DebugMessage("Failure to create offscreen canvas likely due to DirectX version.");
            DebugMessage("Please use DirectX 5.0 or greater for video memory support");
        }
        DebugMessage("Creating System Memory canvas.");
        // The flag is dropped so that flags_ no longer describes a surface in video memory; the
        // offscreen choice was read into a local before this.
        flags_ &= ~kSurface;
        request.videoMemory = false;
        surface_ = display->CreateSurface(request, &result);
        if (!surface_) {
            DebugMessage("Unable to create System Memory canvas.");
            error_ = kErrorCreate;
            return ERRORSTATUS_FAILED;
        }
    }
    // Only a primary surface becomes the windowed display with a back buffer of its own.
    if ((flags_ & kSurfaceOnly) || offscreen)
        return ERRORSTATUS_OK;
    // The back surface made below is copied and not flipped, which is what a count of 1 stands
    // for.
    state.bufferCount = 1;
    SurfaceRequest back;
    back.width = width_;
    back.height = height_;
    back.depth = depth_;
    backSurface_ = display->CreateSurface(back, &result);
    if (!backSurface_) {
        DebugMessage("Unable to create Backbuffer Surface.");
        error_ = kErrorCreate;
        return ERRORSTATUS_FAILED;
    }
    return ERRORSTATUS_OK;
}

ERRORSTATUS Canvas::CreateSystemSurface() {
    SurfaceRequest request;
    request.width = width_;
    request.height = height_;
    request.depth = depth_;
    DisplayResult result;
    surface_ = State().display->CreateSurface(request, &result);
    // Cleared before the result is tested, so a failed canvas does not keep the flag either.
    flags_ &= ~kSurface;
    if (!surface_) {
        DebugMessage("Unable to create offscreen System Memory Canvas.");
        DebugMessageF("Attempted canvas size was %d by %d", int(width_), int(height_));
        if (result == DisplayResult::kInvalidArgument) {
            DebugMessage("Failure to create offscreen canvas likely due to DirectX version.");
            DebugMessage("Please use DirectX 5.0 or greater for video memory support");
        }
        error_ = kErrorCreate;
        return ERRORSTATUS_FAILED;
    }
    return ERRORSTATUS_OK;
}

// Presents the back buffer by flipping a chain or by copying the separate back surface. The two
// differ when surfaces are lost: the chain restores, sets *restored to 1 and fails, so the caller
// has to draw and flip again, while the copy restores and retries within the call, leaving
// *restored at 0.
ERRORSTATUS Canvas::Flip(int* restored) {
    auto& state = State();
    state.screenRect.right = state.screenRect.left + width_;
    state.screenRect.bottom = state.screenRect.top + height_;
    if (restored)
        *restored = 0;
    if (!surface_) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    if (chainBack_) {
        // A busy display is asked up to 100 times in a row without a pause; any other result ends
        // the loop at once.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const DisplayResult result = surface_->Flip();
            if (result == DisplayResult::kOk)
                return ERRORSTATUS_OK;
            if (result == DisplayResult::kSurfaceLost) {
                if (restored)
                    *restored = 1;
                surface_->Restore();
                return ERRORSTATUS_FAILED;
            }
            if (result != DisplayResult::kStillDrawing)
                return ERRORSTATUS_FAILED;
        }
        return ERRORSTATUS_FAILED;
    }
    if (!backSurface_)
        return ERRORSTATUS_FAILED;
    const platform::DisplayRect to{state.screenRect.left, state.screenRect.top, state.screenRect.right,
                                   state.screenRect.bottom};
    const platform::DisplayRect from{0, 0, int32_t(width_), int32_t(height_)};
    DisplayResult result = surface_->Blt(to, *backSurface_, from);
    if (result == DisplayResult::kSurfaceLost) {
        if (surface_->Restore() != DisplayResult::kOk)
            return ERRORSTATUS_FAILED;
        // One retry only: a second loss is returned as a failure.
        result = surface_->Blt(to, *backSurface_, from);
    }
    return result == DisplayResult::kOk ? ERRORSTATUS_OK : ERRORSTATUS_FAILED;
}

// Copies the whole source surface to the top left of this one, unscaled because both rectangles
// are the same. The result is a DisplayResult cast to int, not an ERRORSTATUS.
int Canvas::BltSurface(Canvas* source) {
    if (!source || !surface_ || !source->surface_) {
        ENGINE_ASSERT();
        return int(DisplayResult::kInvalidArgument);
    }
    platform::Surface& from = *source->surface_;
    const platform::DisplayRect rect{0, 0, int32_t(from.Width()), int32_t(from.Height())};
    return int(surface_->Blt(rect, from, rect));
}

// Makes the palette the global one, converts it in place to four bytes per entry and sends it to
// the display. The caller's palette therefore changes format, and passing null clears the global
// palette before the error is returned.
int Canvas::RealizePalette(Palette* palette, int mode) {
    auto& state = State();
    state.globalPalette = palette;
    if (!palette)
        return int(DisplayResult::kInvalidArgument);
    if (surface_ && state.display)
        state.display->ReleasePalette();
    // Every entry carries the flag 1 in the four-byte form.
    palette->SetFlag(1);
    // The conversion has to precede the reading of the table: the copies below step four bytes per
    // entry and take 1024 bytes.
    palette->Convert(Palette::kFormatRGBX);
    const uint8_t* table = palette->QueryColorTable();
    if (!table)
        return int(DisplayResult::kFailed);
    // The entries stay in place, all 256 of them, in a window as in full screen.
    if (state.paletteEntries) {
        // Four header bytes and 1024 bytes of entries make 1028, which fits the allocated 1032.
        state.paletteEntries[0] = 0x00;
        state.paletteEntries[1] = 0x03;
        state.paletteEntries[2] = 0x00;
        state.paletteEntries[3] = 0x01;
        std::memcpy(state.paletteEntries + 4, table, 256 * 4);
    }
    (void)mode;
    uint8_t rgb[768];
    // The display takes three bytes per entry, so the fourth is left out: entry 7 moves from
    // offset 28 to offset 21.
    for (int i = 0; i < 256; ++i)
        std::memcpy(rgb + i * 3, table + i * 4, 3);
    // Without a display the palette is still converted and registered; only the sending fails.
    if (!state.display)
        return int(DisplayResult::kFailed);
    return int(state.display->SetPalette(rgb));
}

// Takes the palette off the display but leaves the global palette registered, so canvases can
// still look colours up in it.
void Canvas::ReleasePalette() {
    if (State().display)
        State().display->ReleasePalette();
}
