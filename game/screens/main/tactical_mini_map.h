#pragma once
// TacticalMiniMap: the mini map of the tactical map (screen mode 128), drawn over its own large
// picture with bigger symbols, white selections and starbase crosses. It scrolls, zooms and gives
// orders as the side frame's mini map does, with zoom steps of its own, and it does not close the
// game screen's panels on clicks.
#include "game/screens/main/mini_map.h"

class TacticalMiniMap : public MiniMap {
public:
    static constexpr const char* kPicture = "Gfx\\TacticalMap.pcx";

    TacticalMiniMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, uint32_t windowFlags);
    ~TacticalMiniMap() override;

    void SetPosition(int16_t x, int16_t y) override;
    void DrawResourceMark(int32_t x, int32_t y) override;

    void PaintTactical();
    uint32_t HandleTacticalMessage(uint32_t message, uint32_t p2);

    // Symbol sizes at the current scale.
    struct Sizes {
        int32_t star, selectedStar, ship, selectedShip, starbase, selectedStarbase, resource;
    };
    Sizes QuerySizes() const;

private:
    void DrawTacticalStars(classGalaxy& galaxy);
    void DrawTacticalShips(classGalaxy& galaxy, OVTileMap& map);
    void DrawStarbaseCross(int32_t x, int32_t y, int32_t size, int onResource);
};

// The tactical map's mini map, or null before the tactical map is made.
TacticalMiniMap* QueryTacticalMiniMap();
MWin* CreateTacticalMiniMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                            const int16_t* states, MWinFieldDef* row, int16_t* nextId);
