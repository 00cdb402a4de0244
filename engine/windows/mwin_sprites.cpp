// The sprite side of the window base: backgrounds painted by the draw style, sizing to a sprite,
// frames, the focus cursor, the sprite mouse cursor and the module's click-sound mixer.
#include "engine/core/debug_log.h"
#include "engine/graphics/bitmap_painter.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_state.h"

using mwin_state::State;

namespace {

// Draw flag that puts the sprite's hot spot on the given point; with 0 its top-left corner goes
// there instead.
constexpr uint32_t kAtHotSpot = 1;

// Either half being kNoSprite means there is no sprite. Book slot 0 passes here, unlike in
// DrawFrame.
bool IsSet(uint16_t book, uint16_t sprite) {
    return book != MWin::kNoSprite && sprite != MWin::kNoSprite;
}

} // namespace

void MWinSetMouseSprite(uint16_t book, uint16_t sprite) {
    State().mouseBook = book;
    State().mouseSprite = sprite;
}

// Returns the book slot, not the sprite number within it.
uint16_t MWinQueryMouseSprite() {
    return State().mouseBook;
}

void MWinSetMouseSpriteManager(SpriteManager* sprites) {
    State().mouseSprites = sprites;
}

void MWinSetSoundMixer(DigiMix* mixer) {
    State().mixer = mixer;
}

DigiMix* MWinQuerySoundMixer() {
    return State().mixer;
}

// Returns 0 on success. With no manager, or a sprite the manager can't describe, it returns 1
// before touching size, position or sizing hot spot.
int MWin::SizeToSprite(uint16_t book, uint16_t sprite, SpriteManager* sprites, int centre) {
    if (!sprites)
        sprites = sprites_;
    uint16_t width = 0, height = 0;
    int16_t hotX = 0, hotY = 0;
    if (!sprites || sprites->QuerySpriteInfo(book, sprite, &width, &height, &hotX, &hotY) != ERRORSTATUS_OK)
        return 1;
    // Kept because CalcCentre uses this hot spot for self-centred windows.
    sizingHotX_ = hotX;
    sizingHotY_ = hotY;
    SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    if (centre == 1) {
        const int32_t parentWidth = parent_ ? parent_->width_ : 0;
        const int32_t parentHeight = parent_ ? parent_->height_ : 0;
        // Puts the hot spot on the parent's centre: a 20x12 sprite with hot spot (10, 6) in a
        // 200x150 parent gives (99 - 10, 74 - 6) = (89, 68). Without a parent, -1 / 2 truncates to
        // 0, leaving just the negated hot spot.
        SetPosition(static_cast<int16_t>((parentWidth - 1) / 2 - hotX),
                    static_cast<int16_t>((parentHeight - 1) / 2 - hotY));
    }
    return 0;
}

// Copies nine entries, so the caller's array must hold that many but need not outlive the call.
// Null clears them all and turns the frame off.
void MWin::SetFrameSprites(uint16_t book, const uint16_t* sprites) {
    frameBook_ = book;
    hasFrameSprites_ = sprites != nullptr;
    for (int i = 0; i < 9; ++i)
        frameSprites_[i] = sprites ? sprites[i] : kNoSprite;
}

void MWin::DrawFrame() {
    if (frameBook_ == 0 || frameBook_ == kNoSprite || !hasFrameSprites_ || !sprites_)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(x_, y_, &sx, &sy);
    const int32_t right = width_ - 1, bottom = height_ - 1, cx = (width_ - 1) / 2, cy = (height_ - 1) / 2;
    // Entries run clockwise from the top-left corner, with the centre last. In a 21x11 window
    // entry 4, the bottom-right corner, lies at offset (20, 10).
    const int32_t points[9][2] = {{0, 0},       {cx, 0},     {right, 0}, {right, cy}, {right, bottom},
                                  {cx, bottom}, {0, bottom}, {0, cy},    {cx, cy}};
    for (int i = 0; i < 9; ++i)
        if (frameSprites_[i] != kNoSprite)
            sprites_->DrawSprite(sx + points[i][0], sy + points[i][1], frameBook_, frameSprites_[i], kAtHotSpot);
}

