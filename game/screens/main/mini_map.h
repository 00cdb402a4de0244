#pragma once
// MiniMap: the galaxy overview in the game screen's side frame. It shows a square block of whole
// sectors (4, 5, 8, 12, 16 or 24 across, never more than the galaxy has) centred on the sector the
// sector map shows, with switchable layers (stars, sector owners, ships, auto-pilot routes,
// production or population circles), the space resources and a box marking the sector map's view.
// A click or a drag scrolls the sector map there, a right click gives the sector map's order at
// that point and the wheel zooms. The tactical map's mini map derives from it.
#include <cstdint>
#include <memory>

#include "engine/core/tick_counter.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class BitmapPainter;
class Canvas;
class MemManager;
class OVTileMap;
class SpriteManager;
class classCivilization;
class classGalaxy;
class classStar;
struct MiniMapLayers;

class MiniMap : public MWin {
public:
    static constexpr int32_t kZoomSteps = 6;
    static constexpr int32_t kZoomTable[kZoomSteps] = {4, 5, 8, 12, 16, 24};
    static constexpr int32_t kSectorPixels = 768;
    static constexpr uint16_t kWindowId = 9;
    static constexpr uint32_t kGridColour = 0x5A3304, kInRangeColour = 0xBD710B, kViewBoxColour = 0x20FFFF;
    static constexpr uint32_t kNeutralStar = 0x929292, kNeutralRim = 0x7D7D7D, kKnownSpecialStar = 0xDBDBDB;
    static constexpr uint32_t kEventFoundedTerritory = 0x006BBD;
    static constexpr double kFollowSeconds = 0.15;
    static constexpr const char* kBackground = "Gfx\\gridlines.pcx";
    static constexpr const char* kSpace = "Gfx\\Space1.pcx";

    MiniMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, uint32_t windowFlags);
    ~MiniMap() override;

    void SetPosition(int16_t x, int16_t y) override;
    void SetSize(int16_t width, int16_t height) override;
    int QueryAcceptsWheel() override { return 1; }
    // The mark of one space resource at mini pixel (x, y).
    virtual void DrawResourceMark(int32_t x, int32_t y);

    // Zoom.
    void SetZoomIndex(int32_t index);
    void SetZoomForSectors(int32_t count);
    int ZoomOut();
    int ZoomIn();
    void ShowZoomFactor();
    void RecalcScale();
    int32_t QueryScale() const { return kZoomTable[zoomIndex_]; }
    int32_t QueryZoomIndex() const { return zoomIndex_; }

    // The shown block of sectors and the view box.
    void UpdateViewBox();
    void ComputeVisibleSectors(int recentre);
    int FollowViewCentre();
    int IsSectorShown(int32_t column, int32_t row) const;
    int IsSectorShownOrKnown(int32_t column, int32_t row, int anyWithTech) const;
    void QueryShownSectors(int32_t* firstColumn, int32_t* lastColumn, int32_t* firstRow, int32_t* lastRow) const;
    void QueryViewBox(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const;

    // Transforms between map pixels and mini pixels.
    int32_t MapToMiniX(int32_t x) const;
    int32_t MapToMiniY(int32_t y) const;
    int32_t MiniToMapX(int32_t x) const;
    int32_t MiniToMapY(int32_t y) const;

    void DragScrollTo(int16_t x, int16_t y);
    int IsDragging() const { return dragging_; }
    // The drag ends and the mouse is let go.
    void EndDrag();

    // The layer switches; the game screen's buttons change them.
    void SetLayers(const MiniMapLayers& layers);
    int QueryShipsLayer() const { return ships_; }
    void SetRoutesLayer(int on) { routes_ = on; }
    int QueryRoutesLayer() const { return routes_; }

    void Paint();
    uint32_t HandleMessage(uint32_t message, uint32_t p2);
    Canvas* QueryMiniCanvas() const { return mini_.get(); }

protected:
    // The sub-canvas follows the window; the background pictures are decoded once.
    void PlaceCanvases();
    void LoadBackground(const char* path);
    // Layers shared with the tactical map.
    void DrawOwnership(classGalaxy& galaxy);
    void DrawUnexplored(classGalaxy& galaxy);
    void DrawGrid();
    void DrawInRange(classGalaxy& galaxy);
    void DrawStars(classGalaxy& galaxy);
    void DrawCircles(classGalaxy& galaxy, int production);
    void DrawResources(OVTileMap& map);
    void DrawShips(classGalaxy& galaxy, OVTileMap& map);
    void DrawRoutes(classGalaxy& galaxy, OVTileMap& map);
    void DrawViewBox();
    void DrawStarbaseMark(int32_t x, int32_t y);
    // The colour a star shows in: neutral grey unless owned and seen.
    uint32_t StarColour(classGalaxy& galaxy, const classStar& star, uint32_t* rim) const;
    // The sector of map pixel (x, y) lies in the shown block.
    int IsPixelShown(float x, float y) const;
    OVTileMap* GameMap() const;
    int32_t SectorsPerSide() const;

    MemManager* pool_;
    SpriteManager* sprites_;
    std::unique_ptr<Canvas> mini_;
    std::unique_ptr<Canvas> background_;
    std::unique_ptr<Canvas> space_;
    int stars_ = 1, ownership_ = 0, production_ = 0, population_ = 0, ships_ = 0, routes_ = 0;
    int dragging_ = 0;
    MWin* previousModal_ = nullptr;
    int32_t boxX_ = 0, boxY_ = 0, boxExtentX_ = 0, boxExtentY_ = 0;
    int32_t miniWidth_ = 0, miniHeight_ = 0;
    int32_t shownWidth_ = 0, shownHeight_ = 0;
    int32_t boxWidth_ = 0, boxHeight_ = 0;
    int32_t zoomIndex_ = 0;
    int32_t firstColumn_ = 0, lastColumn_ = 0, firstRow_ = 0, lastRow_ = 0;
    int32_t centreColumn_ = 0, centreRow_ = 0, previousColumn_ = 0, previousRow_ = 0;
    TickCounter followTimer_;
    const char* backgroundPath_ = kBackground;
    // The window's size the background was decoded for.
    int32_t backgroundWidth_ = 0, backgroundHeight_ = 0;
};

// The game screen's mini map, or null before it is made.
MiniMap* QueryMiniMap();
MWin* CreateMiniMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                    const int16_t* states, MWinFieldDef* row, int16_t* nextId);
// Sizes a map window made by a field table to its row's sizing sprite; logs with the name when
// the row has none.
void SizeMapWindow(MWin* window, SpriteManager* sprites, uint16_t book, const int16_t* states, const char* logName,
                   const MWinFieldDef* row);
