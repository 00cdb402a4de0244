#pragma once
// TacticalMapWin: the game screen's tactical map (screen mode 128, F9), a large window over the
// action area holding one control, the tactical mini map. Escape returns to the main map.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class MemManager;
class SpriteManager;
class TacticalMiniMap;

class TacticalMapWin : public MWin {
public:
    static constexpr const char* kLayout = "Gamescr01";
    static constexpr const char* kBackground = "TacticalMapWin_BG";
    static constexpr uint16_t kMapKey = 0;
    // The tactical mini map's margin inside the window.
    static constexpr int16_t kMargin = 8;

    TacticalMapWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, uint16_t book,
                   const int16_t* states);
    ~TacticalMapWin() override;

    TacticalMiniMap* QueryMiniMap();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

private:
    MemManager* pool_;
    SpriteManager* sprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
};

MWin* CreateTacticalMapWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                           const int16_t* states, MWinFieldDef* row, int16_t* nextId);
