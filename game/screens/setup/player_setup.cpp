/*
 * Runs the screen where the player picks names, party, abilities, galaxy settings, ways to win and
 * the tutorial. The picks live in choices_, which is filled from the preferences file when the
 * screen is built and changed by Activate; the selected party is held by the list box until
 * WriteSetup copies it. The Show methods turn the picks into strings in texts_ and set pictures
 * and lamps, and Refresh then brings the controls up to date. Continue applies the picks to the
 * new-game setup, writes the preferences and opens the race screen, while Back and Escape return
 * to the opening menu without writing.
 */
#include "game/screens/setup/player_setup.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/empire/event_message.h"
#include "game/rules/political_party_type.h"
#include "game/screens/setup/mod_abilities_win.h"
#include "game/screens/setup/new_game_record.h"
#include "game/screens/setup/race_setup.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/ui_layer.h"
#include "platform/profile.h"

namespace {

// Set by the constructor and cleared by the destructor of the same screen; it does not own the
// screen.
PlayerSetup* g_playerSetup = nullptr;

constexpr const char* kStrings = "SetupStrings";
constexpr uint16_t kFirstId = 301;
constexpr int32_t kModelWindow = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
// The models' animation, played looping from its first frame.
constexpr const char* kModelAnimation = "Default";
constexpr uint32_t kModelPlay = 0x22;
constexpr uint32_t kGalaxyMovieRate = 30;

// Rows bound to the screen's texts by their offset in the block.
#define TEXT(member) offsetof(PlayerSetup::Texts, member)
// The place of caption slot i inside Texts; row i of kTitles always uses slot i, here and in
// SetCaptions.
#define CAPTION(i) (offsetof(PlayerSetup::Texts, captions) + (i)*PlayerSetup::kTextSize)

// The captions of the title labels: key, graphic, string of "SetupStrings".
struct TitleRow {
    uint16_t key;
    const char* graphic;
    const char* stringKey;
};
// The order matters only as the slot number of each caption, so a row can be added anywhere as
// long as Texts has a slot for it. Keys from 55 up are aligned left by BuildTable, so a new key
// also decides the alignment.
constexpr TitleRow kTitles[] = {
    {30, "ScreenTitle", "PlayerSetup"},
    {31, "EmpireSettingsTitle", "EmpireSettingsTitle"},
    {33, "CivNameTitle", "CivName"},
    {34, "LeaderNameTitle", "PlayerName"},
    {35, "PolPartyTitle", "PolPartyTitle"},
    {36, "AbilitiesTitle", "AbilitiesTitle"},
    {37, "OverviewTitle", "OverviewTitle"},
    {32, "GalaxySettingsTitle", "GalaxySettingsTitle"},
    {38, "GalaxySizeTitle", "GalaxySizeTitle"},
    {39, "DensityTitle", "StarDensityTitle"},
    {41, "HabPlanetTitle", "HabitablePlanets"},
    {40, "VictoryTitle", "CurrentWinConditions"},
    {55, "VictoryText01", "CultureVictory"},
    {56, "VictoryText02", "ResearchVictory"},
    {57, "VictoryText03", "AlledVictory"},
};
constexpr size_t kTitleCount = sizeof kTitles / sizeof kTitles[0];

using P = PlayerSetup;

// Joins three parts: the list, pictures and text boxes, then one label for each row of kTitles,
// then the remaining labels, entries and buttons. The end row is in the last part, so nothing may
// be appended after it.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> rows = {
        FieldRow(kFieldList, "PolPartyLB", P::kPartyList, "", kFieldSelfCentred | kFieldHoverTracking, 1),
        FieldRow(kFieldGroup, "GalaxyImageBink", P::kGalaxyPicture, "Frame", kFieldParent),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kBinkWindowFieldType, "GalaxyImageBink", P::kGalaxyMovie),
        FieldRow(kModelWindow, "PlanetImage", P::kPlanetModel),
        FieldRow(kFieldGroup, "PoliticalLogo", P::kPartyLogo, "Frame", kFieldParent),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kModelWindow, "PlayerLogo", P::kPlayerLogo),
        FieldRow(kFieldFormattedText, "VictoryBox", P::kVictoryBox, "", 0, TEXT(victory), 0, P::kBoxSize),
        FieldRow(kFieldFormattedText, "PolBonusesBox", P::kBonuses, "", 0, TEXT(bonuses), 0, P::kBoxSize),
        FieldRow(kFieldFormattedText, "OverviewBox", P::kOverview, "", 0, TEXT(overview), 0, P::kBoxSize),
        FieldRow(kFieldFormattedText, "AbilityTitlesBox", P::kAbilityTitles, "", 0, TEXT(abilityTitles), 0,
                 P::kBoxSize),
        FieldRow(kFieldFormattedText, "AbilityValuesBox", P::kAbilityValues, "", 0, TEXT(abilityValues), 0,
                 P::kBoxSize),
    };
    for (size_t i = 0; i < kTitleCount; ++i)
        rows.push_back(FieldRow(kFieldLabel, kTitles[i].graphic, kTitles[i].key, "",
                                kTitles[i].key >= 55 ? kFieldAlignLeft : kFieldAlignCentre, CAPTION(i), 0,
                                P::kTextSize));
    const MWinFieldDef rest[] = {
        FieldRow(kFieldLabel, "PolPartyText", P::kPartyName, "", kFieldAlignCentre, TEXT(partyName), 0, P::kTextSize),
        FieldRow(kFieldLabel, "RemainingPtsText", P::kRemainingText, "", kFieldAlignCentre, TEXT(remaining), 0,
                 P::kTextSize),
        FieldRow(kFieldLabel, "GalaxySizeText", P::kSizeText, "", kFieldAlignCentre, TEXT(galaxySize), 0, P::kTextSize),
        FieldRow(kFieldLabel, "DensityText", P::kDensityText, "", kFieldAlignCentre, TEXT(density), 0, P::kTextSize),
        FieldRow(kFieldLabel, "HabPlanetText", P::kHabitableText, "", kFieldAlignCentre, TEXT(habitable), 0,
                 P::kTextSize),
        FieldRow(kFieldLabel, "TutorialText", P::kTutorialText, "", kFieldAlignLeft, TEXT(tutorial), 0, P::kTextSize),
        FieldRow(kFieldString, "CivNameInput", P::kEmpireName, "", kFieldAddress, 0, 0, kSetupNameSize),
        FieldRow(kFieldString, "LeaderNameInput", P::kLeaderName, "", kFieldAddress, 0, 0, kSetupNameSize),
        FieldRow(kFieldButton, "BackBtn", P::kBack),
        FieldRow(kFieldButton, "DoneBtn", P::kDone),
        FieldRow(kFieldButton, "PolDetailsBtn", P::kPartyDetails),
        FieldRow(kFieldButton, "ModAbilitiesBtn", P::kModAbilities),
        FieldRow(kFieldButton, "VictoryOptionBtn01", P::kVictory1),
        FieldRow(kFieldButton, "VictoryOptionBtn02", P::kVictory2),
        FieldRow(kFieldButton, "VictoryOptionBtn03", P::kVictory3),
        FieldRow(kFieldButton, "TutorialBtn", P::kTutorial),
        FieldRow(kFieldButton, "GalSizeLeftBtn", P::kSizeLeft),
        FieldRow(kFieldButton, "GalSizeRightBtn", P::kSizeRight),
        FieldRow(kFieldButton, "DensityLeftBtn", P::kDensityLeft),
        FieldRow(kFieldButton, "DensityRightBtn", P::kDensityRight),
        FieldRow(kFieldButton, "HabPlanetLeftBtn", P::kHabitableLeft),
        FieldRow(kFieldButton, "HabPlanetRightBtn", P::kHabitableRight),
        FieldRow(kFieldEnd, "", 0),
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}

