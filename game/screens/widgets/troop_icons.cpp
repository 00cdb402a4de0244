/*
 * Turns a troop count into a row of icons that fits the window's width. SetTroops stores the
 * count, picks and requests the sprite book and asks for a redraw; Paint then reads the icon's
 * width from the book, lets ComputeLayout split the count into full and partial icons, and places
 * each through PlaceX. The side given at construction decides both the book's name and the
 * direction of the row.
 */
#include "game/screens/widgets/troop_icons.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_manager.h"

namespace {

uint32_t TroopMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

} // namespace

classTroopIcons::classTroopIcons(MWin* parent, SpriteManager* sprites, uint32_t side) : MWin(parent), side_(side) {
    SetSpriteManager(sprites);
    SetMessageCallback(TroopMessages);
    SetPaintCallback(Paint);
    SetPosition(0, 0);
    if (parent)
        SetSize(parent->QueryWidth(), parent->QueryHeight());
    SetDrawStyle(0);
    SetAlwaysRedraw(0);
}

void classTroopIcons::SetTroops(const TroopRecord& troops, int32_t count) {
    troops_ = troops;
    count_ = count;
    const char* base = side_ == kDefender ? "TroopDef" : "TroopAtt";
    // Pictures above 5 share one book per side: picture 3 of the attacker gives "TroopAtt03",
    // picture 7 of the defender "TroopDef35".
    if (troops.picture > 5)
        std::snprintf(bookName_, sizeof bookName_, "%s35", base);
    else
        std::snprintf(bookName_, sizeof bookName_, "%s%02u", base, static_cast<unsigned>(troops.picture));
    SpriteManager* sprites = QuerySpriteManager();
    // After a failed request book_ holds kNoSprite, which makes Paint stop after the default
    // painting.
    if (!sprites || sprites->RequestBook(bookName_, &book_, 0) != ERRORSTATUS_OK) {
        DebugMessageF("classTroopIcons - no sprite book %s", bookName_);
        book_ = kNoSprite;
    }
    Show();
    Invalidate();
}

classTroopIcons::Layout classTroopIcons::ComputeLayout(uint16_t iconWidth) const {
    Layout layout;
    if (iconWidth == 0 || count_ <= 0)
        return layout;
    // Begun quarters count as whole ones: 3300 troops give (3300 + 249) / 250 = 14 quarters, so 3
    // full icons and 2 quarters left. The 64-bit sum cannot overflow for counts near the 32-bit
    // limit.
    const int64_t icons = (static_cast<int64_t>(count_) + kTroopsPerQuarter - 1) / kTroopsPerQuarter;
    layout.full = static_cast<int32_t>(icons / 4);
    const int quarters = static_cast<int>(icons % 4);
    layout.partialFrame = quarters == 0 ? -1 : 4 - quarters;
    // The row has at least 10 places; from 10 full icons on it has one more than the full icons,
    // which keeps a place for the partial one.
    layout.columns = layout.full > 9 ? layout.full + 1 : 10;
    const double scale = static_cast<double>(QueryWidth()) / (static_cast<double>(iconWidth) * layout.columns);
    // The icon width cancels out apart from rounding: the step is about the window's width divided
    // by the columns, less 1. It can be smaller than an icon, and then the icons overlap.
    layout.step = static_cast<int32_t>(iconWidth * scale - 1);
    return layout;
}

// With 10 columns and a step of 25, place 0 is at x 0 for the attacker and at 225 for the
// defender, whose place 1 is at 200.
int32_t classTroopIcons::PlaceX(const Layout& layout, int32_t place) const {
    return side_ == kDefender ? (layout.columns - place - 1) * layout.step : place * layout.step;
}

void classTroopIcons::Paint(MWin* window) {
    auto* row = static_cast<classTroopIcons*>(window);
    DefaultPaint(window);
    SpriteManager* sprites = row->QuerySpriteManager();
    uint16_t w = 0, h = 0;
    if (!sprites || row->book_ == kNoSprite || sprites->QuerySpriteSize(row->book_, 0, &w, &h) != ERRORSTATUS_OK)
        return;
    const Layout layout = row->ComputeLayout(w);
    int16_t x0 = 0, y0 = 0;
    row->QueryScreenPosition(row->QueryX(), row->QueryY(), &x0, &y0);
    // Icons past the window's width would all land on its last place: they are not drawn.
    const int32_t drawn =
        layout.step > 0 ? std::min(layout.full, row->QueryWidth() / layout.step + 1) : std::min(layout.full, 1);
    // With a step of 0 the places share one x, so a single full icon stands for them.
    for (int32_t i = 0; i < drawn; ++i)
        sprites->DrawSprite(x0 + row->PlaceX(layout, i), y0, row->book_, 0, 0);
    if (layout.partialFrame > 0)
        sprites->DrawSprite(x0 + row->PlaceX(layout, layout.full), y0, row->book_,
                            static_cast<uint16_t>(layout.partialFrame), 0);
}
