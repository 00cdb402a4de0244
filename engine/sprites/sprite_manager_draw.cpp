// The drawing entry points of SpriteManager: the checks every draw shares, placement by hot spot,
// rejection, and the hand-over to the blitters.
#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/display_format.h"
#include "engine/sprites/sprite_blit.h"
#include "engine/sprites/sprite_blit_effects.h"
#include "engine/sprites/sprite_draw_setup.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/sprites/sprite_placement.h"
#include "engine/sprites/sprite_spans.h"

namespace {

using namespace sprite_format;

// A macro rather than a function, so that __LINE__ gives the line of the check that failed.
#define SPRMAN_ASSERT() _AssertMsg("SPRMAN", __LINE__)

// Slot numbers from here up are taken for uninitialised memory rather than real slots.
constexpr uint16_t kSlotLimit = 0xCCCC;

} // namespace

// Hands back the old target so that a caller can draw elsewhere and then restore it. Only the
// pointer is stored, so the canvas has to stay alive while it is associated. Null is accepted
// here; PrepareSprite then asserts and refuses each draw.
Canvas* SpriteManager::AssociateCanvas(Canvas* canvas) {
    Canvas* previous = target_;
    target_ = canvas;
    return previous;
}

// Serves the target, the depth canvas and the pattern canvas alike. On false the view is left
// untouched, so a caller must not read it.
bool SpriteManager::TargetView(const Canvas* canvas, PixelView* view) const {
    if (!canvas || !canvas->QueryPixels() || !canvas->QueryRowTable() || !canvas->QueryWidth() ||
        !canvas->QueryHeight())
        return false;
    // A surface's pixels are only where they are while it is locked.
    if (canvas->QuerySurface() && !canvas->QueryLocked())
        return false;
    view->pixels = canvas->QueryPixels();
    view->rowTable = canvas->QueryRowTable();
    view->pitch = canvas->QueryPitch();
    view->width = canvas->QueryWidth();
    view->height = canvas->QueryHeight();
    view->depth = canvas->QueryDepth();
    return true;
}

// Null comes back in three ways: quietly for kNone, with an assertion for a book not in use or a
// slot out of range, and quietly again for an empty slot, whose table entry is itself null. With
// limitSlot set, slots from kSlotLimit up are refused even if the book is large enough to have
// them.
const uint8_t* SpriteManager::LookUpSprite(uint16_t book, uint16_t slot, bool limitSlot) const {
    if (book == kNone || slot == kNone)
        return nullptr;
    if (!InUse(book) || slot >= entries_[book].book.count || (limitSlot && slot >= kSlotLimit)) {
        SPRMAN_ASSERT();
        return nullptr;
    }
    return entries_[book].book.sprites[slot];
}

// The lookup for calls that need a target. IsPixelSet and QuerySpriteRect go straight to
// LookUpSprite and so work without a canvas.
const uint8_t* SpriteManager::PrepareSprite(uint16_t book, uint16_t slot, bool limitSlot) {
    if (!target_) {
        SPRMAN_ASSERT();
        return nullptr;
    }
    return LookUpSprite(book, slot, limitSlot);
}

// The common start of the draws that place with a shift: lookup, setup, then placement, in that
// order because placement needs both the sprite's header and the view's size. Null means there is
// nothing to draw. The caller's x, y and flags are changed in place.
const uint8_t* SpriteManager::BeginDraw(uint16_t book, uint16_t slot, uint32_t* flags, int32_t shift, bool limitSlot,
                                        int32_t* x, int32_t* y, DrawSetup* setup) {
    const uint8_t* sprite = PrepareSprite(book, slot, limitSlot);
    if (!sprite || !Setup(book, setup))
        return nullptr;
    // Place has dealt with the hot spot once it succeeds, so its two flag bits are cleared
    // afterwards and the blitters get a finished position.
    if (!sprite_placement::Place(QuerySpriteHeader(sprite), *flags, shift, setup->view.width, setup->view.height, x, y))
        return nullptr;
    *flags &= ~(kDrawAtHotSpot | kDrawAddHotSpot);
    return sprite;
}