#undef TEXT
#undef CAPTION

// Built on the first call and kept until the program ends, so the pointer handed to BuildControls
// does not dangle.
const std::vector<MWinFieldDef>& Table() {
    static std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

// Given to the ability table as its way of looking up option strings; without a string table every
// lookup yields null.
const char* QuietOption(const char* key) {
    BookStringTable* strings = QueryStringTable();
    return strings ? strings->QueryString("AbilityOptions", key, 1, 0) : nullptr;
}

// The value is widened to unsigned long to match %lu, since the two types differ in size on some
// platforms. "Density%lu" with 2 gives "Density2".
std::string Numbered(const char* format, uint32_t value) {
    return FormatText(format, {static_cast<unsigned long>(value)});
}

const char* AbilityName(int32_t ability) {
    return QueryUIString("Abilities", Numbered("Ability%lu", static_cast<uint32_t>(ability)).c_str());
}

} // namespace

PlayerSetup* QueryPlayerSetup() {
    return g_playerSetup;
}

std::string PlayerSetup::GalaxyMoviePath(uint32_t size) {
    return Numbered("Setup\\galaxy_map_%lu.bik", size);
}

std::string PlayerSetup::GalaxyStillPath(uint32_t size) {
    return Numbered("Setup\\galaxy_map_%lu.pcx", size);
}

