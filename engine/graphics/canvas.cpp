// Canvas storage: creation by flags, sizes and the row table, sub-canvases, locking.
#include "engine/graphics/canvas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas_internal.h"
#include "engine/graphics/palette.h"
#include "engine/graphics/pixel_format.h"
#include "platform/display.h"

using canvas_detail::CanvasPool;

namespace canvas_detail {

// The function-local static is built on first use, so a canvas created during static
// initialisation already finds its pool. Pixel buffers and row tables both come from here and have
// to be freed here.
MemManager& CanvasPool() {
    static MemManager pool("Canvas");
    return pool;
}

} // namespace canvas_detail

// A constructor cannot return Create's status, so a failure shows only in QueryError.
Canvas::Canvas(uint32_t width, uint32_t height, int topDown, uint32_t flags) {
    ClearFields();
    Create(width, height, topDown, flags);
}

// Views a rectangle of parent, cut to the parent's edges: x 6 and width 5 on a parent 8 wide give
// width 2. The parent is held as a plain pointer and read again at each Lock, so it must outlive
// the view.
Canvas::Canvas(int x, int y, int width, int height, Canvas* parent, uint32_t extraFlags) {
    ClearFields();
    parent_ = parent;
    if (!parent) {
        ENGINE_ASSERT();
        error_ = kErrorCreate;
        return;
    }
    // A view shares no storage and is never locked, shown or counted as a texture by itself.
    const uint32_t strip = kOwnBuffer | kSurface | kDisplayCanvas | kSubCanvas | kSystemSurface | kDoubleRows |
                           kLocked | kTexture | kSurfaceOnly | kVideoMemory;
    flags_ = (parent->flags_ & ~strip) | kSubCanvas | extraFlags;
    if (x < 0 || y < 0 || x >= parent->width_ || y >= parent->height_) {
        DebugMessage("Tried to create a sub-canvas out of bounds.");
        error_ = kErrorCreate;
        return;
    }
    width = std::max(0, std::min(width, parent->width_ - x));
    height = std::max(0, std::min(height, parent->height_ - y));
    depth_ = parent->depth_;
    x_ = static_cast<uint16_t>(x);
    y_ = static_cast<uint16_t>(y);
    SetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0);
    // SetSize has just computed a pitch from the view's own width. Zero differs from the pitch of
    // a usable parent, which makes the first Lock fill the row table.
    pitch_ = 0;
}

std::unique_ptr<Canvas> Canvas::CreateSubCanvas(int x, int y, int width, int height, Canvas* parent,
                                                uint32_t extraFlags) {
    return std::make_unique<Canvas>(x, y, width, height, parent, extraFlags);
}

Canvas::~Canvas() {
    Destroy();
}

void Canvas::ClearFields() {
    error_ = 0;
    width_ = height_ = depth_ = 0;
    pixelCount_ = byteSize_ = bufferCapacity_ = rowCapacity_ = rowBytes_ = 0;
    pixels_ = nullptr;
    rowTable_ = nullptr;
    pitch_ = 0;
    flags_ = 0;
    parent_ = nullptr;
    x_ = y_ = 0;
    palette_ = nullptr;
    color_ = 0;
    pixelColor_ = 0;
    contentFlags_ = 0;
    surface_.reset();
    backSurface_.reset();
    chainBack_ = nullptr;
    deviceContext_ = nullptr;
}

