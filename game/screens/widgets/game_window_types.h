#pragma once
// The game's own window types for field tables: each id from 0x80000001 up names one window
// class. The screen folders that own the classes provide their create callbacks at start-up;
// RegisterGameWindowTypes then registers, on a screen's field set, every type of the game screen
// and its companions that has been provided (a field table naming one that has not is told
// "Tried to create an unknown edit field type" by the field set).
#include <cstdint>

#include "engine/windows/mwin_edit_fields.h"

enum GameWindowType : int32_t {
    kTypeSectorMap = static_cast<int32_t>(0x80000001),
    kTypeMiniMap = static_cast<int32_t>(0x80000002),
    kTypeSysPlanetSelect = static_cast<int32_t>(0x80000003),
    kTypeMiniPlanetData = static_cast<int32_t>(0x80000004),
    kTypePlanetDataWin = static_cast<int32_t>(0x80000005),
    kTypeResearchWin = static_cast<int32_t>(0x80000006),
    kTypeDomesticPolicyScreen = static_cast<int32_t>(0x80000007),
    kTypeForeignPolicyScreen = static_cast<int32_t>(0x80000008),
    kTypeBinkWindow = static_cast<int32_t>(0x80000010),
    kTypeTradeScreen = static_cast<int32_t>(0x80000011),
    kTypePlanetList = static_cast<int32_t>(0x80000012),
    kTypeShipDataWindow = static_cast<int32_t>(0x80000013),
    kTypeTroopLoadingWin = static_cast<int32_t>(0x80000015),
    kTypePlanetSurfaceWin = static_cast<int32_t>(0x80000016),
    kTypeAdvisorWin = static_cast<int32_t>(0x80000017),
    kTypePlanetDetailsWin = static_cast<int32_t>(0x80000024),
    kTypeExtShipDataList = static_cast<int32_t>(0x80000025),
    kTypeTradeMiniMap = static_cast<int32_t>(0x80000026),
    kTypeShipList = static_cast<int32_t>(0x80000027),
    kTypeTacticalMiniMap = static_cast<int32_t>(0x80000028),
    kTypeTacticalMapWin = static_cast<int32_t>(0x80000029),
    kTypeEFListBox = static_cast<int32_t>(0x80000032),
};

// The update and message callbacks of every game window type: they do nothing.
void GameWindowUpdate(MWin* control, void* value, MWinFieldDef* row);
void GameWindowMessage(MWin* control, uint32_t* message, MWinValue* p1, uint32_t* p2, void* value, MWinFieldDef* row,
                       int* changed, uint32_t* result);

// A screen folder names the create callback of one of the types above (null withdraws it).
void ProvideGameWindowType(int32_t type, MWinFieldCreate create);
MWinFieldCreate QueryGameWindowType(int32_t type);

// Registers the provided types of the game screen's set, in their fixed order, then the model
// window type and the research window's type (when provided).
void RegisterGameWindowTypes(MWinEditFields* fields);

// The create callback of the game list box (type 0x80000032): the row's text names the list's own
// layout book, the state sprites give its size.
MWin* CreateEFListBox(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                      const int16_t* states, MWinFieldDef* row, int16_t* nextId);
// Registers the game list box on a field set, as the screens with a list do.
void RegisterEFListBoxType(MWinEditFields* fields);
