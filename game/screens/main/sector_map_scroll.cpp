// The sector map's scrolling: to a point, to a point near the view's edge, by a drag, by the arrow
// keys, after a moving selected ship and to a battle; and the pause that holds the game after a
// battle. Every move goes through ScrollTo, which lets the layers clamp the view to the galaxy and
// keeps the game screen's readout and the mini maps in step.
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "game/empire/event_message.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/ship_data_window.h"
#include "game/screens/main/tactical_mini_map.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"

namespace {

constexpr int32_t kEdgeBand = 256;
// A battle this far inside the view's edges is shown where it is.
constexpr int32_t kBattleBand = 128;
constexpr float kBattleScrollPause = 0.25f;
// While the wait runs the map is redrawn on every this many passes.
constexpr int32_t kWaitRedrawPasses = 4;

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

void SectorMap::SetPauseTime(float seconds) {
    pauseTimer_.SetSecondsPerTick(seconds > 0 ? seconds : 0.0);
    pauseTimer_.Restart();
}

int SectorMap::IsPausing() {
    pauseTimer_.UpdateAll();
    return pauseTimer_.IsPosted() ? 0 : 1;
}

void SectorMap::DrawNow() {
    if (!IsInterfaceThread())
        return;
    if (classShipDataWindow* panel = QueryShipDataWindow())
        panel->UpdateShipInfo();
    RedrawScreenNow();
}

int SectorMap::WaitPause() {
    pauseTimer_.Restart();
    for (int32_t pass = 0; IsPausing(); ++pass) {
        ShellFrameCounter.UpdateAll();
        if (SoundSystem* sound = ShellState().sound)
            sound->Update();
        if (QueryGameMap())
            static_cast<OVTileMap*>(QueryMapList())->UpdateVisibleObjects(ShellState().frameTime);
        if (pass % kWaitRedrawPasses == 0 || IsBoxOpen())
            Invalidate();
        DrawNow();
    }
    return pauseTimer_.IsPosted();
}

int SectorMap::ScrollToBattle(int32_t x, int32_t y) {
    if (OVTileMap* game = QueryGameScreen() ? SyncMapList() : nullptr) {
        const int32_t vx = game->MapToViewX(x), vy = game->MapToViewY(y);
        if (vx > kBattleBand && vx < QueryWidth() - kBattleBand && vy > kBattleBand &&
            vy < QueryHeight() - kBattleBand)
            return 1;
    }
    SetPauseTime(kBattleScrollPause);
    ScrollTo(x, y);
    if (SoundSystem* sound = ShellState().sound)
        sound->Update();
    if (QueryGameMap())
        static_cast<OVTileMap*>(QueryMapList())->UpdateVisibleObjects(ShellState().frameTime);
    Invalidate();
    DrawNow();
    SetPauseTime(kBattleScrollPause);
    return 0;
}
