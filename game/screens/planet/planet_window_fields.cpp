/*
 * Builds a window's controls from a field table, and later passes arrow keys to a focused control
 * or switches one control's visibility. The font, data manager and extra field types are set
 * before the controls are created, because creation draws on them.
 */
#include "game/screens/planet/planet_window_fields.h"

#include "engine/render/ft_data_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/model_mwin.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/ui_layer.h"

bool BuildPlanetWindowControls(MWin* window, MWinEditFields& fields, MWinFieldGroup& group, const MWinFieldDef* table,
                               void* block, const char* layout, uint16_t firstId, FTDataManager* fonts,
                               const char* defaultFont) {
    _FontDef font;
    // A missing font manager or font only skips this step; the build goes on without it.
    if (fonts && fonts->FindFont(defaultFont, &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields.SetFonts(&font, &font);
    fields.SetDataManager(fonts);
    RegisterEFListBoxType(&fields);
    RegisterModelMWinType(&fields);
    fields.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                             BinkWindowMessageCallback);
    group.block = block;
    group.parent = window;
    group.table = table;
    int16_t y = 0, next = static_cast<int16_t>(firstId);
    // Without a sprite manager Create is not called and the answer is false, though the group is
    // already filled in.
    return QueryUISpriteManager() && fields.Create(&group, 0, &y, 0, 0, &next, layout, 0) == 0;
}

uint32_t PassArrowKeyToFocused(MWin* focused, uint32_t message, MWinValue value, uint32_t value2) {
    // Both ends belong to the range, so 0x109 passes and 0x10D does not.
    if (value >= 0x109 && value <= 0x10C && focused)
        if (MWinMessageCallback callback = focused->QueryMessageCallback())
            return callback(focused, message, value, value2);
    return 0;
}

void ShowPlanetWindowControl(MWin* control, int shown) {
    if (!control)
        return;
    if (shown)
        control->Show();
    else
        control->Hide(0);
}