// Values past the table use its last model, so 7 shows "Planet20" just as 4 does.
const char* PlayerSetup::HabitablePlanetModel(uint32_t habitable) {
    static constexpr const char* kModels[] = {"Planet01", "Planet10", "Planet06", "Planet17", "Planet20"};
    return kModels[habitable < 5 ? habitable : 4];
}

PlayerSetup::PlayerSetup(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, kBackground) {
    FrontWindows::Enrol(this);
    g_playerSetup = this;
    SetID(300);
    SetName("Player Setup Screen");
    SetMessageCallback(Callback);
    SetFlags(QueryFlags() | kOpaqueToParent);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaOrange12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    // The model window type must be known to the fields before BuildControls reaches the table's
    // two model rows.
    RegisterModelMWinType(&fields_);
    BuildControls(Table().data(), kLayout, kFirstId, &texts_);
    for (uint16_t key : {kPlanetModel, kPlayerLogo})
        if (auto* model = dynamic_cast<ModelMWin*>(QueryControl(key))) {
            model->SetBroadcastList(&ShellState().timerBroadcastList);
            model->SetAlwaysRedraw(1);
            // A pointer passing over a picture leaves the keys with the name being typed.
            model->SetFlags(model->QueryFlags() | kNeverFocus);
        }
    fields_.BindField(kLeaderName, choices_.leaderName, &group_);
    fields_.BindField(kEmpireName, choices_.empireName, &group_);
    SetCaptions();
    // The order counts: the parties are loaded, then listed, and only then can ReadSetup select
    // the saved one. ReadSetup also sets the victory buttons, so the controls must already exist.
    parties_.LoadPoliticalParties();
    FillPartyList();
    ReadSetup();
    abilities_.Load(QuietOption);
    MWin::Hide(0);
}

PlayerSetup::~PlayerSetup() {
    if (g_playerSetup == this)
        g_playerSetup = nullptr;
}

