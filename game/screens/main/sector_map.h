#pragma once
// SectorMap: the galaxy map of the game screen's action area. The engine's tile-map window draws
// the galaxy's four layers (background, midground, the game layer with every map object, the fog
// of war); this window makes them playable: clicks on ships, stars, anomalies and resources, a
// group of selected ships with box selection, drag and edge scrolling, the selection brackets the
// game layer draws, and the grid and sector lines over the map. One instance, made by the game
// screen's field table; QuerySectorMap() finds it.
//
// Coordinates: map pixels are the galaxy's (64 per square, 768 per sector); the view position is
// the map pixel at the window's centre; window pixels are relative to the window's top-left.
#include <cstdint>
#include <vector>

#include "engine/render/font.h"
#include "engine/core/tick_counter.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"
#include "engine/windows/tmap.h"
#include "game/screens/main/selection_bracket.h"

class Canvas;
class MemManager;
class OVObject;
class OVTileMap;
class SpriteManager;
class classStarship;

class SectorMap : public TMap {
public:
    static constexpr int32_t kBracketCount = 144;
    static constexpr uint16_t kWindowId = 8;
    static constexpr uint32_t kGridColour = 0x5A3304, kSectorColour = 0xBD710B, kBoxColour = 0x20FF20;
    // The selected ship's path: the squares it reaches this turn, and those of later turns.
    static constexpr uint32_t kPathColour = 0x30E0FF, kLaterPathColour = 0x907060;
    static constexpr int32_t kSquarePixels = 64, kSectorPixels = 768;
    // The view is redrawn at least every this many game-timer steps, so the map's animations run.
    static constexpr int32_t kRedrawSteps = 8;

    SectorMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites);
    ~SectorMap() override;

    void Invalidate() override;
    int QueryAcceptsWheel() override { return 1; }

    // The galaxy's layers become the window's map list whenever the galaxy built new ones (a new
    // or loaded game); the game layer, or null while there is no galaxy map.
    OVTileMap* SyncMapList();
    OVTileMap* QueryGameMap() const;

    // The group of selected ships (the player's own; trade ships never join).
    void AddToGroup(classStarship* ship, int withCurrent);
    void RemoveFromGroup(classStarship* ship);
    int IsInGroup(const classStarship* ship) const;
    void ClearGroup();
    classStarship* PopGroup();
    void ShowGroupBrackets();
    // 0 with an empty group; 1 otherwise (nobody moves when a member cannot reach the point).
    int OrderGroupTo(int32_t x, int32_t y);
    void StartGroupMoves();
    // The members still in the game, in the order they joined.
    std::vector<classStarship*> QueryGroup();
    // A ship that leaves the game is dropped from the group without touching the selection.
    void ForgetShip(const classStarship* ship);

    // Brackets.
    void ClearBrackets();
    void AddBracket(int32_t kind, int32_t objectIndex);
    // 0 with the sprite of the bracket around the object, 1 when it has none.
    int QueryBracketSprite(int32_t kind, const OVObject* object, uint16_t* book, uint16_t* frame) const;
    void AnimateBrackets(float elapsed);
    int32_t CountBrackets() const;

    // Scrolling.
    void ScrollTo(int32_t x, int32_t y);
    int IsNearViewEdge(int32_t x, int32_t y);
    int ScrollToIfNearEdge(int32_t x, int32_t y);
    void FollowSelectedShip();
    // The view by keys: one square per press in the arrow's direction.
    int ScrollByKey(uint16_t key);

    // The pause that holds the game still after a battle was shown (the movers wait while it
    // runs): its length from now, whether it still runs, and a wait that keeps the map and the
    // screen drawn until it has run out (1 when it ran out).
    void SetPauseTime(float seconds);
    int IsPausing();
    int WaitPause();
    // A battle about to be shown at map pixel (x, y): 1 when it lies well inside the view and
    // nothing changes; else the view scrolls there, one frame is drawn at once and the game pauses
    // for a quarter of a second (0).
    int ScrollToBattle(int32_t x, int32_t y);

    // Mouse entry points: window pixels, except RightClickAt (map pixels).
    void OnLeftPress(int16_t x, int16_t y);
    void OnLeftDoubleClick(int16_t x, int16_t y);
    void RightClickAt(int32_t x, int32_t y);
    void FinishBoxSelect(int16_t x, int16_t y);
    // While the box is open: its far corner follows the pointer.
    void UpdateBoxCorner(int16_t x, int16_t y);
    void DragTo(int16_t x, int16_t y);
    void StopDrag();
    int IsDragging() const { return dragging_; }
    int IsBoxOpen() const { return boxX0_ >= 0 && boxY0_ >= 0 ? 1 : 0; }
    void QueryBox(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) const;
    static void PlayShipClickSound(int32_t owner);
    int32_t ViewToMapX(int32_t x) const;
    int32_t ViewToMapY(int32_t y) const;

    // The game timer: the map's objects and brackets animate and the view is redrawn when due.
    void Tick(float elapsed);
    void PostPaint();
    void DrawSelectedPath(Canvas* canvas, OVTileMap* game);
    // The moves the selected ship's path costs, written beside its last square (window pixels).
    void DrawPathCost(Canvas* canvas, int32_t x, int32_t y, int32_t cost);
    // The cost last written, -1 while no path is drawn.
    int32_t QueryPathCost() const { return pathCost_; }
    uint32_t HandleMessage(uint32_t message, uint32_t p2);

private:
    void StartDragAt(int16_t x, int16_t y);
    // The ship panel and the whole screen drawn now (only the interface thread draws; elsewhere
    // the next frame shows the change).
    void DrawNow();
    void OpenOrExtendBox(int16_t x, int16_t y);
    // The object under window pixel (x, y) of the game map, or null.
    OVObject* HitObject(int16_t x, int16_t y);

    MemManager* pool_;
    SpriteManager* sprites_;
    SelectionBracket brackets_[kBracketCount];
    int32_t boxX0_ = -1, boxY0_ = -1, boxX1_ = -1, boxY1_ = -1;
    int dragging_ = 0;
    int32_t dragMouseX_ = 0, dragMouseY_ = 0, dragViewX_ = 0, dragViewY_ = 0;
    std::vector<int32_t> group_;
    TickCounter pauseTimer_;
    MWinLink timerLink_;
    int32_t steps_ = 0;
    Font pathFont_;
    int32_t pathCost_ = -1;
};

// The one sector map, or null before the game screen made it.
SectorMap* QuerySectorMap();
MWin* CreateSectorMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                      const int16_t* states, MWinFieldDef* row, int16_t* nextId);
