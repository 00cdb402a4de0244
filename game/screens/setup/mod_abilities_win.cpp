/*
 * Lets the player spend ability points in a window laid over the player setup. The choices live in
 * PlayerSetup and are edited in place as options are clicked; Show keeps a copy of them, which
 * Cancel puts back. Events reach HandleMessage, which changes the choices or the selected row,
 * then ShowDetail rewrites the text buffers and UpdateFields follows it. The list selection
 * decides which ability the option buttons act on, and Close brings the setup screen up to date
 * before hiding the window.
 */
#include "game/screens/setup/mod_abilities_win.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "game/screens/setup/player_setup.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

// The window constructed last; its destructor clears this again, so callers of the query must
// expect null.
ModAbilitiesWin* g_modAbilities = nullptr;

constexpr const char* kBook = "ModAbilitiesWin";
using W = ModAbilitiesWin;

// Byte offset of a text buffer inside Texts. The constructor hands BuildControls the address of
// texts_, the base these offsets count from.
#define TEXT(member) offsetof(ModAbilitiesWin::Texts, member)

// Describes the controls as rows of key, layout name and text buffer. The option rows are made in
// loops, so their keys run on consecutively from a base key, and HandleMessage relies on that to
// get back from a key to an option.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> rows = {
        FieldRow(kFieldList, "AbilitiesLB", W::kAbilityList, "", kFieldHoverTracking | kFieldAlignRight, 1),
        FieldRow(kFieldFormattedText, "DescriptionBox", W::kDescription, "", 0, TEXT(description), 0, W::kBoxSize),
        FieldRow(kFieldLabel, "ScreenTitle", W::kTitle, "", kFieldAlignCentre, TEXT(title), 0, W::kTextSize),
        FieldRow(kFieldLabel, "RemainingPtsText", W::kRemaining, "", kFieldAlignCentre, TEXT(remaining), 0,
                 W::kTextSize),
    };
    char graphic[32];
    for (int32_t o = 0; o < kAbilityOptions; ++o) {
        // Layout names count from 1 while options count from 0: option 0 is bound to
        // "OptionText01".
        std::snprintf(graphic, sizeof graphic, "OptionText%02d", o + 1);
        // Each option has its own kTextSize bytes in the buffer, so option 2 starts 2 * kTextSize
        // bytes after option 0. The stride must match the array's row size in Texts.
        rows.push_back(FieldRow(kFieldLabel, graphic, static_cast<uint16_t>(W::kOptionText + o), "", kFieldAlignLeft,
                                TEXT(option) + size_t(o) * W::kTextSize, 0, W::kTextSize));
    }
    for (int32_t o = 0; o < kAbilityOptions; ++o) {
        std::snprintf(graphic, sizeof graphic, "OptionBonus%02d", o + 1);
        rows.push_back(FieldRow(kFieldLabel, graphic, static_cast<uint16_t>(W::kOptionBonus + o), "", kFieldAlignLeft,
                                TEXT(bonus) + size_t(o) * W::kTextSize, 0, W::kTextSize));
    }
    rows.push_back(FieldRow(kFieldButton, "ResetBtn", W::kReset));
    rows.push_back(FieldRow(kFieldButton, "ApplyBtn", W::kApply));
    rows.push_back(FieldRow(kFieldButton, "CancelBtn", W::kCancel));
    for (int32_t o = 0; o < kAbilityOptions; ++o) {
        std::snprintf(graphic, sizeof graphic, "OptionBtn%02d", o + 1);
        rows.push_back(FieldRow(kFieldButton, graphic, static_cast<uint16_t>(W::kOptionButton + o)));
    }
    rows.push_back(FieldRow(kFieldGroup, "Background", W::kBackground, "Frame", kFieldParent));
    rows.push_back(FieldRow(kFieldEndNested, "", 0));
    // BuildControls receives a bare pointer without a row count, so this end row has to stay last.
    rows.push_back(FieldRow(kFieldEnd, "", 0));
    return rows;
}

#undef TEXT

