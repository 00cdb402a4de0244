#include "game/screens/widgets/fitted_layout.h"

#include <algorithm>

#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

namespace {

// The pixels of a sprite's far edges that a trimmed part keeps at its own far edges.
constexpr int32_t kEdge = 6;

// The groups of a layout draw its sprites with the window's default painter; controls with
// painters of their own are left to them.
bool DrawsSprite(const MWin* window) {
    return dynamic_cast<const MWinGroup*>(window) &&
           (window->QueryDrawStyle() & (MWin::kStyleSprite | MWin::kStyleSpriteCentred)) &&
           window->QueryBackgroundBook() != MWin::kNoSprite && window->QueryBackgroundSprite() != MWin::kNoSprite;
}

// The window's fill and tiles as ever, then its sprite from the window's corner, clipped to the
// window; a sprite larger than the window loses its middle, so both of its edges still show.
void PaintTrimmed(MWin* window) {
    const uint16_t style = window->QueryDrawStyle();
    window->SetDrawStyle(static_cast<uint16_t>(style & ~(MWin::kStyleSprite | MWin::kStyleSpriteCentred)));
    DefaultPaint(window);
    window->SetDrawStyle(style);
    window->SetFlags(window->QueryFlags() | MWin::kRepaintChildren);
    SpriteManager* sprites = window->QuerySpriteManager();
    const uint16_t book = window->QueryBackgroundBook(), sprite = window->QueryBackgroundSprite();
    uint16_t spriteWidth = 0, spriteHeight = 0;
    if (!sprites || !DrawsSprite(window) ||
        sprites->QuerySpriteInfo(book, sprite, &spriteWidth, &spriteHeight, nullptr, nullptr) != ERRORSTATUS_OK)
        return;
    int16_t sx = 0, sy = 0;
    window->QueryScreenPosition(window->QueryX(), window->QueryY(), &sx, &sy);
    const int32_t width = window->QueryWidth(), height = window->QueryHeight();
    const int32_t keepX = spriteWidth > width ? std::min(kEdge, width / 2) : 0;
    const int32_t keepY = spriteHeight > height ? std::min(kEdge, height / 2) : 0;
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 2; ++row) {
            const int32_t clip[4] = {column == 0 ? sx : sx + width - keepX, row == 0 ? sy : sy + height - keepY,
                                     column == 0 ? sx + width - keepX : sx + width,
                                     row == 0 ? sy + height - keepY : sy + height};
            if (clip[0] >= clip[2] || clip[1] >= clip[3])
                continue;
            const int32_t x = column == 0 ? sx : sx + width - spriteWidth;
            const int32_t y = row == 0 ? sy : sy + height - spriteHeight;
            sprites->DrawSprite(x, y, book, sprite, 0, 0, clip);
        }
}

// The parts of a window that was cut back by (cutX, cutY).
void FitParts(MWin* window, int16_t cutX, int16_t cutY) {
    for (MWin* part = window->QueryFirstChild(); part; part = part->QueryNextSibling()) {
        const int16_t width = part->QueryWidth(), height = part->QueryHeight();
        const int16_t fittedWidth = cutX > 0 && part->QueryX() + width > window->QueryWidth()
                                        ? static_cast<int16_t>(std::max(1, width - cutX))
                                        : width;
        const int16_t fittedHeight = cutY > 0 && part->QueryY() + height > window->QueryHeight()
                                         ? static_cast<int16_t>(std::max(1, height - cutY))
                                         : height;
        if (fittedWidth != width || fittedHeight != height)
            part->SetSize(fittedWidth, fittedHeight);
        FitParts(part, static_cast<int16_t>(width - fittedWidth), static_cast<int16_t>(height - fittedHeight));
        // A centred sprite is placed by the centre of the part's parent, which has moved.
        if (DrawsSprite(part))
            part->SetPaintCallback(PaintTrimmed);
    }
}

} // namespace

void FitLayout(MWin* window, int16_t width, int16_t height) {
    if (!window)
        return;
    const int16_t cutX = static_cast<int16_t>(window->QueryWidth() - width);
    const int16_t cutY = static_cast<int16_t>(window->QueryHeight() - height);
    window->SetSize(width, height);
    FitParts(window, cutX, cutY);
    if (DrawsSprite(window))
        window->SetPaintCallback(PaintTrimmed);
}