void PlayerSetup::SetCaptions() {
    for (size_t i = 0; i < kTitleCount; ++i)
        CopyText(texts_.captions[i], kTextSize, String(kStrings, kTitles[i].stringKey));
    SetButtonCaption(kDone, kStrings, "Continue", "ArialLtBlue14");
    SetButtonCaption(kBack, kStrings, "Back", "ArialLtBlue14");
    SetButtonCaption(kPartyDetails, kStrings, "PolPartyDetails", "ArialLtBlue14");
    SetButtonCaption(kModAbilities, kStrings, "ModAbilities", "ArialLtBlue14");
    // The fonts are set by key in groups: the values chosen with arrows, the headings, the small
    // texts beside the switches, and the titles of the screen and its two halves.
    for (uint16_t key : {kSizeText, kDensityText, kHabitableText})
        SetControlFont(key, "Verdana02Race11");
    for (uint16_t key : {38, 41, 39, 40, 34, 33, 35, 36, 37})
        SetControlFont(key, "VerdanaOrange12");
    for (uint16_t key : {55, 56, 57, 58, 45, 46, 50, 51})
        SetControlFont(key, "VerdanaLtBlue11");
    for (uint16_t key : {30, 32, 31})
        SetControlFont(key, "VerdanaOrange12B");
    for (uint16_t key : {kVictoryBox, kBonuses, kOverview, kAbilityTitles, kAbilityValues}) {
        if (auto* box = static_cast<FTDisplayWindow*>(QueryControl(key))) {
            box->SetDefaultColour("OV_CYAN");
            box->SetDefaultFont("VerdanaLtBlue11");
            box->SetTextMargins(0, 5);
        }
    }
    for (uint16_t key : {kLeaderName, kEmpireName}) {
        if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(key))) {
            entry->SetFlags(entry->QueryFlags() | kOpaqueToParent);
            entry->SetCaretColour(0xBF9104);
            entry->SetFocusCursorVisible(1);
        }
    }
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kPartyList))) {
        list->SetTextColours(0x20FFFF, 0x20FFFF);
        list->SetHoverTracking(0);
        list->SetKeepSelection(1);
        list->SetClickChooses(1);
        list->SetAutoArrows(1);
        list->SetAlwaysRedraw(0);
    }
}

void PlayerSetup::FillPartyList() {
    auto* list = static_cast<MWinListBox*>(QueryControl(kPartyList));
    if (!list)
        return;
    list->Clear();
    // The row's key is the party's ID, not its position, so sorting by name does not disturb the
    // selection or what is saved.
    for (const classPoliticalPartyType* party = parties_.QueryFirstPoliticalParty(); party; party = party->QueryNext())
        list->AddItem(party->QueryName(), static_cast<uint32_t>(party->QueryID()), MWinListBox::kSorted, 0);
}

void PlayerSetup::SelectParty(uint32_t id) {
    auto* list = static_cast<MWinListBox*>(QueryControl(kPartyList));
    if (!list)
        return;
    // A party ID that the data does not have, such as one left in an old preferences file, falls
    // back to party 0.
    if (!parties_.FindPoliticalParty(static_cast<int32_t>(id)))
        id = 0;
    list->SelectByKey(id, 0);
}

// QueryControl is not const, hence the cast; nothing is changed. A missing list or no selection
// counts as party 0, the same fallback as in SelectParty.
int32_t PlayerSetup::QuerySelectedParty() const {
    auto* list = static_cast<MWinListBox*>(const_cast<PlayerSetup*>(this)->QueryControl(kPartyList));
    const int32_t key = list ? list->QuerySelectedKey() : -1;
    return key < 0 ? 0 : key;
}

void PlayerSetup::ReadSetup() {
    platform::Profile profile(kPreferencesFile);
    profile.Load();
    ReadPlayerChoices(profile, &choices_);
    SelectParty(choices_.party);
    // Looks for the first way to win that is switched on, to choose the description shown. With
    // switches 0, 1, 0, 1 the index is 1, the research text; with only the last one on it is 3,
    // for which ShowVictory uses the military text.
    victoryIndex_ = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        if (choices_.victory[i]) {
            victoryIndex_ = i;
            break;
        }
    }
    ShowVictory();
}

void PlayerSetup::WriteSetup() {
    // The list box holds the current party, so it is copied into choices_ before writing.
    choices_.party = static_cast<uint32_t>(QuerySelectedParty());
    platform::Profile profile(kPreferencesFile);
    // Loading first keeps the preferences that this screen does not write.
    profile.Load();
    WritePlayerChoices(profile, choices_);
    if (!profile.Save())
        DebugMessageF("Could not write %s; the setup is kept for this run only.", kPreferencesFile);
}