// Indexes entries_ without checking the book, so call it only after PrepareSprite has returned a
// sprite.
bool SpriteManager::Setup(uint16_t book, DrawSetup* setup) {
    if (!TargetView(target_, &setup->view)) {
        SPRMAN_ASSERT();
        return false;
    }
    const BookEntry& entry = entries_[book];
    setup->format = CurrentDisplayFormat16();
    setup->book.format = entry.book.format;
    setup->book.flags = entry.book.flags;
    setup->book.palette16 = QueryBookPalette16(book);
    setup->book.paletteSet16 = QueryBookPaletteSet16(book);
    // 8N sprites (of 8N books and of 16-bit books with depth tags) take the set's table first.
    if (setup->view.depth == 16 && (entry.book.format == kType8N || entry.book.format == kType16Compressed))
        setup->book.pairs16 =
            QueryPairTable(book, setup->book.paletteSet16 ? setup->book.paletteSet16 : setup->book.palette16);
    // This points into the same DrawSetup, and palette32 below may be its table32. Fill the setup
    // where it will be used: a copy would still refer to the original.
    setup->colors.format = &setup->format;
    setup->colors.drawPixel = drawPixel_;
    setup->colors.drawIndex = static_cast<uint8_t>(drawValue_);
    setup->colors.canvasPixel = target_->QueryPixelColor();
    setup->colors.canvasIndex = static_cast<uint8_t>(target_->QueryColor());
    if (setup->view.depth == 32) {
        // The palette set's table first, then the book's own (or the default) palette.
        const uint32_t* set = QueryBookPaletteSet32(book);
        // The own table is expanded into table32 only when there is no set. If neither source
        // yields colours the pointer is null.
        setup->colors.palette32 = set ? set : QueryBookPalette32(book, setup->table32) ? setup->table32 : nullptr;
        // Highlight runs take the colour of the last SetDrawColorIndex, 0xBBGGRR as 0x00RRGGBB.
        const uint32_t c = drawColorFromIndex_;
        // Swaps the outer bytes and keeps the middle one: 0xFF8040 becomes 0x400000 | 0x8000 |
        // 0xFF, which is 0x4080FF.
        setup->colors.drawPixel32 = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        setup->colors.canvasPixel32 = target_->QueryColor();
    }
    return true;
}

// Reports once for each book entry as long as its flag stays set; a sprite drawn every frame would
// otherwise flood the log. The message gives both the book's format and the sprite's own type,
// since the two can differ.
void SpriteManager::ReportUndrawable(uint16_t book, const uint8_t* sprite, int32_t depth) {
    BookEntry& entry = entries_[book];
    if (entry.reportedUndrawable)
        return;
    entry.reportedUndrawable = true;
    char name[kNameSize];
    QueryBookName(book, name);
    DebugMessageF("Sprite book %s (format %u): sprites of type %u are not drawn on a %d-bit canvas", name,
                  static_cast<unsigned>(entry.book.format), static_cast<unsigned>(QuerySpriteHeader(sprite).type),
                  static_cast<int>(depth));
}

// Returns 1 only when the blitter reports kDrawn. A 0 covers a bad slot and a sprite rejected by
// placement as well as one the blitter can't draw, and only the last is reported. The clip is
// left, top, right, bottom, as TileSprite passes it, or null for none.
int SpriteManager::DrawSprite(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t shift,
                              const int32_t* clip) {
    DrawSetup setup;
    const uint8_t* sprite = BeginDraw(book, slot, &flags, shift, true, &x, &y, &setup);
    if (!sprite)
        return 0;
    // Declared outside the call because QuerySpans is given its address and the blitter works with
    // the result.
    sprite_spans::SpanList list;
    const auto result = sprite_blit::Blit(sprite, setup.book, x, y, flags, ClipToView(setup.view, clip), setup.view,
                                          setup.colors, QuerySpans(book, slot, sprite, &list));
    if (result != sprite_blit::kDrawn) {
        ReportUndrawable(book, sprite, setup.view.depth);
        return 0;
    }
    return 1;
}