// Drops the old storage, settles depth and flags, and lets SetSize derive the sizes before pixels
// are obtained. With several depth flags the deepest wins: kDepth32 with kDepth8 gives 32. With
// none, the display's depth is used.
ERRORSTATUS Canvas::Create(uint32_t width, uint32_t height, int topDown, uint32_t flags) {
    Destroy();
    if (flags & kDepth48)
        depth_ = 48;
    else if (flags & kDepth32)
        depth_ = 32;
    else if (flags & kDepth24)
        depth_ = 24;
    else if (flags & kDepth16)
        depth_ = 16;
    else if (flags & kDepth8)
        depth_ = 8;
    else {
        depth_ = canvas_detail::Display().displayDepth;
        if (depth_ == 8)
            flags |= kDepth8;
        else if (depth_ == 16)
            flags |= kDepth16;
        else if (depth_ == 32)
            flags |= kDepth32;
    }
    surface_.reset();
    backSurface_.reset();
    chainBack_ = nullptr;
    error_ = 0;
    parent_ = nullptr;
    x_ = y_ = 0;
    // Only a topDown of exactly 1 adds the flag here. Flags and depth must be in place before
    // SetSize, which reads both.
    flags_ = flags | (topDown == 1 ? kTopDown : 0);

    if (depth_ != 8 && depth_ != 16 && depth_ != 24 && depth_ != 32 && depth_ != 48) {
        DebugMessageF("Canvas depth %u is not supported", depth_);
        error_ = kErrorCreate;
        depth_ = 0;
        return ERRORSTATUS_FAILED;
    }
    if (width == 0 || height == 0) {
        DebugMessageF("Canvas size %u by %u cannot be created", width, height);
        error_ = kErrorCreate;
        return ERRORSTATUS_FAILED;
    }
    SetSize(width, height, 0);
    if (error_)
        return ERRORSTATUS_FAILED;

    // An own buffer takes precedence: with surface flags set as well, no surface is created.
    if (flags_ & kOwnBuffer) {
        bufferCapacity_ = byteSize_;
        if (CanvasPool().Allocate(&pixels_, bufferCapacity_, __FILE__, __LINE__) != 0) {
            ENGINE_ASSERT();
            pixels_ = nullptr;
            bufferCapacity_ = 0;
            CanvasPool().Free(&rowTable_);
            rowCapacity_ = 0;
            error_ = kErrorCreate;
            return ERRORSTATUS_FAILED;
        }
        std::memset(pixels_, 0, byteSize_);
        BuildRowTable(static_cast<int32_t>(rowBytes_), height_, (flags_ & kTopDown) ? 1 : 0);
        return ERRORSTATUS_OK;
    }
    // A canvas with neither storage kind still returns OK with its sizes set, but it has no pixels
    // and Lock refuses it.
    if (flags_ & (kSurface | kSystemSurface)) {
        if (CreateSurfaces() != ERRORSTATUS_OK) {
            if (!error_)
                error_ = kErrorCreate;
            if (rowTable_)
                CanvasPool().Free(&rowTable_);
            rowCapacity_ = 0;
            return ERRORSTATUS_FAILED;
        }
        // The surface's real pitch is known only once it is locked; zero makes the first
        // LockSurface build the row table from it.
        pitch_ = 0;
    }
    return ERRORSTATUS_OK;
}

// Derives all sizes from width, height, depth_ and flags_, and provides the row table but not the
// pixels. Widths other than a view's are rounded up to a multiple of 4, so 5 by 3 at 16 bits
// becomes 8 by 3 with 16 bytes a row and 48 in all. QueryWidth then reports 8, not 5.
void Canvas::SetSize(uint32_t width, uint32_t height, int keepRows) {
    if (!(flags_ & kSubCanvas))
        width = (width + 3) & ~3u;
    // Computed in 64 bits because 65535 by 65535 at 48 bits would wrap in 32. The limits are
    // tested before the values are narrowed to 16-bit fields.
    const uint64_t bits = uint64_t(width) * uint64_t(height) * depth_;
    const uint64_t bytes = bits / 8 * ((flags_ & kDoubleRows) ? 2 : 1);
    // Leaves an empty canvas with the error set; even the depth is zeroed. A view's pixels are
    // only forgotten, since the parent owns them.
    auto fail = [&]() {
        if ((flags_ & kOwnBuffer) && !(flags_ & kSubCanvas) && pixels_)
            CanvasPool().Free(&pixels_);
        if (rowTable_)
            CanvasPool().Free(&rowTable_);
        bufferCapacity_ = rowCapacity_ = byteSize_ = pixelCount_ = rowBytes_ = 0;
        pixels_ = nullptr;
        width_ = height_ = depth_ = 0;
        pitch_ = 0;
        error_ = kErrorCreate;
    };
    if (width > 0xFFFF || height > 0xFFFF || bytes > canvas_detail::kMaxCanvasBytes) {
        DebugMessageF("Canvas size %u by %u at %u bits is too large", width, height, depth_);
        fail();
        return;
    }
    width_ = static_cast<uint16_t>(width);
    height_ = static_cast<uint16_t>(height);
    pixelCount_ = width * height;
    byteSize_ = width * height * depth_ / 8;
    rowBytes_ = width * depth_ / 8;
    // The sign records the layout, negative for bottom-up. Views compare this value at Lock, so a
    // parent that changes direction makes them rebuild their rows.
    pitch_ = (flags_ & kTopDown) ? int32_t(rowBytes_) : -int32_t(rowBytes_);
    // Double rows put a second area of equal width behind each row: 8 pixels at 16 bits take 32
    // bytes a row, with the second area starting at byte 16.
    if (flags_ & kDoubleRows) {
        byteSize_ *= 2;
        rowBytes_ *= 2;
        pitch_ *= 2;
    }
    // keepRows matters to views only; other canvases go on to the allocation test below.
    if (keepRows == 1 && (flags_ & kSubCanvas))
        return;
    // A view's table is sized for the parent's full height, so the view can later move or grow
    // within that height without a new allocation.
    const uint32_t rows = (flags_ & kSubCanvas) && parent_ ? parent_->height_ : height_;
    // A table is reused only with kKeepAllocations and enough capacity. It then still holds the
    // old offsets until BuildRowTable or Lock rewrites them.
    if (rows > rowCapacity_ || !(flags_ & kKeepAllocations) || !rowTable_) {
        if (rowTable_)
            CanvasPool().Free(&rowTable_);
        rowCapacity_ = 0;
        if (rows == 0)
            return;
        if (CanvasPool().Allocate(&rowTable_, rows * 4, __FILE__, __LINE__) != 0) {
            rowTable_ = nullptr;
            fail();
            return;
        }
        std::memset(rowTable_, 0, size_t(rows) * 4);
        rowCapacity_ = rows;
    }
}