// Passes the party from the list box rather than choices_.party, which may be out of date until
// WriteSetup has run.
void PlayerSetup::ApplyToSetup(NewGameSetup* setup) const {
    ApplyPlayerChoices(choices_, abilities_, QuerySelectedParty(), setup);
}

// Rebuilds every text and picture from choices_ before the window appears. UpdateRemainingPoints
// must come before the two ability texts and the overview, since it may clear the chosen abilities
// that they describe.
void PlayerSetup::Show() {
    TakeEventMusic();
    ResetGalaxy();
    ShowPlayerLogo();
    ShowGalaxySize();
    ShowHabitable();
    ShowDensity();
    ShowParty();
    ShowVictory();
    ShowTutorial();
    UpdateRemainingPoints();
    UpdateRemainingText();
    UpdateAbilityTexts();
    ShowOverview();
    Refresh();
    MWin::Show();
}

// Pairs with Show: gives back the event music that Show took and closes the movie, so it does not
// stay open behind a hidden screen.
void PlayerSetup::Hide() {
    GiveBackEventMusic();
    if (auto* movie = dynamic_cast<BinkWindow*>(QueryControl(kGalaxyMovie)))
        movie->Close();
    MWin::Hide(1);
}

namespace {

// Shows a model window's looping model; a model the data lacks leaves the window empty (logged).
void ShowModel(MWin* window, const char* name) {
    // The cast gives null both for a missing control and for a window of another type, so callers
    // may pass the result of QueryControl unchecked.
    auto* model = dynamic_cast<ModelMWin*>(window);
    if (!model)
        return;
    // The animation is tried only if the model was set; if either fails the model is released, so
    // no half-prepared or earlier one remains in view.
    if (model->SetModel(name) != 0 || model->PlayAnimation(kModelAnimation, kModelPlay) != 0) {
        DebugMessageF("Player setup: no model %s to show.", name);
        model->ReleaseModel();
    }
    model->Invalidate();
}

} // namespace

void PlayerSetup::ShowPlayerLogo() {
    auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kPlayerLogo));
    // The models load with the game's pictures after start-up: a logo missing at the first showing
    // is looked for again at the next.
    if (logo && !logo->QueryModel())
        ShowModel(logo, "Logo00");
}

// Prefers the movie of the chosen size and falls back to a still picture. Size 2 looks for
// "Setup\galaxy_map_2.bik" and then "Setup\galaxy_map_2.pcx".
void PlayerSetup::ShowGalaxySize() {
    CopyText(texts_.galaxySize, kTextSize, String(kStrings, Numbered("GalaxySizeTxt%lu", choices_.galaxySize).c_str()));
    const std::string moviePath = GalaxyMoviePath(choices_.galaxySize);
    auto* movie = dynamic_cast<BinkWindow*>(QueryControl(kGalaxyMovie));
    if (movie) {
        movie->Show();
        // Pressing an arrow at the end of its range leaves the size as it was; the movie then runs
        // on instead of starting over.
        if (movie->IsPlaying(moviePath.c_str()))
            return;
        movie->Close();
        // Opening takes the keyboard focus: a name being typed keeps it.
        MWin* focus = MWinQueryFocusWindow();
        const int opened = movie->Open(moviePath.c_str(), kGalaxyMovieRate, 1, 0) == 0;
        // The focus is put back whether or not the movie opened, unless the movie window had it
        // before.
        if (focus && focus != movie)
            focus->SetFocus();
        if (opened) {
            ShowControl(kGalaxyPicture, false);
            return;
        }
        // The movie window is hidden so that it does not cover the still shown below.
        movie->CloseAndRestore();
        movie->Hide(0);
    }
    // No movie of this size: its still.
    if (MWin* group = QueryControl(kGalaxyPicture)) {
        // The palette is read only when the bitmap loaded and the group really has a picture; the
        // group is shown in either case.
        if (group->SetBitmap(GalaxyStillPath(choices_.galaxySize).c_str()) == ERRORSTATUS_OK && group->QueryPicture())
            group->QueryPicture()->ReadPalette();
        group->Show();
    }
}