// Built on the first call and kept for the life of the program, so the pointer handed to
// BuildControls does not dangle.
const std::vector<MWinFieldDef>& Table() {
    static std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

const char* AbilityName(int32_t ability) {
    return QueryUIString("Abilities", FormatText("Ability%lu", {static_cast<unsigned long>(ability)}).c_str());
}

} // namespace

ModAbilitiesWin* QueryModAbilitiesWin() {
    return g_modAbilities;
}

ModAbilitiesWin::ModAbilitiesWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, nullptr) {
    FrontWindows::Enrol(this);
    g_modAbilities = this;
    SetID(1);
    SetName("ModAbilities");
    SetMessageCallback(Callback);
    SetFlags(QueryFlags() | kOpaqueToParent);
    // Over the player setup: only the window's own panel is drawn.
    SetDrawStyle(0);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    // The controls exist only from here on; every QueryControl, caption and font call below
    // depends on this having run.
    BuildControls(Table().data(), kLayout, 250, &texts_);
    if (MWin* background = QueryControl(kBackground))
        background->SetZOrder(0);
    CopyText(texts_.title, kTextSize, String(kBook, "ScreenTitle"));
    SetButtonCaption(kCancel, kBook, "Cancel", "ArialLtBlue14");
    SetButtonCaption(kApply, kBook, "Apply", "ArialLtBlue14");
    SetButtonCaption(kReset, kBook, "Reset", "ArialLtBlue14");
    for (uint16_t key : {kTitle, kRemaining})
        SetControlFont(key, "VerdanaOrange12B");
    for (int32_t o = 0; o < kAbilityOptions; ++o) {
        SetControlFont(static_cast<uint16_t>(kOptionText + o), "VerdanaLtBlue11");
        SetControlFont(static_cast<uint16_t>(kOptionBonus + o), "Verdana02Race11");
        if (MWin* button = QueryControl(static_cast<uint16_t>(kOptionButton + o)))
            button->SetFlags(button->QueryFlags() & ~0x400000u);
    }
    if (auto* box = static_cast<FTDisplayWindow*>(QueryControl(kDescription))) {
        box->SetDefaultColour("OV_CYAN");
        box->SetDefaultFont("VerdanaOrange12");
    }
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kAbilityList))) {
        list->SetTextColours(0x20FFFF, 0x20FFFF);
        list->SetHoverTracking(0);
        list->SetKeepSelection(1);
        list->SetClickChooses(1);
        list->SetAutoArrows(1);
        list->SetAlwaysRedraw(0);
    }
    // The window starts hidden; Show fills it from the current setup before it appears.
    MWin::Hide(0);
}

ModAbilitiesWin::~ModAbilitiesWin() {
    // Checked so that destroying an older window does not clear the pointer to a newer one.
    if (g_modAbilities == this)
        g_modAbilities = nullptr;
}

// The name alone when nothing is chosen, otherwise the name with the chosen bonus: a bonus of 20
// gives the name followed by " + 20". An unchosen ability holds -1, for which Find returns null.
std::string ModAbilitiesWin::RowText(int32_t ability) const {
    PlayerSetup* setup = QueryPlayerSetup();
    const AbilityOption* chosen =
        setup ? setup->QueryAbilities().Find(ability, setup->QueryChoices()[ability]) : nullptr;
    if (!chosen)
        return AbilityName(ability);
    return FormatText("%s + %lu", {AbilityName(ability), static_cast<unsigned long>(chosen->bonus)});
}

void ModAbilitiesWin::FillList() {
    auto* list = static_cast<MWinListBox*>(QueryControl(kAbilityList));
    PlayerSetup* setup = QueryPlayerSetup();
    if (!list || !setup)
        return;
    list->Clear();
    // The rows are sorted, so a row's position says nothing about its ability. The ability index
    // travels as the row's key instead, and the rest of the window works with that key.
    for (int32_t a = 0; a < kSetupAbilities; ++a)
        if (setup->QueryAbilities().Offered(a))
            list->AddItem(RowText(a).c_str(), static_cast<uint32_t>(a), MWinListBox::kSorted, 0);
    list->SelectRow(0, 0);
    const int32_t key = list->QuerySelectedKey();
    // With no row selected the key is negative; 0 is used so that current_ stays a valid index
    // into the choices.
    current_ = key < 0 ? 0 : static_cast<uint32_t>(key);
}