void MWin::DrawCursor() {
    if (!(flags_ & kHasFocus) || !IsSet(cursorBook_, cursorSprite_) || !sprites_)
        return;
    int16_t sx = 0, sy = 0, dx = 0, dy = 0;
    QueryScreenPosition(x_, y_, &sx, &sy);
    CalcCursorAlignment(&dx, &dy, width_, height_);
    sprites_->DrawSprite(sx + dx, sy + dy, cursorBook_, cursorSprite_, kAtHotSpot);
}

void MWin::DrawMouseSprite() {
    const auto& s = State();
    if (!s.mouseSprites || !canvas_ || !IsSet(s.mouseBook, s.mouseSprite))
        return;
    // The manager may be aimed at another canvas, so it is borrowed for this one draw and then
    // handed back as it was.
    Canvas* previous = s.mouseSprites->AssociateCanvas(canvas_);
    s.mouseSprites->DrawSprite(s.mouseX, s.mouseY, s.mouseBook, s.mouseSprite, kAtHotSpot);
    s.mouseSprites->AssociateCanvas(previous);
}

// An existing painter is reused after dropping its image; only one created here sets kOwnsPicture.
// The draw style becomes picture alone, replacing fill or sprite bits, even when the load fails.
ERRORSTATUS MWin::SetBitmap(const char* path) {
    if (!picture_) {
        picture_ = new BitmapPainter;
        flags_ |= kOwnsPicture;
    } else {
        picture_->ReleaseImage();
    }
    const ERRORSTATUS result = picture_->Load(path, 0);
    drawStyle_ = kStylePicture;
    return result;
}

void MWin::DeletePicture() {
    delete picture_;
    // Clearing the pointer makes a repeated call harmless and lets SetBitmap create a new painter.
    picture_ = nullptr;
    flags_ &= ~kOwnsPicture;
}

void MWin::DrawPicture() {
    if (!picture_ || !canvas_)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(x_, y_, &sx, &sy);
    // Canvas and position are set on every draw, so the picture follows a window that has moved.
    picture_->SetCanvas(canvas_);
    picture_->SetPosition(sx, sy);
    picture_->Draw(0, 0);
}

// Style bits combine, and the layers go down back to front: fill, tiles, picture, corner sprite,
// centred sprite.
void DefaultPaint(MWin* window) {
    const uint16_t style = window->QueryDrawStyle();
    uint32_t flags = window->QueryFlags();
    // Whatever an opaque background covers must be painted again on top of it.
    if (style &
        (MWin::kStyleFill | MWin::kStyleTile | MWin::kStylePicture | MWin::kStyleSprite | MWin::kStyleSpriteCentred))
        flags |= MWin::kRepaintChildren;
    if (flags & MWin::kAlwaysRedraw)
        flags |= MWin::kRepaintChildren;
    // Stored on the window, where the flag stays set until other code clears it.
    window->SetFlags(flags);
    int16_t sx = 0, sy = 0;
    window->QueryScreenPosition(window->QueryX(), window->QueryY(), &sx, &sy);
    const int16_t width = window->QueryWidth(), height = window->QueryHeight();
    if ((style & MWin::kStyleFill) && window->QueryCanvas()) {
        window->SetDrawColour(window->QueryBackColour());
        // The far corner is inclusive, hence the - 1: 30 pixels from x = 20 end at 49.
        window->QueryCanvas()->FillRect(sx, sy, sx + width - 1, sy + height - 1);
    }
    SpriteManager* sprites = window->QuerySpriteManager();
    if (sprites && (style & MWin::kStyleTile) && IsSet(window->QueryFillBook(), window->QueryFillSprite()))
        sprites->TileSprite(sx, sy, width, height, window->QueryFillBook(), window->QueryFillSprite(), 0);
    if (style & MWin::kStylePicture)
        window->DrawPicture();
    // Checked only now because the fill and the picture need no sprite manager.
    if (!sprites)
        return;
    const uint16_t book = window->QueryBackgroundBook(), sprite = window->QueryBackgroundSprite();
    if (!IsSet(book, sprite))
        return;
    if (style & MWin::kStyleSprite)
        sprites->DrawSprite(sx, sy, book, sprite, 0);
    if (style & MWin::kStyleSpriteCentred) {
        int16_t cx = 0, cy = 0;
        // Unless the window is self-centred, this is the parent's centre: a panel at (20, 10) in a
        // 200x150 parent gets (99, 74).
        window->CalcCentre(&cx, &cy, 0);
        sprites->DrawSprite(cx, cy, book, sprite, kAtHotSpot);
    }
}