void PlayerSetup::ShowHabitable() {
    CopyText(texts_.habitable, kTextSize,
             String(kStrings, Numbered("HabitableText%lu", choices_.habitablePlanets).c_str()));
    ShowModel(QueryControl(kPlanetModel), HabitablePlanetModel(choices_.habitablePlanets));
}

void PlayerSetup::ShowDensity() {
    CopyText(texts_.density, kTextSize, String(kStrings, Numbered("Density%lu", choices_.starDensity).c_str()));
}

void PlayerSetup::ShowParty() {
    // Emptied before the party is looked up, so an unknown party does not leave the bonuses of the
    // last one on display.
    texts_.bonuses[0] = '\0';
    const classPoliticalPartyType* party = parties_.FindPoliticalParty(QuerySelectedParty());
    if (!party)
        return;
    CopyText(texts_.partyName, kTextSize, party->QueryName());
    std::string bonuses;
    for (int32_t a = 0; a < kAbilityCount; ++a) {
        // Bonus and penalty are added into one figure, and abilities that come to 0 get no line. A
        // sum of 2 is written with the plus sign from the format, while for -1 the minus comes
        // from the number itself.
        const int32_t m = party->QueryBonus(a) + party->QueryPenalty(a);
        if (m != 0)
            bonuses += FormatText(m > 0 ? "%s: +%d \n" : "%s: %d \n", {AbilityName(a), static_cast<int>(m)});
    }
    CopyText(texts_.bonuses, kBoxSize, bonuses.c_str());
    // An empty path means that the party's model name was not accepted; the logo then stays as it
    // was, while the name and bonuses are still updated.
    const std::string logo = classPoliticalPartyType::LogoPath(party->QueryModel(), "Large");
    if (logo.empty())
        DebugMessageF("Player setup: the party logo name \"%s\" is refused.", party->QueryModel());
    else if (MWin* group = QueryControl(kPartyLogo)) {
        if (group->SetBitmap(logo.c_str()) == ERRORSTATUS_OK && group->QueryPicture())
            group->QueryPicture()->ReadPalette();
        group->Invalidate();
    }
    Refresh();
}

void PlayerSetup::ShowVictory() {
    for (uint16_t key = kVictory1; key <= kVictory3; ++key) {
        if (auto* button = static_cast<MWinButton*>(QueryControl(key))) {
            button->SetFlags(button->QueryFlags() & ~0x400000u);
            // The three button keys must follow one another in the order of choices_.victory,
            // because the switch's index is the key less kVictory1.
            button->SetSelected(choices_.victory[key - kVictory1] ? 1 : 0);
        }
    }
    static constexpr const char* kTexts[] = {"CultureVictPara", "ResearchVictPara", "AlliedVictPara"};
    CopyText(texts_.victory, kBoxSize,
             String(kStrings, victoryIndex_ < 3 ? kTexts[victoryIndex_] : "MilitaryVictPara"));
}

// Takes 0 to 2. Switching a way on shows its own text; switching one off shows the first that is
// still on. With 0 and 1 on, switching 0 off moves to 1, the research text; when the last of the
// three goes off, the index becomes 4 and the military text appears.
void PlayerSetup::ToggleVictory(int32_t flag) {
    victoryIndex_ = static_cast<uint32_t>(flag);
    choices_.victory[flag] = choices_.victory[flag] ? 0 : 1;
    if (!choices_.victory[flag]) {
        victoryIndex_ = 4;
        for (uint32_t i = 0; i < 3; ++i) {
            if (choices_.victory[i]) {
                victoryIndex_ = i;
                break;
            }
        }
    }
    ShowVictory();
    Refresh();
}

void PlayerSetup::ShowTutorial() {
    if (auto* button = static_cast<MWinButton*>(QueryControl(kTutorial))) {
        button->SetSelected(choices_.tutorial ? 1 : 0);
        button->SetFlags(button->QueryFlags() & ~0x400000u);
    }
    // The label spells out the state beside the button, so both must be updated here whenever the
    // choice changes.
    const std::string text =
        FormatText("%s - %s", {String(kStrings, "TutorialMode"), String(kStrings, choices_.tutorial ? "On" : "Off")});
    CopyText(texts_.tutorial, kTextSize, text.c_str());
}

