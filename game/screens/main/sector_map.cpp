// The sector map's construction, its map list, its game-timer step, the lines it draws over the
// map and its message callback.
#include "game/screens/main/sector_map.h"

#include <string>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/gfx_manager.h"
#include "engine/shell/shell.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_path.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/mini_map.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

SectorMap* g_sectorMap = nullptr;

void SectorMapPostPaint(MWin* window) {
    static_cast<SectorMap*>(window)->PostPaint();
}

uint32_t SectorMapCallback(void* window, uint32_t message, MWinValue, uint32_t p2) {
    return window ? static_cast<SectorMap*>(static_cast<MWin*>(window))->HandleMessage(message, p2) : 0;
}

// The map is drawn under the galaxy lock; while a worker holds it the last picture stays.
void SectorMapPaint(MWin* window) {
    auto* map = static_cast<SectorMap*>(window);
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy) {
        map->Paint();
        return;
    }
    // Painting does not wait for the lock, because that would stall the interface for as long as a
    // worker keeps the galaxy.
    GalaxyTryLock hold(*galaxy);
    if (!hold.IsHeld()) {
        // Nothing was drawn this time, so the window is marked dirty again for a later paint to
        // catch up.
        map->SetFlags(map->QueryFlags() | MWin::kDirty);
        return;
    }
    // The layers are synced under the lock and before Paint, so that the picture is drawn from the
    // layers the galaxy has now.
    map->SyncMapList();
    map->Paint();
}

} // namespace

SectorMap* QuerySectorMap() {
    return g_sectorMap;
}

SectorMap::SectorMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites)
    : TMap(parent, 0, 0), pool_(pool), sprites_(sprites), timerLink_(this) {
    SetCanvas(canvas);
    SetID(kWindowId);
    SetName("SectorMap");
    SetAlwaysRedraw(0);
    SetPaintCallback(SectorMapPaint);
    SetPostPaintCallback(SectorMapPostPaint);
    SetMessageCallback(SectorMapCallback);
    // Every line over the map comes from the post-paint; the window draws no outlines of its own.
    SetMapFlags(QueryMapFlags() & ~kOwnOutlines);
    for (SelectionBracket& bracket : brackets_)
        bracket.Load();
    pauseTimer_.Init();
    pauseTimer_.SetSecondsPerTick(1.0);
    pauseTimer_.Restart();
    // The condition is always true; the if statement only gives the list reference a scope. The
    // link refers to this window, so the destructor has to take it off the same list.
    if (MWinLink*& list = ShellState().timerBroadcastList; true)
        timerLink_.AddToList(&list);
    g_sectorMap = this;
}

SectorMap::~SectorMap() {
    if (g_sectorMap == this)
        g_sectorMap = nullptr;
    timerLink_.RemoveFromList(&ShellState().timerBroadcastList);
    // The bracket source is a lambda that captures this window, so the game layer must drop it
    // before the window is gone.
    if (OVTileMap* game = HasGalaxyMap() ? QueryGalaxyMap().QueryGameMap() : nullptr)
        game->SetBracketSource(nullptr);
    group_.clear();
    SetMapList(nullptr);
}

MWin* CreateSectorMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                      const int16_t* states, MWinFieldDef* row, int16_t*) {
    auto* map = new SectorMap(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(),
                              &QueryUIGamePool(), sprites);
    // Replaces the kWindowId that the constructor set with the id asked for by the caller.
    map->SetID(id);
    map->SetSelfCentred(1);
    const int16_t sizing = states ? (states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG]) : -1;
    if (sizing < 0 || map->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1) != 0)
        DebugMessageF("CreateSectorMap - Unable to find sprite sizing graphic for %s", row ? row->graphic : "");
    return map;
}

void SectorMap::Invalidate() {
    // A request made while the popup flag is set is dropped, not postponed; the map is redrawn by
    // the first request after the popup has closed.
    classGameScreen* screen = QueryGameScreen();
    if (screen && screen->QueryPopupFlag())
        return;
    MWin::Invalidate();
}

OVTileMap* SectorMap::SyncMapList() {
    TileMap* first = HasGalaxyMap() ? QueryGalaxyMap().Layers().QueryFirst() : nullptr;
    OVTileMap* game = first ? QueryGalaxyMap().QueryGameMap() : nullptr;
    // New layers have no canvas yet: a list rebuilt at the old address, or a layer replaced in it
    // (a fog layer made anew), is taken up as well.
    bool fresh = first != QueryMapList();
    for (TileMap* layer = first; layer && !fresh; layer = layer->QueryNext())
        fresh = layer->QueryCanvas() != QuerySubCanvas();
    if (fresh) {
        SetMapList(first);
        // The map objects' models live in the interface's sprite books, so the layers' display
        // lists draw from there.
        for (TileMap* layer = first; layer; layer = layer->QueryNext())
            if (GfxManager* gfx = layer->QueryGfxManager(); gfx && sprites_)
                gfx->SetSpriteManager(sprites_);
        if (game) {
            // QueryBracketSprite returns 0 when it found a sprite, while the source answers true
            // for that, hence the comparison with 0.
            game->SetBracketSource([this](const OVObject* object, int32_t kind, uint16_t* book, uint16_t* frame) {
                return QueryBracketSprite(kind, object, book, frame) == 0;
            });
            // The window keeps its view position, so the layers just taken up are scrolled to
            // where it already looks.
            ScrollTo(QueryViewX(), QueryViewY());
        }
    }
    return game;
}

