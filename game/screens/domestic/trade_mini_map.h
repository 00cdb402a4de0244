#pragma once
// The trade routes' mini map: the game's mini map (its grid picture, sector range and coordinate
// mapping) drawing the trade routes as lines in the colour of the empire that runs them (the route
// the trade screen has selected in white), the stars in their owners' colours and the player's
// freighters and starbases as markers. It shows the player's routes, or with the show-all switch
// every empire's routes that touch a star of the player. Made by the trade screen's field set as
// window type 0x80000026.
#include <cstdint>
#include <vector>

#include "game/screens/main/mini_map.h"

class TradeMiniMap : public MiniMap {
public:
    TradeMiniMap(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, uint32_t windowFlags);
    ~TradeMiniMap() override;

    int QueryShowAll() const { return showAll_; }
    void SetShowAll(int on) { showAll_ = on ? 1 : 0; }

    // A route drawn: the civilization, its route slot and the line's colour.
    struct DrawnRoute {
        int32_t civilization, slot;
        uint32_t colour;
    };
    // Which routes the map draws now, in drawing order; `selectedSlot` is the trade screen's
    // selected route among the player's slots.
    std::vector<DrawnRoute> CollectRoutes(int32_t selectedSlot) const;
    // The routes of the last paint, for the tests.
    const std::vector<DrawnRoute>& QueryDrawnRoutes() const { return drawn_; }
    // The marker size for the number of sectors shown across.
    static int32_t MarkerSize(int32_t sectors);

    void PaintTrade();
    // Takes the sector range of the game screen's mini map (the whole galaxy without one).
    void FollowGameMiniMap();

private:
    void DrawTradeRoutes(classGalaxy& galaxy, int32_t selectedSlot);
    void DrawTradeShips(classGalaxy& galaxy);

    int showAll_ = 0;
    std::vector<DrawnRoute> drawn_;
};

// The create callback of window type 0x80000026.
MWin* CreateTradeMiniMap(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                         const int16_t* states, MWinFieldDef* row, int16_t* nextId);
TradeMiniMap* QueryTradeMiniMap();