// Follows the path of DrawSprite, but without a span list and without reporting a sprite the
// blitter turns down.
int SpriteManager::DrawSpriteColored(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags, int32_t shift,
                                     const int32_t* clip) {
    DrawSetup setup;
    const uint8_t* sprite = BeginDraw(book, slot, &flags, shift, true, &x, &y, &setup);
    if (!sprite)
        return 0;
    const auto result = sprite_blit::BlitColored(sprite, setup.book, x, y, flags, ClipToView(setup.view, clip),
                                                 setup.view, setup.colors);
    return result == sprite_blit::kDrawn ? 1 : 0;
}

// Repeats the steps of BeginDraw by hand because PlaceMirrored has to stand in for Place. There is
// no shift and no caller's clip.
int SpriteManager::DrawSpriteMirrored(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags) {
    const uint8_t* sprite = PrepareSprite(book, slot, true);
    DrawSetup setup;
    if (!sprite || !Setup(book, &setup))
        return 0;
    if (!sprite_placement::PlaceMirrored(QuerySpriteHeader(sprite), flags, setup.view.width, setup.view.height, &x, &y))
        return 0;
    flags &= ~(kDrawAtHotSpot | kDrawAddHotSpot);
    const auto result = sprite_blit::BlitMirrored(sprite, setup.book, x, y, flags, ClipToView(setup.view, nullptr),
                                                  setup.view, setup.colors);
    if (result != sprite_blit::kDrawn) {
        ReportUndrawable(book, sprite, setup.view.depth);
        return 0;
    }
    return 1;
}

int SpriteManager::DrawSpriteDepthTested(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                         uint16_t depthBase, int32_t shift) {
    DrawSetup setup;
    PixelView depth;
    const uint8_t* sprite = BeginDraw(book, slot, &flags, shift, false, &x, &y, &setup);
    if (!sprite)
        return 0;
    // Checked only after BeginDraw, so a sprite that is rejected anyway raises no assertion about
    // the depth canvas.
    if (!TargetView(depth_, &depth)) {
        SPRMAN_ASSERT();
        return 0;
    }
    // Books whose literals carry depth tags are tested pixel by pixel, the others by the row's
    // ramp depth.
    const bool tagged = (setup.book.flags & kBookDepthTags) && !(setup.book.flags & kBookAlphaRuns);
    // The choice goes by the sprite's own type, not the book's format, because a 16-bit book can
    // hold 8N sprites. A book with both depth tags and alpha runs does not count as tagged and
    // takes one of the two ramp blitters.
    const uint16_t type = QuerySpriteHeader(sprite).type;
    const ClipBox box = ClipToView(setup.view, nullptr);
    sprite_blit::Result result;
    if (tagged)
        result = sprite_blit::BlitDepthTagged(sprite, setup.book, x, y, flags, depthBase, box, setup.view, depth,
                                              setup.colors);
    else if (type == kType16Compressed || type == kType8N)
        result = sprite_blit::BlitDepthRampN(sprite, setup.book, x, y, flags, depthBase, box, setup.view, depth,
                                             setup.colors);
    else
        result = sprite_blit::BlitDepthRamp(sprite, setup.book, x, y, flags, depthBase, box, setup.view, depth,
                                            setup.colors);
    if (result != sprite_blit::kDrawn) {
        ReportUndrawable(book, sprite, setup.view.depth);
        return 0;
    }
    return 1;
}

