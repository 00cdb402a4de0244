/*
 * Sets up a page in two steps and then serves its controls by key. The constructor prepares the
 * window and may size it from the hub's states; Build then loads fonts, fills the field group and
 * creates the controls from the table. Its success is kept in haveControls_, which the lookups and
 * updates test first, so a page whose layout is missing stays empty but can still be called. The
 * quick bar reads the race order from the hub on each call and keeps no copy.
 */
#include "game/screens/foreign/foreign_sub_screen.h"

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/model_mwin.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/foreign/field_table_keys.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/shell/ui_layer.h"

ForeignSubScreen::ForeignSubScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states,
                                   const char* name)
    : MWin(parent), fields_(QueryUISpriteManager()), layoutSprites_(QueryUISpriteManager()) {
    SetCanvas(QueryMainCanvas());
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SetName(name);
    int16_t sizing = -1;
    // The position state is preferred and the background state is used when it is negative. With
    // neither, or without sprites, the window stays unsized and Build sizes it.
    if (states)
        sizing = states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG];
    if (sizing >= 0 && sprites)
        SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1);
}

// The children are deleted in the body because fields_ and group_ still exist here; members are
// destroyed only after it.
ForeignSubScreen::~ForeignSubScreen() {
    DeleteAllChildren();
}

void ForeignSubScreen::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}

void ForeignSubScreen::Build(const MWinFieldDef* table, void* block, const char* layout, const char* font,
                             const char* logName) {
    uint16_t book = 0xFFFF;
    const uint16_t background =
        layoutSprites_ ? FindLayoutSprite(layoutSprites_, layout, "Background_BG", &book) : 0xFFFF;
    // A width above 2 means the constructor has already sized the page, and that size must win
    // over the layout's background.
    if (background == 0xFFFF)
        DebugMessageF("%s - Unable to find sprite sizing graphic", logName);
    else if (QueryWidth() <= 2)
        SizeToSprite(book, background, layoutSprites_, 1);
    FTDataManager& fonts = QueryFontManager();
    _FontDef def;
    if (fonts.FindFont(font, &def, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&def, &def);
    fields_.SetDataManager(&fonts);
    RegisterModelMWinType(&fields_);
    // The group is used again by every later lookup and update, so the caller has to keep the
    // table and block alive as long as the page.
    group_.block = block;
    group_.parent = this;
    group_.table = table;
    int16_t y = 0, next = 1001;
    // The order matters: without a background, neither the key check nor Create runs, and a failed
    // key check also prevents Create. Create reports success with 0.
    haveControls_ = background != 0xFFFF && CheckFieldKeys(table, logName) &&
                    fields_.Create(&group_, 0, &y, 0, 0, &next, layout, 0) == 0;
    SetAlwaysRedraw(0);
    SetFlags(QueryFlags() | kOpaqueToParent);
}

MWin* ForeignSubScreen::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

uint16_t ForeignSubScreen::QueryFieldKey(uint32_t message) {
    // Only the low 16 bits hold the control's id, so 0x203E9 is looked up as 0x3E9, which is 1001.
    // The result is 0 when there are no controls.
    return haveControls_ ? fields_.QueryFieldKey(static_cast<uint16_t>(message & 0xFFFF), &group_) : 0;
}

void ForeignSubScreen::ShowControl(uint16_t key, int shown) {
    // A key without a control is ignored, so callers need not test for it.
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

void ForeignSubScreen::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
}

int ForeignSubScreen::ShowLogo(uint16_t key, int32_t slot, uint16_t sprite) {
    MWin* logo = QueryControl(key);
    SpriteManager* sprites = QueryUISpriteManager();
    if (!logo || !sprites)
        return 0;
    uint16_t book = 0xFFFF;
    const std::string name = FormatText("ForeignLogo%02lu", {static_cast<unsigned long>(slot)});
    // Slot 3 asks for "ForeignLogo03". The fallback is requested only if that fails, and book then
    // holds whichever one was found. If both fail, the control is hidden so that no earlier race's
    // logo stays on view.
    if (sprites->RequestBook(name.c_str(), &book, 0) != ERRORSTATUS_OK &&
        sprites->RequestBook("ForeignLogoUnknown", &book, 0) != ERRORSTATUS_OK) {
        logo->Hide(0);
        return 0;
    }
    logo->SetSpriteManager(sprites);
    logo->SetBackgroundSprite(book, sprite);
    logo->SetDrawStyle(kStyleSpriteCentred);
    logo->SetSelfCentred(1);
    logo->Show();
    return 1;
}

void ForeignSubScreen::ShowQuickBar(uint16_t firstLogo, uint16_t firstMarker) {
    ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
    for (int p = 0; p < ForeignPolicyScreen::kShownRaces; ++p) {
        // Logo and marker keys must each run consecutively in the field table: with a first logo
        // of 902, the place at p = 2 uses 904.
        const uint16_t logo = static_cast<uint16_t>(firstLogo + p), marker = static_cast<uint16_t>(firstMarker + p);
        const int32_t slot = hub ? hub->QueryRaceAt(p) : -1;
        // Without a hub every place takes this branch, which clears the whole bar.
        if (!hub || !hub->QueryRaceCivAt(p)) {
            ShowControl(logo, 0);
            ShowControl(marker, 0);
            continue;
        }
        // The marker is set for every occupied place, not just the current one, so it disappears
        // from the race that was chosen before.
        const bool current = slot == hub->QueryCurrentRaceIndex();
        ShowLogo(logo, slot, current ? 2 : 3);
        ShowControl(marker, current);
    }
}