void ModAbilitiesWin::Show() {
    PlayerSetup* setup = QueryPlayerSetup();
    if (!setup)
        return;
    // The list comes first because ShowDetail reads its selection, and the points are recounted
    // before ShowDetail prints them.
    FillList();
    setup->UpdateRemainingPoints();
    // Taken at each opening, so Cancel goes back to the choices as they stood when the window was
    // last shown.
    for (int32_t a = 0; a < kSetupAbilities; ++a)
        saved_[a] = setup->QueryChoices()[a];
    ShowDetail();
    UpdateFields();
    MWin::Show();
    // The window holds the pointer until it closes: the player setup beneath takes no clicks.
    LockFocus();
}

// Rewrites the description, option lines and remaining points for the selected ability. It only
// fills buffers and sets control states, so callers follow it with UpdateFields.
void ModAbilitiesWin::ShowDetail() {
    PlayerSetup* setup = QueryPlayerSetup();
    auto* list = static_cast<MWinListBox*>(QueryControl(kAbilityList));
    if (!setup)
        return;
    // Without a selected row, current_ keeps the ability shown before.
    if (list && list->QuerySelectedKey() >= 0)
        current_ = static_cast<uint32_t>(list->QuerySelectedKey());
    const int32_t ability = static_cast<int32_t>(current_);
    const std::string description = FormatText(
        "%s: %s",
        {AbilityName(ability),
         QueryUIString("Abilities", FormatText("Description%lu", {static_cast<unsigned long>(current_)}).c_str())});
    CopyText(texts_.description, kBoxSize, description.c_str());
    for (int32_t o = 0; o < kAbilityOptions; ++o) {
        const AbilityOption* option = setup->QueryAbilities().Find(ability, o);
        const uint16_t button = static_cast<uint16_t>(kOptionButton + o);
        // An ability may have fewer options than there are buttons; the spare lines are blanked so
        // that the previous ability's text does not linger, and their buttons are hidden.
        if (!option) {
            texts_.option[o][0] = texts_.bonus[o][0] = '\0';
            ShowControl(button, false);
            continue;
        }
        CopyText(texts_.option[o], kTextSize, option->text);
        // Three abilities have a wording of their own for the bonus. Whichever string is picked,
        // it is given the bonus first and the cost second.
        const char* format = ability == 3    ? "OptionBonusMoves"
                             : ability == 19 ? "OptionBonusRoutes"
                             : ability == 22 ? "OptionBonusRange"
                                             : "OptionBonus";
        const std::string bonus = FormatText(String(kBook, format), {static_cast<unsigned long>(option->bonus),
                                                                     static_cast<unsigned long>(option->cost)});
        CopyText(texts_.bonus[o], kTextSize, bonus.c_str());
        ShowControl(button, true);
    }
    const int32_t remaining = setup->QueryRemainingPoints();
    CopyText(texts_.remaining, kTextSize,
             FormatText(String(kBook, "RemainingPts"), {static_cast<int>(remaining)}).c_str());
    // The font changes only when exactly 0 points are left.
    SetControlFont(kRemaining, remaining == 0 ? "Verdana03Race12B" : "Verdana04Race12B");
    ShowOptionButtons();
}

// The selected state is derived from the stored choice, so at most one button is lit, and a choice
// of -1 lights none.
void ModAbilitiesWin::ShowOptionButtons() {
    PlayerSetup* setup = QueryPlayerSetup();
    for (int32_t o = 0; o < kAbilityOptions; ++o)
        if (auto* button = static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kOptionButton + o))))
            button->SetSelected(setup && setup->QueryChoices()[current_] == o ? 1 : 0);
}