// Draws into the target canvas, not into depth_, with the depth value taking the place of a
// colour.
int SpriteManager::DrawSpriteDepthMap(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags,
                                      uint16_t value, int32_t shift) {
    // Leaves quietly where LookUpSprite would assert, which is why BeginDraw is then called with
    // limitSlot off. kNone is let through, since the lookup turns it away without an assertion
    // too.
    if (slot != kNone && slot >= kSlotLimit)
        return 0;
    DrawSetup setup;
    const uint8_t* sprite = BeginDraw(book, slot, &flags, shift, false, &x, &y, &setup);
    if (!sprite)
        return 0;
    const uint16_t type = QuerySpriteHeader(sprite).type;
    // Books with depth tags write each pixel's own depth, `value` plus its tag.
    if ((setup.book.flags & kBookDepthTags) && (type == kType16Compressed || type == kType8N)) {
        const auto written = sprite_blit::WriteDepthN(sprite, setup.book, x, y, flags, value,
                                                      ClipToView(setup.view, nullptr), setup.view, setup.colors);
        return written == sprite_blit::kDrawn ? 1 : 0;
    }
    // A tagged book gets this far only with a sprite of neither N type, and that has no depth form
    // here. Untagged books may go on with the three types named.
    if ((setup.book.flags & kBookDepthTags) ||
        (type != kType16Uncompressed && type != kType8N && type != kType16Compressed)) {
        ReportUndrawable(book, sprite, setup.view.depth);
        return 0;
    }
    // Setup has already copied the canvas's pixel colour, so the new value must go into the setup
    // as well or the blitter would use the old one. The canvas keeps the value after the call.
    target_->SetPixelColor(value);
    setup.colors.canvasPixel = value;
    const ClipBox box = ClipToView(setup.view, nullptr);
    const auto result =
        type == kType16Compressed
            ? sprite_blit::Blit16NColored(sprite, setup.book, x, y, flags, box, setup.view, setup.colors)
            : sprite_blit::BlitColored(sprite, setup.book, x, y, flags, box, setup.view, setup.colors);
    return result == sprite_blit::kDrawn ? 1 : 0;
}

int SpriteManager::DrawSpriteTextured(int32_t x, int32_t y, uint16_t book, uint16_t slot, int32_t originX,
                                      int32_t originY, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                      int32_t sourceHeight, Canvas* pattern, uint32_t flags) {
    const uint8_t* sprite = PrepareSprite(book, slot, false);
    DrawSetup setup;
    sprite_blit::Pattern tiles;
    if (!sprite || !Setup(book, &setup))
        return 0;
    if (!TargetView(pattern, &tiles.view)) {
        SPRMAN_ASSERT();
        return 0;
    }
    const SpriteHeader header = QuerySpriteHeader(sprite);
    sprite_placement::ApplyHotSpot(header, flags, &x, &y);
    flags &= ~(kDrawAtHotSpot | kDrawAddHotSpot);
    // A sprite 10 wide is off the view at x = -10 but still shows one column at x = -9.
    if (x >= setup.view.width || y >= setup.view.height || x <= -header.width || y <= -header.height)
        return 0;
    // In C++ the remainder takes the sign of the value, so a size is added and the remainder taken
    // again: for -3 and 8 that is -3, then 5, then 5. The size must be positive, hence the checks
    // before each use. The 64-bit value keeps the sum of two 32-bit positions from overflowing.
    auto wrap = [](int64_t value, int32_t size) { return static_cast<int32_t>(((value % size) + size) % size); };
    if (setup.book.format == kType8N && setup.view.depth != 8) {
        // The whole pattern canvas, its phase counted from the origin added to the position.
        tiles.width = tiles.view.width;
        tiles.height = tiles.view.height;
        if (tiles.width <= 0 || tiles.height <= 0)
            return 0;
        // The source rectangle arguments play no part in this branch. With x = 10, originX = 3 and
        // a width of 8 the phase is 13 % 8 = 5.
        tiles.colPhase = wrap(int64_t(x) + originX, tiles.width);
        tiles.rowPhase = wrap(int64_t(y) + originY, tiles.height);
    } else {
        tiles.left = sourceX;
        tiles.top = sourceY;
        tiles.width = sourceWidth;
        tiles.height = sourceHeight;
        if (sourceWidth <= 0 || sourceHeight <= 0)
            return 0;
        // Here the origin is subtracted: the same x = 10, originX = 3 and width 8 give 7 % 8 = 7.
        tiles.colPhase = wrap(int64_t(x) - originX, sourceWidth);
        tiles.rowPhase = wrap(int64_t(y) - originY, sourceHeight);
    }
    const auto result = sprite_blit::BlitTextured(sprite, setup.book, x, y, flags, ClipToView(setup.view, nullptr),
                                                  setup.view, setup.colors, tiles);
    if (result != sprite_blit::kDrawn) {
        ReportUndrawable(book, sprite, setup.view.depth);
        return 0;
    }
    return 1;
}