// Releases the storage but leaves sizes, depth and the flags other than kLocked as they were. The
// palette is not deleted, because the canvas does not own it.
void Canvas::Destroy() {
    if (rowTable_)
        CanvasPool().Free(&rowTable_);
    if ((flags_ & kOwnBuffer) && !(flags_ & kSubCanvas)) {
        if (pixels_)
            CanvasPool().Free(&pixels_);
    }
    if (!(flags_ & kSubCanvas))
        pixels_ = nullptr;
    bufferCapacity_ = 0;
    rowCapacity_ = 0;
    if (surface_ || backSurface_) {
        // Textures are counted at 4 bytes a pixel whatever their depth, so 64 by 32 takes off
        // 8192. This needs the width and height the texture had, so they must not be changed
        // before this point.
        if (flags_ & kTexture)
            canvas_detail::Display().textureBytes -= int32_t(width_) * height_ * 4;
        // This pointer refers to something surface_ owns, so it is dropped before surface_ goes.
        chainBack_ = nullptr;
        backSurface_.reset();
        surface_.reset();
        pixels_ = nullptr;
    }
    pitch_ = 0;
    flags_ &= ~kLocked;
}

// Changes the size of an own buffer, whose contents are cleared, or of a view, which is cut to its
// parent. Surface canvases are refused with an assertion.
void Canvas::Resize(uint32_t width, uint32_t height) {
    if (!(flags_ & (kOwnBuffer | kSubCanvas))) {
        ENGINE_ASSERT();
        return;
    }
    if (flags_ & kSubCanvas) {
        if (!parent_)
            return;
        // The parent may have shrunk past the view's corner since the view was placed. The
        // comparison then yields 0 where a plain subtraction would become a huge unsigned width.
        width = std::min<uint32_t>(width, parent_->width_ > x_ ? parent_->width_ - x_ : 0);
        height = std::min<uint32_t>(height, parent_->height_ > y_ ? parent_->height_ - y_ : 0);
        SetSize(width, height, 1);
        // Forces the next Lock to copy the parent's row offsets for the new height.
        pitch_ = 0;
        return;
    }
    // A zero size is refused before anything changes: the old size and pixels remain and only the
    // error is set.
    if (width == 0 || height == 0) {
        DebugMessageF("Canvas size %u by %u cannot be created", width, height);
        error_ = kErrorCreate;
        return;
    }
    // An old error would otherwise be taken for a failure of the SetSize call that follows.
    error_ = 0;
    SetSize(width, height, 1);
    if (error_)
        return;
    // With kKeepAllocations the capacity stays at its largest size: 64 by 64 at 8 bits holds 4096
    // bytes, and shrinking to 32 by 32 reuses them, as does growing back.
    if (byteSize_ > bufferCapacity_ || !(flags_ & kKeepAllocations)) {
        if (pixels_)
            CanvasPool().Free(&pixels_);
        bufferCapacity_ = 0;
        if (CanvasPool().Allocate(&pixels_, byteSize_, __FILE__, __LINE__) != 0) {
            pixels_ = nullptr;
            CanvasPool().Free(&rowTable_);
            rowCapacity_ = 0;
            error_ = kErrorCreate;
            return;
        }
        bufferCapacity_ = byteSize_;
    }
    std::memset(pixels_, 0, byteSize_);
    BuildRowTable(static_cast<int32_t>(rowBytes_), height_, (flags_ & kTopDown) ? 1 : 0);
}