void ModAbilitiesWin::ChooseOption(int32_t option) {
    PlayerSetup* setup = QueryPlayerSetup();
    auto* list = static_cast<MWinListBox*>(QueryControl(kAbilityList));
    // A selected row is required because current_ falls back to 0 when the list has none, and a
    // click would then change ability 0.
    if (!setup || !list || list->QuerySelectedKey() < 0)
        return;
    const int32_t ability = static_cast<int32_t>(current_);
    const ChoiceResult result = ChooseAbilityOption(setup->QueryAbilities(), setup->QueryChoices(), ability, option);
    // A refusal leaves the choices as they were, so a sound is enough and nothing needs redrawing.
    if (result == ChoiceResult::kRefused) {
        PlaySound("Ship_Targeted");
        return;
    }
    PlaySound("click5");
    // Only this row's text is replaced, found by its key. Refilling the list would jump the
    // selection back to the first row.
    list->ReplaceItem(RowText(ability).c_str(), static_cast<uint32_t>(ability));
    // Recounted before ShowDetail, which prints the stored remainder and does not work it out
    // itself.
    setup->UpdateRemainingPoints();
    ShowDetail();
    UpdateFields();
}

void ModAbilitiesWin::ResetChoices() {
    PlayerSetup* setup = QueryPlayerSetup();
    if (!setup)
        return;
    // saved_ is left alone, so Cancel after a Reset still brings back the choices from when the
    // window opened.
    for (int32_t a = 0; a < kSetupAbilities; ++a)
        setup->QueryChoices()[a] = -1;
    setup->UpdateRemainingPoints();
    // Any row may have carried a bonus, so the whole list is rebuilt; this also moves the
    // selection to the first row.
    FillList();
    ShowDetail();
    UpdateFields();
}

void ModAbilitiesWin::Close() {
    // The setup screen beneath shows the points and abilities too, so its texts are renewed from
    // the final choices before this window goes away.
    if (PlayerSetup* setup = QueryPlayerSetup()) {
        setup->UpdateRemainingPoints();
        setup->UpdateAbilityTexts();
        setup->UpdateRemainingText();
        setup->Refresh();
    }
    // Undoes the LockFocus from Show, but only while this window is the modal one, so another
    // window's hold is not released.
    if (MWinQueryModalWindow() == this)
        UnlockFocus();
    MWin::Hide(1);
}

// The pointer is taken as an MWin first and then cast down, so whatever is passed as window must
// have been an MWin pointer.
uint32_t ModAbilitiesWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ModAbilitiesWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t ModAbilitiesWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The fields see the message first and receive pointers to it, so they may change it as well
    // as consume it; the key is therefore read only afterwards.
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        // The option buttons' keys are consecutive, so subtracting the base gives the option:
        // kOptionButton + 2 chooses option 2.
        if (key >= kOptionButton && key < kOptionButton + kAbilityOptions) {
            ChooseOption(key - kOptionButton);
            return 1;
        }
        if (key == kCancel || key == kReset || key == kApply)
            PlaySound("click5");
        // The choices must be restored before Close, because Close refreshes the setup screen from
        // them.
        if (key == kCancel) {
            if (PlayerSetup* setup = QueryPlayerSetup())
                for (int32_t a = 0; a < kSetupAbilities; ++a)
                    setup->QueryChoices()[a] = saved_[a];
            Close();
        } else if (key == kReset) {
            ResetChoices();
        } else if (key == kApply) {
            Close();
        }
        return 1;
    case kEventRowChosen:
    case kEventRowCurrent:
        // Row events from any control but the ability list are reported as not handled.
        if (key != kAbilityList)
            return 0;
        PlaySound("click2");
        // The message's values are not used; ShowDetail asks the list itself which row is
        // selected.
        ShowDetail();
        UpdateFields();
        return 1;
    // Reported as handled although nothing is done.
    case kEventLeftClick:
        return 1;
    case kEventKeyPress:
    case kEventKeyDown:
        // Escape comes on its key down as well: the window closes on whichever reaches it first.
        if ((value & 0xFFFF) == kKeyEscape) {
            Close();
            return 1;
        }
        // Other keys are reported as handled too, with no effect here.
        return 1;
    default:
        return 0;
    }
}