// Choices that cost more than the points, as a preferences file may hold, are cleared first; the
// remaining points are counted afterwards and so fit the choices that are left.
void PlayerSetup::UpdateRemainingPoints() {
    if (ClearWhenOverspent(abilities_, choices_.abilityOption))
        DebugMessage("Player setup: the chosen abilities cost more than the points; every choice is cleared.");
    remaining_ = RemainingPoints(abilities_, choices_.abilityOption);
}

void PlayerSetup::UpdateRemainingText() {
    const std::string text = FormatText(String("ModAbilitiesWin", "RemainingPts"), {static_cast<int>(remaining_)});
    CopyText(texts_.remaining, kTextSize, text.c_str());
    // The font changes when exactly no points remain, so the player can see that all are spent.
    SetControlFont(kRemainingText, remaining_ == 0 ? "Verdana03Race11" : "Verdana04Race11");
}

// Names and bonuses go to two separate boxes that are read side by side. Both get their line in
// the same step, and an ability without a valid option gets neither, which keeps the rows level.
void PlayerSetup::UpdateAbilityTexts() {
    std::string titles, values;
    for (int32_t a = 0; a < kSetupAbilities; ++a) {
        if (const AbilityOption* option = abilities_.Find(a, choices_.abilityOption[a])) {
            titles += FormatText(" %s \n", {AbilityName(a)});
            values += FormatText(" +%lu \n", {static_cast<unsigned long>(option->bonus)});
        }
    }
    const bool none = titles.empty();
    CopyText(texts_.abilityTitles, kBoxSize, none ? String(kStrings, "NoAbilities") : titles.c_str());
    CopyText(texts_.abilityValues, kBoxSize, values.c_str());
    if (auto* button = static_cast<MWinButton*>(QueryControl(kModAbilities)))
        button->SetText(String(kStrings, none ? "AddAbilities" : "ModAbilities"));
}

void PlayerSetup::ShowOverview() {
    std::vector<std::string> names;
    for (int32_t a = 0; a < kSetupAbilities; ++a)
        if (abilities_.Find(a, choices_.abilityOption[a]))
            names.emplace_back(AbilityName(a));
    std::string list;
    if (names.empty())
        list = String(kStrings, "Nothing");
    for (size_t i = 0; i < names.size(); ++i) {
        // Nothing goes before the first name, the word for "and" goes before the last and a comma
        // before those between. Three names come out as "A, B and C", two as "A and B", and one
        // stands alone.
        if (i > 0)
            list += i + 1 == names.size() ? std::string(" ") + String(kStrings, "And") + " " : ", ";
        list += names[i];
    }
    // The arguments must keep this order to match the placeholders in the string, where the
    // empire's name is used twice.
    const std::string overview = FormatText(String(kStrings, "OverviewRaw"),
                                            {choices_.empireName, choices_.leaderName, choices_.empireName, list});
    CopyText(texts_.overview, kBoxSize, overview.c_str());
}

// Builds the overview again before updating the controls, so callers that changed a pick need not
// do it themselves.
void PlayerSetup::Refresh() {
    ShowOverview();
    UpdateFields();
}