// Returns this canvas, or null when the new corner lies outside the parent, in which case the view
// stays where it was. The size is cut to the parent as at creation.
Canvas* Canvas::MoveSubCanvas(int x, int y, int width, int height) {
    if (!(flags_ & kSubCanvas) || !parent_) {
        ENGINE_ASSERT();
        return nullptr;
    }
    if (x < 0 || y < 0 || x >= parent_->width_ || y >= parent_->height_) {
        DebugMessage("Tried to move a sub-canvas out of bounds.");
        error_ = kErrorMoveSubCanvas;
        return nullptr;
    }
    width = std::max(0, std::min(width, parent_->width_ - x));
    height = std::max(0, std::min(height, parent_->height_ - y));
    // An unchanged rectangle keeps its row table and pitch, so no rebuild is forced.
    if (x == x_ && y == y_ && width == width_ && height == height_)
        return this;
    x_ = static_cast<uint16_t>(x);
    y_ = static_cast<uint16_t>(y);
    // All sizes follow, not only width and height; the row table is rebuilt at the next lock.
    // A parent made taller since the table was sized needs a longer one.
    SetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
            static_cast<uint32_t>(height) <= rowCapacity_ ? 1 : 0);
    // Moving does not alter the parent's pitch, which is all Lock compares. Without this reset the
    // view could go on using the offsets of its old position.
    pitch_ = 0;
    return this;
}

// Changes only the order in which rows are addressed. The pixels stay in place, so an existing
// picture in an own buffer appears upside down afterwards.
void Canvas::SetTopDown(int topDown) {
    if (topDown)
        flags_ |= kTopDown;
    else
        flags_ &= ~kTopDown;
    if ((flags_ & kOwnBuffer) && !(flags_ & kSubCanvas)) {
        pitch_ = topDown ? int32_t(rowBytes_) : -int32_t(rowBytes_);
        BuildRowTable(static_cast<int32_t>(rowBytes_), height_, topDown ? 1 : 0);
    } else {
        // Views and surfaces take their offsets at Lock, and until then the zero pitch makes
        // Drawable false.
        pitch_ = 0;
    }
}

// Fills the table with byte offsets from pixels_, the lowest address of the buffer. Three rows of
// 8 bytes give 0, 8, 16 top-down and 16, 8, 0 bottom-up. The sign of pitch is ignored; topDown
// alone decides the direction.
void Canvas::BuildRowTable(int32_t pitch, uint32_t rows, int topDown) {
    if (!rowTable_)
        return;
    rows = std::min(rows, rowCapacity_);
    const int32_t step = pitch < 0 ? -pitch : pitch;
    for (uint32_t i = 0; i < rows; ++i)
        rowTable_[i] = topDown ? int32_t(i) * step : int32_t(rows - 1 - i) * step;
}

uint8_t* Canvas::QueryLinePtr(int y) const {
    if (!pixels_ || !rowTable_ || y < 0 || y >= height_) {
        ENGINE_ASSERT();
        return nullptr;
    }
    // A view's offsets already include its left column, so the result points at the view's own x
    // 0.
    return pixels_ + rowTable_[y];
}

// Makes pixels_ and the row table usable for drawing. An own buffer needs only a check, a surface
// is locked through the display, and a view borrows from its parent. The view does not lock the
// parent, so a parent on a surface has to be locked first.
ERRORSTATUS Canvas::Lock(int* restored) {
    if (restored)
        *restored = 0;
    if (surface_ || (flags_ & (kSurface | kSystemSurface | kTexture))) {
        if (LockSurface(restored) != ERRORSTATUS_OK)
            return ERRORSTATUS_FAILED;
    } else if (flags_ & kSubCanvas) {
        const Canvas* parent = parent_;
        // The parent may have been resized or not yet locked since the view was set up. A view
        // that no longer fits, or whose table is too short, is refused before any offset is read.
        if (!parent || !parent->pixels_ || !parent->rowTable_ || parent->pitch_ == 0 || x_ + width_ > parent->width_ ||
            y_ + height_ > parent->height_ || !rowTable_ || height_ > rowCapacity_) {
            ENGINE_ASSERT();
            return ERRORSTATUS_FAILED;
        }
        // Taken afresh at each lock, because the parent's buffer may have been reallocated or its
        // surface mapped elsewhere.
        pixels_ = parent->pixels_;
        if (pitch_ != parent->pitch_) {
            pitch_ = parent->pitch_;
            const int bpp = BytesPerPixel();
            // A view created with kDoubleRows looks at the parent's second row area: x 2 on a
            // parent 8 wide gives column 10, which is byte 20 at 16 bits.
            const int32_t column = (flags_ & kDoubleRows) ? x_ + parent->width_ : x_;
            for (uint32_t i = 0; i < height_; ++i)
                rowTable_[i] = parent->rowTable_[y_ + i] + column * bpp;
        }
    } else if (!pixels_ || !rowTable_) {
        // Storage that failed to come into being cannot be drawn into.
        return ERRORSTATUS_FAILED;
    }
    // This is a flag and not a count, so one Unlock clears it however many Lock calls came before.
    flags_ |= kLocked;
    return ERRORSTATUS_OK;
}

