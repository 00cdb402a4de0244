#pragma once
// A field table names each control by its key, and the screens find their controls, bind their
// texts and route their messages by it: two rows with one key would leave one of them
// unreachable. Screens check their tables with this before they build them.
#include "engine/windows/mwin_edit_fields.h"

// True when every row of the table up to its end row has a key of its own (the rows that only
// close a nesting or a line are not counted). Otherwise the first repeated key is logged with
// the screen's name, and the table must not be built.
bool CheckFieldKeys(const MWinFieldDef* table, const char* screen);