uint32_t PlayerSetup::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The window arrives as a pointer to its MWin base, so it is cast to that first and only then
    // to the derived class.
    return static_cast<PlayerSetup*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t PlayerSetup::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The ability points window lies over this screen and takes the keys while it is shown.
    if (ModAbilitiesWin* abilities = QueryModAbilitiesWin();
        abilities && !abilities->QueryHidden() &&
        (MessageCode(message) == kEventKeyPress || MessageCode(message) == kEventKeyDown))
        return abilities->QueryMessageCallback()(abilities, message, value, value2);
    // The fields get the addresses of the message and its values and may rewrite them, so the key
    // and code are read only after this call.
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        // The click depends on the numeric order of the keys: a button whose key lies outside this
        // range still works but makes no click here.
        if (key >= kModAbilities && key <= kHabitableRight)
            PlaySound("click2");
        Activate(key);
        return 1;
    case kEventRowChosen:
        if (key != kPartyList)
            return 0;
        ShowParty();
        return 1;
    case kEventFieldChanged:
        // A name typed into an entry: the overview names the empire and its leader. Only the
        // overview is refreshed, so the entry keeps its caret.
        ShowOverview();
        fields_.Update(&group_, kOverview);
        return 1;
    case kEventKeyPress:
    case kEventKeyDown:
        // Escape goes back to the opening menu on whichever comes; a key down taken here sends no
        // key press after it.
        if ((value & 0xFFFF) == kKeyEscape) {
            Hide();
            if (OpeningMenu* menu = ShellState().openingMenu)
                menu->Show();
            return 1;
        }
        // Other keys go to whichever window has the focus, normally the name being typed, and
        // count as handled even when there is none.
        if (MWin* focus = MWinQueryFocusWindow())
            focus->SendMessage(message, value, value2);
        return 1;
    default:
        return 0;
    }
}

// Carries out a button's action. Each change to a pick is followed by the matching Show method and
// then Refresh, since the first only prepares the text and the second puts it on the controls.
void PlayerSetup::Activate(uint16_t key) {
    switch (key) {
    case kVictory1:
    case kVictory2:
    case kVictory3:
        ToggleVictory(key - kVictory1);
        break;
    case kTutorial:
        choices_.tutorial = choices_.tutorial ? 0 : 1;
        ShowTutorial();
        Refresh();
        break;
    case kPartyDetails:
        // The party's description comes up in the message dialog (no dialog: nothing shows).
        if (const classPoliticalPartyType* party = parties_.FindPoliticalParty(QuerySelectedParty())) {
            EventMessage message;
            message.text = party->description;
            message.picture = "image";
            PostEventMessage(std::move(message));
        }
        break;
    case kModAbilities:
        // The ability window is shown over this screen, which stays visible; HandleMessage then
        // sends the keys there.
        if (ModAbilitiesWin* abilities = QueryModAbilitiesWin())
            abilities->Show();
        break;
    case kDone:
        // The setup is filled and the preferences written before the race screen appears, so it
        // starts with the finished picks.
        ApplyToSetup(&QueryNewGameSetup());
        WriteSetup();
        Hide();
        if (RaceSetup* races = QueryRaceSetup())
            races->Show();
        break;
    case kBack:
        // Leaves without writing the preferences or the new-game setup; the picks remain in
        // choices_ for the next time the screen is shown.
        Hide();
        if (OpeningMenu* menu = ShellState().openingMenu)
            menu->Show();
        break;
    case kSizeLeft:
    case kSizeRight:
        // Both ends are checked before stepping, so the size stays between 0 and kMaxGalaxySize
        // and does not wrap round; density and habitable planets below follow the same pattern.
        if (key == kSizeLeft && choices_.galaxySize > 0)
            --choices_.galaxySize;
        if (key == kSizeRight && choices_.galaxySize < kMaxGalaxySize)
            ++choices_.galaxySize;
        ShowGalaxySize();
        Refresh();
        break;
    case kDensityLeft:
    case kDensityRight:
        if (key == kDensityLeft && choices_.starDensity > 0)
            --choices_.starDensity;
        if (key == kDensityRight && choices_.starDensity < kMaxStarDensity)
            ++choices_.starDensity;
        ShowDensity();
        Refresh();
        break;
    case kHabitableLeft:
    case kHabitableRight:
        if (key == kHabitableLeft && choices_.habitablePlanets > 0)
            --choices_.habitablePlanets;
        if (key == kHabitableRight && choices_.habitablePlanets < kMaxHabitablePlanets)
            ++choices_.habitablePlanets;
        ShowHabitable();
        Refresh();
        break;
    default:
        break;
    }
}