platform::Surface* Canvas::QueryBackSurface() const {
    if (chainBack_)
        return chainBack_;
    return backSurface_.get();
}

// Locks the back surface if there is one, otherwise the surface itself, and takes over its address
// and pitch. A lost surface is restored and tried once more; a second loss ends the attempt.
ERRORSTATUS Canvas::LockSurface(int* restored) {
    if (!surface_) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    platform::Surface* target = QueryBackSurface() ? QueryBackSurface() : surface_.get();
    uint8_t* memory = nullptr;
    int32_t pitch = 0;
    platform::DisplayResult result = platform::DisplayResult::kFailed;
    for (int attempt = 0; attempt < 2; ++attempt) {
        result = target->Lock(&memory, &pitch);
        if (result != platform::DisplayResult::kSurfaceLost || attempt == 1)
            break;
        // Set before the restore is tried, so it can read 1 even when Lock then fails.
        if (restored)
            *restored = 1;
        platform::DisplayResult restore;
        if (chainBack_) {
            // The back buffer of a chain comes back with its front surface.
            DebugMessage("Trying to restore primary surface. (back was implicit)");
            restore = surface_->Restore();
        } else if (backSurface_) {
            restore = backSurface_->Restore();
        } else {
            DebugMessage("Trying to restore primary surface.");
            restore = surface_->Restore();
        }
        if (restore != platform::DisplayResult::kOk)
            return ERRORSTATUS_FAILED;
        DebugMessage("Lock: Surface is Restored.");
    }
    if (result != platform::DisplayResult::kOk || !memory || target->Width() < width_ || target->Height() < height_) {
        DebugMessage("Lock Error.");
        return ERRORSTATUS_FAILED;
    }
    pixels_ = memory;
    // The address is taken at each lock, but the table holds only offsets and needs rebuilding
    // just when the pitch changes. Rows are built top-down whatever kTopDown says.
    if (pitch != pitch_) {
        pitch_ = pitch;
        BuildRowTable(pitch_, height_, 1);
    }
    return ERRORSTATUS_OK;
}

void Canvas::Unlock() {
    if (surface_) {
        // Must select the same surface as LockSurface did, so the back surface may not be
        // exchanged between the two calls.
        platform::Surface* target = QueryBackSurface() ? QueryBackSurface() : surface_.get();
        target->Unlock();
    }
    flags_ &= ~kLocked;
}

// Ownership stays with the caller: the palette must outlive its use here, and the previous one is
// handed back.
Palette* Canvas::SetPalette(Palette* palette) {
    Palette* previous = palette_;
    palette_ = palette;
    return previous;
}

void Canvas::SetRGBColor(uint32_t rgb) {
    color_ = rgb;
    pixelColor_ = RGBToPixel16(rgb);
}

// What index means depends on the depth: the pixel value itself at 8 bits, a palette entry at 16
// and an RGB colour at 32. Other depths assert and keep the old colour.
void Canvas::SetPaletteColor(uint32_t index) {
    switch (depth_) {
    case 8:
        color_ = index;
        break;
    case 16: {
        const Palette* palette = palette_ ? palette_ : canvas_detail::Display().globalPalette;
        // Without any palette the colour is black.
        color_ = palette ? palette->QueryEntryRGB(index & 0xFF, 0) : 0;
        pixelColor_ = RGBToPixel16(color_);
        break;
    }
    case 32:
        color_ = index;
        pixelColor_ = RGBToPixel16(index);
        break;
    default:
        ENGINE_ASSERT();
        break;
    }
}
