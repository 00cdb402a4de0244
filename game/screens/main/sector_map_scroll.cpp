// The sector map's scrolling: to a point, to a point near the view's edge, by a drag, by the arrow
// keys and after a moving selected ship. Every move goes through ScrollTo, which lets the layers
// clamp the view to the galaxy and keeps the game screen's readout and the mini maps in step.
#include "engine/windows/event_codes.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/tactical_mini_map.h"

namespace {

constexpr int32_t kEdgeBand = 256;

} // namespace

void SectorMap::ScrollTo(int32_t x, int32_t y) {
    SetView(x, y);
    if (classGameScreen* screen = QueryGameScreen())
        screen->FollowView(QueryViewX(), QueryViewY());
    if (MiniMap* mini = QueryMiniMap())
        mini->UpdateViewBox();
    if (TacticalMiniMap* tactical = QueryTacticalMiniMap(); tactical && !tactical->QueryHidden())
        tactical->UpdateViewBox();
    Invalidate();
}

int SectorMap::IsNearViewEdge(int32_t x, int32_t y) {
    OVTileMap* game = QueryGameScreen() ? SyncMapList() : nullptr;
    if (!game)
        return 0;
    const int32_t vx = game->MapToViewX(x), vy = game->MapToViewY(y);
    return vx < kEdgeBand || vx >= QueryWidth() - kEdgeBand || vy < kEdgeBand || vy >= QueryHeight() - kEdgeBand ? 1
                                                                                                                 : 0;
}

int SectorMap::ScrollToIfNearEdge(int32_t x, int32_t y) {
    if (!IsNearViewEdge(x, y))
        return 0;
    SetView(x, y);
    if (classGameScreen* screen = QueryGameScreen())
        screen->FollowView(QueryViewX(), QueryViewY());
    if (MiniMap* mini = QueryMiniMap())
        mini->UpdateViewBox();
    Invalidate();
    return 1;
}

void SectorMap::StartDragAt(int16_t x, int16_t y) {
    dragging_ = 1;
    dragMouseX_ = x;
    dragMouseY_ = y;
    dragViewX_ = QueryViewX();
    dragViewY_ = QueryViewY();
}

// The view moves by exactly the pointer's movement since the press; both positions are window
// pixels of this window, so the first move does not jump.
void SectorMap::DragTo(int16_t x, int16_t y) {
    if (!dragging_)
        return;
    ScrollTo(dragViewX_ + dragMouseX_ - x, dragViewY_ + dragMouseY_ - y);
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetMapMoved(1);
}

void SectorMap::StopDrag() {
    dragging_ = 0;
}

int SectorMap::ScrollByKey(uint16_t key) {
    int32_t dx = 0, dy = 0;
    switch (key) {
    case kKeyLeft:
        dx = -kSquarePixels;
        break;
    case kKeyRight:
        dx = kSquarePixels;
        break;
    case kKeyUp:
        dy = -kSquarePixels;
        break;
    case kKeyDown:
        dy = kSquarePixels;
        break;
    default:
        return 0;
    }
    ScrollTo(QueryViewX() + dx, QueryViewY() + dy);
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetMapMoved(1);
    return 1;
}

void SectorMap::FollowSelectedShip() {
    classGameScreen* screen = QueryGameScreen();
    classStarship* ship = screen ? screen->QuerySelectedShip() : nullptr;
    if (!ship)
        return;
    int32_t octant = ship->QuerySpriteFacing(0) / 45;
    if (octant > 7)
        octant %= 8;
    const int32_t px = static_cast<int32_t>(ship->QueryX()), py = static_cast<int32_t>(ship->QueryY());
    const int32_t xThreshold = octant == 5 ? 200 : 250;
    const bool left = octant >= 1 && octant <= 3, right = octant >= 5 && octant <= 7;
    const bool down = octant == 0 || octant == 1 || octant == 7, up = octant >= 3 && octant <= 5;
    if (left && QueryViewX() - px > xThreshold)
        ScrollTo(px - xThreshold, py);
    else if (right && px - QueryViewX() > xThreshold)
        ScrollTo(px + xThreshold, py);
    if (down && py - QueryViewY() > 200)
        ScrollTo(px, py + 200);
    else if (up && QueryViewY() - py > 200)
        ScrollTo(px, py - 200);
}
