#pragma once
// What the planet screen and the planet details window build and route alike: their control set
// with the game list boxes, model windows and movie windows their tables use, and the arrow keys
// that go to the control last focused.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class FTDataManager;

// Creates the table's controls on `window` from the layout, bound to `block`, with the default
// font; true when the controls were made.
bool BuildPlanetWindowControls(MWin* window, MWinEditFields& fields, MWinFieldGroup& group, const MWinFieldDef* table,
                               void* block, const char* layout, uint16_t firstId, FTDataManager* fonts,
                               const char* defaultFont);
// A key press of the arrow keys (0x109-0x10C) goes to the focused control's own callback, whose
// answer is returned; anything else gives 0.
uint32_t PassArrowKeyToFocused(MWin* focused, uint32_t message, MWinValue value, uint32_t value2);
// Shows or hides a control (null: nothing).
void ShowPlanetWindowControl(MWin* control, int shown);
