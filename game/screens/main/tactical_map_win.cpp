/*
 * Builds the large window that carries the tactical mini map as its one field and passes messages
 * on to it. The constructor sizes the window from its layout states, chooses a sprite or a plain
 * fill as background, then registers the map's field type and creates the field table. Messages go
 * to the fields first, and what they leave over is tested for Escape, which puts the game screen
 * back on the main map. While there is no galaxy, messages are dropped before either step.
 */
#include "game/screens/main/tactical_map_win.h"

#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "game/empire/galaxy.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/tactical_mini_map.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

const MWinFieldDef kRows[] = {
    FieldRow(kTypeTacticalMiniMap, "TacticalMap", TacticalMapWin::kMapKey),
    FieldRow(kFieldEnd, "", 0),
};

uint32_t TacticalMapWinCallback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The void pointer is read as an MWin first and then narrowed, so whoever calls this must pass
    // the base pointer.
    return static_cast<TacticalMapWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

} // namespace

TacticalMapWin::TacticalMapWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, uint16_t book,
                               const int16_t* states)
    : MWin(parent), pool_(pool), sprites_(sprites), fields_(sprites) {
    MWin::Hide(0);
    fields_.SetDataManager(MWinQueryDataManager());
    SetPosition(0, 0);
    SetCanvas(canvas);
    SetMessageCallback(TacticalMapWinCallback);
    SetSpriteManager(sprites);
    SetName("TacticalMapWin");
    SizeMapWindow(this, sprites, book, states, "TacticalMapWin", nullptr);
    uint16_t layout = 0xFFFF, background = 0;
    // FindTag needs the book that RequestBook fills in, so the order matters; if either fails, the
    // window falls back to a plain fill.
    if (sprites && sprites->RequestBook(kLayout, &layout, 0) == ERRORSTATUS_OK &&
        sprites->FindTag(layout, kBackground, &background, 0) == ERRORSTATUS_OK) {
        SetDrawStyle(kStyleSprite);
        SetBackgroundSprite(layout, background);
    } else {
        SetDrawStyle(kStyleFill);
        SetBackColour(0);
    }
    // Registered ahead of Create, because the first row of kRows asks for this field type.
    fields_.RegisterFieldType(kTypeTacticalMiniMap, CreateTacticalMiniMap, GameWindowUpdate, GameWindowMessage);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kRows;
    int16_t y = 0, next = 1;
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    // The map fills the window within its margin, wherever the layout put its sizing sprite.
    if (TacticalMiniMap* map = QueryMiniMap()) {
        // The margin counts on both sides: a 640 by 480 window gives a map of 624 by 464.
        map->SetSize(static_cast<int16_t>(QueryWidth() - 2 * kMargin),
                     static_cast<int16_t>(QueryHeight() - 2 * kMargin));
        map->SetPosition(kMargin, kMargin);
    }
    fields_.Update(&group_);
}

TacticalMapWin::~TacticalMapWin() {
    DeleteAllChildren();
}

// Null when the field is absent or is not a TacticalMiniMap, so callers test the result.
TacticalMiniMap* TacticalMapWin::QueryMiniMap() {
    return dynamic_cast<TacticalMiniMap*>(fields_.QueryFieldWindow(kMapKey, &group_));
}

uint32_t TacticalMapWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (!QueryGalaxy())
        return 0;
    // Passed by address, so the Escape test below sees whatever the fields left in these values.
    if (uint32_t result = fields_.ProcessMessage(&group_, &message, &value, &value2))
        return result;
    if (MessageCode(message) == kEventKeyPress && static_cast<uint16_t>(value) == kKeyEscape) {
        if (classGameScreen* screen = QueryGameScreen())
            screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
        return 1;
    }
    return 0;
}

MWin* CreateTacticalMapWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                           const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* window =
        new TacticalMapWin(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(),
                           pool ? pool : &QueryUIGamePool(), sprites, book, states);
    window->SetID(id);
    return window;
}