OVTileMap* SectorMap::QueryGameMap() const {
    return QueryMapList() ? static_cast<OVTileMap*>(FindMap("GameLayer")) : nullptr;
}

void SectorMap::Tick(float elapsed) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // When the galaxy is busy the whole step is skipped. Its elapsed time is not carried over, so
    // animations pause for that step instead of jumping later.
    GalaxyTryLock hold(*galaxy);
    if (!hold.IsHeld())
        return;
    if (!SyncMapList())
        return;
    // The layers animate their objects and test them against the fog, from the first layer on.
    static_cast<OVTileMap*>(QueryMapList())->UpdateVisibleObjects(elapsed);
    AnimateBrackets(elapsed);
    classGameScreen* screen = QueryGameScreen();
    const int moved = screen && screen->QueryMapMoved();
    // The counter is on the left of the test, so it advances on each step that gets this far. With
    // kRedrawSteps at 8, seven steps pass and the eighth redraws; a moved map redraws at once and
    // starts the count again.
    if (++steps_ >= kRedrawSteps || moved) {
        steps_ = 0;
        Invalidate();
        if (screen)
            screen->SetMapMoved(0);
    }
}

void SectorMap::PostPaint() {
    Canvas* canvas = QuerySubCanvas();
    OVTileMap* game = QueryGameMap();
    // Lock comes last in the condition, so an early return never leaves the canvas locked. Past
    // this point there is no return before Unlock, and a new one would have to unlock first.
    if (!canvas || !game || canvas->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    const int32_t w = canvas->QueryWidth(), h = canvas->QueryHeight();
    // The lines follow the squares the map drew.
    const int32_t left = game->QueryViewLeft(), top = game->QueryViewTop();
    canvas->SetRGBColor(kGridColour);
    // With the grid on, the sector lines get their own colour to stand out from it. With the grid
    // off they keep the grid colour set above.
    if (QueryGameOptions().drawGrid == 1) {
        // The first line falls on the next multiple of 64 to the right of the view's left edge.
        // With left at 100 the remainder is 36, so the line is at window pixel 28, which is map
        // pixel 128.
        for (int32_t c = kSquarePixels - left % kSquarePixels; c < w; c += kSquarePixels)
            canvas->DrawVLine(c, 0, h - 1);
        for (int32_t r = kSquarePixels - top % kSquarePixels; r < h; r += kSquarePixels)
            canvas->DrawHLine(0, w - 1, r);
        canvas->SetRGBColor(kSectorColour);
    }
    // A sector is 12 squares wide, so each sector line falls on a grid line and must be drawn
    // after the grid to cover it.
    for (int32_t c = kSectorPixels - left % kSectorPixels; c < w; c += kSectorPixels)
        canvas->DrawVLine(c, 0, h - 1);
    for (int32_t r = kSectorPixels - top % kSectorPixels; r < h; r += kSectorPixels)
        canvas->DrawHLine(0, w - 1, r);
    DrawSelectedPath(canvas, game);
    if (IsBoxOpen()) {
        // The corners are kept in map pixels and converted at each paint, so the box stays fixed
        // to the map while the view scrolls.
        int32_t x0 = game->MapToViewX(boxX0_), y0 = game->MapToViewY(boxY0_);
        int32_t x1 = game->MapToViewX(boxX1_), y1 = game->MapToViewY(boxY1_);
        if (x1 > w - 1)
            x1 = w - 1;
        if (y1 > h - 1)
            y1 = h - 1;
        canvas->SetRGBColor(kBoxColour);
        // The far corner may lie to the left of or above the first one, so each pair is put in
        // order before drawing.
        canvas->DrawRect(x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, x0 < x1 ? x1 : x0, y0 < y1 ? y1 : y0);
    }
    canvas->Unlock();
}

// A dot on each square of the player's selected ship's path, bright for the moves it has left this
// turn, dim for the turns after.
void SectorMap::DrawSelectedPath(Canvas* canvas, OVTileMap* game) {
    classGameScreen* screen = QueryGameScreen();
    const classStarship* ship = screen ? screen->QuerySelectedShip() : nullptr;
    // Only a living ship of owner 0 shows its path. Setting the cost to -1 also makes DrawPathCost
    // log the next path, even if it costs the same as the last one.
    if (!ship || ship->QueryOwner() != 0 || ship->IsDead()) {
        pathCost_ = -1;
        return;
    }
    int32_t x = ship->QueryTileX(), y = ship->QueryTileY(), step = 0, cx = 0, cy = 0;
    const int32_t moves = ship->QueryMovesLeft();
    for (const ShipPathStep* s = ship->QueryPath(); s && step < classStarship::kMaxPathSteps; s = s->next) {
        // Steps of another kind are passed over without moving the position or counting as a move.
        // The heading check keeps the index into the direction tables within 0 to 7.
        if (s->kind != ShipPathStep::kMove || s->heading < 0 || s->heading > 7)
            continue;
        x += ship_path::kHeadingDx[s->heading];
        y += ship_path::kHeadingDy[s->heading];
        ++step;
        // Half a square is added to reach the centre: column 3 gives 3 * 64 + 32 = 224.
        cx = game->MapToViewX(x * kSquarePixels + kSquarePixels / 2);
        cy = game->MapToViewY(y * kSquarePixels + kSquarePixels / 2);
        // With 2 moves left and a path of 3 squares, the first two dots are bright and the third
        // is dim.
        canvas->SetRGBColor(step <= moves ? kPathColour : kLaterPathColour);
        canvas->FillRect(cx - 2, cy - 2, cx + 2, cy + 2);
    }
    // After the loop cx and cy still hold the last dot, so the number lands beside the
    // destination.
    if (step > 0)
        DrawPathCost(canvas, cx, cy, step);
    else
        pathCost_ = -1;
}

// Every square of the path takes one move; the number goes beside the destination's dot.
void SectorMap::DrawPathCost(Canvas* canvas, int32_t x, int32_t y, int32_t cost) {
    // This runs on each paint of the path, so the cost is logged only when it differs from the one
    // last written.
    if (cost != pathCost_)
        DebugMessageF("Sector map: the path costs %d moves.", int(cost));
    // Stored before the font lookup, so QueryPathCost is right even when the font is missing and
    // no number is drawn.
    pathCost_ = cost;
    _FontDef font{};
    if (QueryFontManager().FindFont("VerdanaYellow11", &font) != ERRORSTATUS_OK)
        return;
    pathFont_.AssociateSpriteManager(QueryFontManager().QuerySpriteManager());
    pathFont_.ActivateFont(&font, 1);
    pathFont_.AssociateCanvas(canvas);
    const std::string text = std::to_string(cost);
    // Clear of the destination marker's ring.
    canvas->SetRGBColor(0x000000);
    pathFont_.PutString(x + 17, y - 13, text.c_str(), 1);
    // The same text goes over the black copy, one pixel up and to the left, which leaves the black
    // showing as a shadow.
    canvas->SetRGBColor(kPathColour);
    pathFont_.PutString(x + 16, y - 14, text.c_str(), 1);
}

uint32_t SectorMap::HandleMessage(uint32_t message, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    // The timer's p2 is in milliseconds and Tick takes seconds, so 250 becomes 0.25. It is handled
    // before the lock below because Tick makes its own attempt at the lock and may give up.
    if (code == kEventGameTimer) {
        Tick(static_cast<float>(p2) / 1000.0f);
        return 0;
    }
    // Messages outside the range of mouse events leave here, so they never wait for the galaxy.
    // The switch below still returns 0 for codes within the range that it does not list.
    if (code < kEventLeftDoubleClick || code > kEventWheel)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    // Input waits for the lock, unlike painting and ticking: a skipped frame is made up by the
    // next one, but a skipped click would be lost.
    GalaxyLock hold(*galaxy);
    classGameScreen* screen = QueryGameScreen();
    const int16_t x = PositionX(p2), y = PositionY(p2);
    switch (code) {
    case kEventLeftDoubleClick:
        OnLeftDoubleClick(x, y);
        return 1;
    case kEventRightClick:
        if (screen) {
            screen->ClosePanels();
            screen->SetMapMoved(1);
        }
        if (SyncMapList()) {
            const int32_t mx = ViewToMapX(x), my = ViewToMapY(y);
            // Only an empty group gives 0, and then the order goes to the single selected ship. A
            // group with a member out of range gives 1, so no ship is sent in its place.
            if (OrderGroupTo(mx, my) == 0)
                RightClickAt(mx, my);
        }
        return 1;
    case kEventLeftDown:
        if (screen) {
            screen->ClosePanels();
            screen->SetMapMoved(1);
        }
        OnLeftPress(x, y);
        return 1;
    case kEventWheel: {
        if (screen)
            screen->SetMapMoved(1);
        int16_t mx = 0, my = 0, sx = 0, sy = 0;
        // The wheel case reads the pointer afresh instead of using x and y, and compares it with
        // the window's rectangle on the screen. The right and bottom edges count as outside.
        QueryMousePosition(&mx, &my);
        QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
        if (MiniMap* mini = QueryMiniMap();
            mini && mx >= sx && my >= sy && mx < sx + QueryWidth() && my < sy + QueryHeight()) {
            // One wheel notch is 120. A delta of 240 divides to 2 and still zooms in by one step,
            // and -120 gives -1 and zooms out.
            if (QueryWheelDelta() / 120 > 0)
                mini->ZoomIn();
            else
                mini->ZoomOut();
        }
        return 1;
    }
    default:
        return 0;
    }
}
