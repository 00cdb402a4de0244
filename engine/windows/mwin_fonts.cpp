// The base class's font slots and the module's font manager. Text controls override SetFont and
// SetHLFont; the base only reports a call that should have reached an override.
#include "engine/core/debug_log.h"
#include "engine/render/ft_data_manager.h"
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

// An unknown name leaves the font as it was; the font manager reports it.
void MWin::SetFontByName(const char* name) {
    FTDataManager* fonts = State().fonts;
    if (!fonts || !name)
        return;
    _FontDef font;
    if (fonts->FindFont(name, &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        SetFont(&font);
}

void MWin::SetHLFont(const char*) {
    DebugErrorF("%s Called MWin::SetHLFont, but this routine should have been overridden", name_);
}