void SpriteManager::TileSprite(int32_t x, int32_t y, int32_t width, int32_t height, uint16_t book, uint16_t slot,
                               uint32_t flags) {
    uint16_t w = 0, h = 0;
    if (QuerySpriteInfo(book, slot, &w, &h, nullptr, nullptr) != ERRORSTATUS_OK) {
        SPRMAN_ASSERT();
        return;
    }
    PixelView view;
    // A zero width or height has to stop here, as the loops below step by them and would not
    // advance.
    if (w == 0 || h == 0 || !TargetView(target_, &view))
        return; // nothing to repeat, or nowhere to draw
    // The clip cuts the last column and row of tiles to the area. With 16-pixel tiles and a width
    // of 40 from x = 0, tiles start at 0, 16 and 32, and the last shows 8 columns.
    const int32_t clip[4] = {x, y, x + width, y + height};
    const int32_t right = std::min(x + width, view.width);
    const int32_t bottom = std::min(y + height, view.height);
    for (int32_t cx = x; cx < right; cx += w) {
        // Tiles wholly left of the view are skipped one by one, so the visible ones stay aligned
        // to x. The rows do the same with y.
        if (cx + w <= 0)
            continue;
        for (int32_t cy = y; cy < bottom; cy += h) {
            if (cy + h <= 0)
                continue;
            DrawSprite(cx, cy, book, slot, flags, 0, clip);
        }
    }
}

int SpriteManager::IsPixelSet(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags) {
    if (book == kNone)
        return 0;
    // LookUpSprite would turn this slot away without a word; the branch exists for its message,
    // and the result is 0 either way.
    if (slot == kNone && InUse(book) && entries_[book].book.format == kType8N) {
        DebugMessage("Error in sprman8n, explosion sprite causing invalid sprite page. Error created in starship in "
                     "the DestroyShip() method by adding explosion sprite.");
        return 0;
    }
    const uint8_t* sprite = LookUpSprite(book, slot, false);
    if (!sprite)
        return 0;
    const SpriteHeader header = QuerySpriteHeader(sprite);
    // With this flag x and y count from the hot spot, so for a hot spot at 5, 7 the point 0, 0
    // tests the sprite's pixel 5, 7. Without it they count from the sprite's corner.
    if (flags & kDrawAtHotSpot) {
        x += header.hotX;
        y += header.hotY;
    }
    const BookEntry& entry = entries_[book];
    return sprite_blit::IsPixelSet(sprite, {entry.book.format, entry.book.flags, nullptr, nullptr}, x, y);
}

// x and y go in as the drawing position and come out adjusted for the hot spot. On 0 none of the
// outputs is written.
int SpriteManager::QuerySpriteRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height, uint16_t book,
                                   uint16_t slot, uint32_t flags) {
    const uint8_t* sprite = LookUpSprite(book, slot, false);
    if (!sprite)
        return 0;
    const SpriteHeader header = QuerySpriteHeader(sprite);
    // Any of the four pointers may be null; a missing coordinate counts as 0 and is not written
    // back.
    int32_t px = x ? *x : 0, py = y ? *y : 0;
    sprite_placement::ApplyHotSpot(header, flags, &px, &py);
    if (x)
        *x = px;
    if (y)
        *y = py;
    if (width)
        *width = header.width;
    if (height)
        *height = header.height;
    return 1;
}

// Compares the rectangle with the canvas size only, so it needs no locked surface. A sprite that
// just touches an edge from outside does not count.
int SpriteManager::IsSpriteOnCanvas(int32_t x, int32_t y, uint16_t book, uint16_t slot, uint32_t flags) {
    int32_t w = 0, h = 0;
    if (!target_ || !QuerySpriteRect(&x, &y, &w, &h, book, slot, flags))
        return 0;
    return x < target_->QueryWidth() && y < target_->QueryHeight() && x > -w && y > -h ? 1 : 0;
}
