/*
 * Joins a VideoWindow to the engine's window callbacks, so that painting drives playback and key
 * messages end it. The constructor registers both callbacks. Open hands the movie its screen
 * position, opens it and switches always-redraw on; PaintCallback then gives the movie its turn
 * and copies the result onto a 16-bit canvas. Both ways of closing switch always-redraw off again
 * while the movie still counts as open. CreateBinkWindow builds such a window for a layout row.
 */
#include "engine/windows/bink_window.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/graphics/pixel_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_edit_fields.h"

namespace {

// Sizes below zero become 0 before the unsigned cast, which would turn -1 into 4294967295. Until
// the display format is derived, red and green widths fall back to 5 and 6.
VideoWindow MakeMovie(int16_t width, int16_t height) {
    const PixelFormat& format = DisplayPixelFormat();
    const uint32_t red = format.IsDerived() ? format.width[PixelFormat::kRed] : 5;
    const uint32_t green = format.IsDerived() ? format.width[PixelFormat::kGreen] : 6;
    return VideoWindow(static_cast<uint32_t>(width > 0 ? width : 0), static_cast<uint32_t>(height > 0 ? height : 0), 16,
                       red, green);
}

} // namespace

BinkWindow::BinkWindow(MWin* parent, uint32_t flags, uint16_t id, int16_t width, int16_t height)
    : MWin(parent), movie_(MakeMovie(width, height)) {
    SetSize(width, height);
    SetPosition(0, 0);
    SetPaintCallback(PaintCallback);
    SetMessageCallback(KeyCallback);
    SetID(id);
    SetFlags(QueryFlags() | flags);
}

BinkWindow::~BinkWindow() {
    movie_.Close();
}

int BinkWindow::Open(const char* path, uint32_t frameRate, int loop, int fullScreen) {
    int16_t sx = 0;
    int16_t sy = 0;
    // The position is passed on before the open check, so calling this on an open movie still
    // updates it, then returns 1 without taking the focus.
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    movie_.SetScreenPosition(sx, sy);
    if (movie_.IsOpen()) {
        return 1;
    }
    SetFocus();
    if (movie_.Open(path, frameRate, loop, fullScreen) != 0) {
        return 1;
    }
    if (movie_.QuerySwitchFailed()) {
        SetPosition(0, 0);
    }
    SetAlwaysRedraw(1);
    return 0;
}

void BinkWindow::Close() {
    if (movie_.IsOpen()) {
        SetAlwaysRedraw(0);
    }
    movie_.Close();
}

void BinkWindow::CloseAndRestore() {
    Hide(1);
    if (movie_.IsOpen()) {
        SetAlwaysRedraw(0);
    }
    movie_.CloseAndRestore();
}

void BinkWindow::Show() {
    MWin::Show();
    SetFocus();
}

void BinkWindow::PaintCallback(MWin* window) {
    DefaultPaint(window);
    auto* self = static_cast<BinkWindow*>(window);
    if (!self->movie_.IsOpen()) {
        return;
    }
    // Runs before the canvas checks, so the movie logic gets its turn even when there is nowhere
    // to copy to.
    self->movie_.Paint();
    Canvas* canvas = window->QueryCanvas();
    if (canvas == nullptr || canvas->QueryDepth() != 16 || canvas->QueryPixels() == nullptr ||
        canvas->QueryHeight() == 0) {
        return;
    }
    const int32_t* rows = canvas->QueryRowTable();
    // The step between rows comes from the first two table entries; a canvas one row high has no
    // second entry.
    const int32_t pitch = canvas->QueryHeight() > 1 ? rows[1] - rows[0] : canvas->QueryPitch();
    self->movie_.CopyToScreen(canvas->QueryPixels() + rows[0], pitch, canvas->QueryWidth(), canvas->QueryHeight());
}

uint32_t BinkWindow::KeyCallback(void* window, uint32_t message, MWinValue value, uint32_t) {
    auto* self = static_cast<BinkWindow*>(static_cast<MWin*>(window));
    const uint16_t code = static_cast<uint16_t>(message >> 16);
    if ((code == kEventKeyPress && value == kKeyEscape) || code == kEventKeyDown) {
        self->Close();
        return 1;
    }
    return 0;
}

MWin* CreateBinkWindow(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                       const int16_t* states, MWinFieldDef* row, int16_t*) {
    // The first state wins unless it is -1: {-1, 12} picks 12, while {-1, -1} stays negative and
    // skips the size lookup.
    const int16_t sprite = states ? (states[0] != -1 ? states[0] : states[1]) : -1;
    uint16_t width = 0, height = 0;
    const bool sized = sprite >= 0 && sprites &&
                       sprites->QuerySpriteSize(book, static_cast<uint16_t>(sprite), &width, &height) == ERRORSTATUS_OK;
    auto* window = new BinkWindow(parent, 0, id, static_cast<int16_t>(width), static_cast<int16_t>(height));
    window->SetDrawStyle(0);
    if (sized)
        window->SizeToSprite(book, static_cast<uint16_t>(sprite), sprites, 1);
    else
        DebugMessageF("MWinEditFields::Create - Unable to find sprite sizing graphic for %s", row ? row->graphic : "");
    return window;
}

void BinkWindowUpdateCallback(MWin*, void*, MWinFieldDef*) {}

void BinkWindowMessageCallback(MWin*, uint32_t*, MWinValue*, uint32_t*, void*, MWinFieldDef*, int*, uint32_t*) {}
