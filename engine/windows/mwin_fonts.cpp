// The base class's font slots and the module's font manager. Text controls override the slots;
// the base only reports a call that should have reached an override.
#include "engine/core/debug_log.h"
#include "engine/windows/mwin.h"
#include "engine/windows/mwin_state.h"

using mwin_state::State;

void MWinSetDataManager(FTDataManager* fonts) {
    State().fonts = fonts;
}

FTDataManager* MWinQueryDataManager() {
    return State().fonts;
}

void MWin::SetFont(const _FontDef*) {
    DebugErrorF("%s Called MWin::SetFont, but this routine should have been overridden", name_);
}

void MWin::SetFontByName(const char*) {}

void MWin::SetHLFont(const char*) {
    DebugErrorF("%s Called MWin::SetHLFont, but this routine should have been overridden", name_);
}
