/*
 * Runs the foreign policy window: one set of race controls around a group of pages, with
 * fields_.mode telling which page is current. Input enters through HandleMessage, which holds the
 * galaxy lock while it changes the mode, the race position or the player's spending shares. The
 * Show functions then copy the game's state into member texts and sliders, and UpdateFields passes
 * those to the bound controls. raceOrder_ and position_ together name the current empire, so
 * SortRaceOrder has to run before an empire can be shown. On the minor-races page the selection
 * comes from that page instead.
 */
#include "game/screens/foreign/foreign_policy_screen.h"

#include <optional>
#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/foreign/field_table_keys.h"
#include "game/screens/foreign/foreign_minor_races_screen.h"
#include "game/screens/foreign/foreign_relations_screen.h"
#include "game/screens/foreign/foreign_report_screen.h"
#include "game/screens/foreign/foreign_stats_screen.h"
#include "game/screens/foreign/foreign_treaties_screen.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

using F = ForeignPolicyScreen;
ForeignPolicyScreen* g_screen = nullptr;
// Makes the page for kTypeForeignUP and comes from outside through ProvideForeignUPScreen. It has
// to be given before the screen is built, because the constructor makes the pages and hides the
// page's button while this is null.
MWinFieldCreate g_upScreen = nullptr;

constexpr int32_t kModelType = 0x574C444D; // "MDLW"
constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;
constexpr uint32_t kPage = kFieldHidden, kPageMax = 62;

// The page rows share the layout name ModeWindow, so they lie on one another in the same place,
// and each carries its own mode. Keys must stay unique, or the constructor's check leaves the
// screen without controls.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldButton, "SpeakToBtn", F::kKeySpeak),
    FieldRow(kFieldButton, "ReportBtn", F::kKeyReport),
    FieldRow(kFieldButton, "TreatiesBtn", F::kKeyTreaties),
    FieldRow(kFieldButton, "StatsBtn", F::kKeyStats),
    FieldRow(kFieldButton, "RelationsBtn", F::kKeyRelations),
    FieldRow(kFieldButton, "UnitedPlanetsBtn", F::kKeyUnitedPlanets),
    FieldRow(kFieldButton, "MinorRacesBtn", F::kKeyMinorRaces),
    FieldRow(kFieldButton, "BreakAllianceBtn", F::kKeyBreakAlliance),
    FieldRow(kFieldButton, "DoneBtn", F::kKeyDone),
    FieldRow(kFieldButton, "DestRightBtn", F::kKeyDestRight),
    FieldRow(kFieldButton, "DestLeftBtn", F::kKeyDestLeft),
    FieldRow(kFieldButton, "EspiRightBtn", F::kKeyEspiRight),
    FieldRow(kFieldButton, "EspiLeftBtn", F::kKeyEspiLeft),
    FieldRow(kFieldButton, "RaceLeftBtn", F::kKeyRaceLeft),
    FieldRow(kFieldButton, "RaceRightBtn", F::kKeyRaceRight),
    FieldRow(kFieldButton, "EmbargoBtn", F::kKeyEmbargo),
    FieldRow(kFieldLabel, "EmbargoTitle", F::kKeyEmbargoTitle, "", kCentred, 0, 0, F::kTextSize),
    FieldRow(kFieldLabel, "CurScreenText", F::kKeyTitle, "", kCentred, 0, 0, F::kTextSize),
    FieldRow(kFieldLabel, "EspionageText", F::kKeyEspionageText, "", kLabel, 0, 0, F::kTextSize),
    FieldRow(kFieldLabel, "DestabilizeText", F::kKeyDestabilizeText, "", kLabel, 0, 0, F::kTextSize),
    FieldRow(kFieldSlider, "DestSlider", F::kKeyDestSlider, "", kFieldAddress, 0, 0, F::kSliderMax),
    FieldRow(kFieldSlider, "EspiSlider", F::kKeyEspiSlider, "", kFieldAddress, 0, 0, F::kSliderMax),
    FieldRow(kFieldGroup, "CurRaceImage", F::kKeyRaceImage, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kModelType, "CurRaceLogo", F::kKeyRaceLogo),
    FieldRow(kFieldLabel, "CurRaceText", F::kKeyRaceText, "", kCentred, 0, 0, F::kTextSize),
    FieldRow(kTypeForeignRelations, "ModeWindow", F::kKeyRelationsWin, "Relations", kPage, 0, F::kModeRelations,
             kPageMax),
    FieldRow(kTypeForeignTreaties, "ModeWindow", F::kKeyTreatiesWin, "Treaties", kPage, 0, F::kModeTreaties, kPageMax),
    FieldRow(kTypeForeignReport, "ModeWindow", F::kKeyReportWin, "Report", kPage, 0, F::kModeReport, kPageMax),
    FieldRow(kTypeForeignStats, "ModeWindow", F::kKeyStatsWin, "Stats", kPage, 0, F::kModeStats, kPageMax),
    FieldRow(kTypeForeignUP, "ModeWindow", F::kKeyUPWin, "UP", kPage, 0, F::kModeUnitedPlanets, kPageMax),
    FieldRow(kTypeForeignMinorRaces, "ModeWindow", F::kKeyMinorRacesWin, "MR", kPage, 0, F::kModeMinorRaces, kPageMax),
    FieldRow(kFieldGroup, "ModeWindow", F::kKeyModeFrame, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The buttons with a label of the book, in label order.
constexpr struct {
    uint16_t key;
    // The key of the label in the string book, which need not be the layout name: the button laid
    // out as UnitedPlanetsBtn takes its text from UPBtn.
    const char* text;
} kLabelled[] = {
    {F::kKeySpeak, "SpeakToBtn"},    {F::kKeyReport, "ReportBtn"},         {F::kKeyTreaties, "TreatiesBtn"},
    {F::kKeyStats, "StatsBtn"},      {F::kKeyRelations, "RelationsBtn"},   {F::kKeyDone, "DoneBtn"},
    {F::kKeyUnitedPlanets, "UPBtn"}, {F::kKeyMinorRaces, "MinorRacesBtn"}, {F::kKeyBreakAlliance, "BreakAlliance"}};

// The player's slot. Slots 1 to 5 are the empires that SortRaceOrder lists, and the minor races
// begin at 6.
constexpr int32_t kPlayer = 0;

MWin* CreateForeignPolicyScreen(MWin* parent, SpriteManager* sprites, uint16_t, MemManager*, uint16_t id,
                                const int16_t*, MWinFieldDef*, int16_t*) {
    auto* screen = new ForeignPolicyScreen(parent, QueryMainCanvas(), sprites, &QueryFontManager());
    screen->SetID(id);
    return screen;
}

// Stands in the type table whether or not a creator was provided, and looks g_upScreen up when the
// row is built. With no creator it makes no window.
MWin* CreateUPScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                     const int16_t* states, MWinFieldDef* row, int16_t* nextId) {
    return g_upScreen ? g_upScreen(parent, sprites, book, pool, id, states, row, nextId) : nullptr;
}

} // namespace

ForeignPolicyScreen* QueryForeignPolicyScreen() {
    return g_screen;
}

void RegisterForeignPolicyScreenType() {
    ProvideGameWindowType(kTypeForeignPolicyScreen, CreateForeignPolicyScreen);
}

void ProvideForeignUPScreen(MWinFieldCreate create) {
    g_upScreen = create;
}

// The order matters: field types are registered before Create meets their rows, and Create comes
// before any QueryControl. If the controls cannot be made, QueryControl answers null from then on,
// so the later steps pass over them and the window stands without controls.
ForeignPolicyScreen::ForeignPolicyScreen(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites,
                                         FTDataManager* fonts)
    : MWin(parent), editFields_(layoutSprites) {
    // The sub-screens ask for the screen while they are made.
    g_screen = this;
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetPaintCallback(Paint);
    SetMessageCallback(Callback);
    SetRGBColours(1);
    SetName("Foreign policy");
    uint16_t book = 0xFFFF;
    // 0xFFFF means that no sprite was found. The window then keeps the canvas size set above and
    // gets no background sprite.
    if (const uint16_t sprite = layoutSprites ? FindLayoutSprite(layoutSprites, kLayout, "PolicyBG_BG", &book) : 0xFFFF;
        sprite != 0xFFFF) {
        SizeToSprite(book, sprite, layoutSprites, 1);
        SetSpriteManager(layoutSprites);
        SetBackgroundSprite(book, sprite);
        SetDrawStyle(kStyleSprite);
    } else {
        DebugMessage("Foreign Policy Screen - Unable to find sprite sizing graphic");
    }
    _FontDef font;
    if (fonts && fonts->FindFont("Arial12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        editFields_.SetFonts(&font, &font);
    editFields_.SetDataManager(fonts);
    // The table has rows of the model type and of the six page types, so all of them must be known
    // to the fields before Create runs.
    RegisterModelMWinType(&editFields_);
    editFields_.RegisterFieldType(kTypeForeignRelations, CreateForeignRelationsScreen, GameWindowUpdate,
                                  GameWindowMessage);
    editFields_.RegisterFieldType(kTypeForeignTreaties, CreateForeignTreatiesScreen, GameWindowUpdate,
                                  GameWindowMessage);
    editFields_.RegisterFieldType(kTypeForeignReport, CreateForeignReportScreen, GameWindowUpdate, GameWindowMessage);
    editFields_.RegisterFieldType(kTypeForeignStats, CreateForeignStatsScreen, GameWindowUpdate, GameWindowMessage);
    editFields_.RegisterFieldType(kTypeForeignUP, CreateUPScreen, GameWindowUpdate, GameWindowMessage);
    editFields_.RegisterFieldType(kTypeForeignMinorRaces, CreateForeignMinorRacesScreen, GameWindowUpdate,
                                  GameWindowMessage);
    group_.block = &fields_;
    group_.parent = this;
    group_.table = kTable;
    int16_t y = 0, next = kFirstControlId;
    // The tests stop at the first failure, so Create is not called without layout sprites or with
    // a doubled key. Create reports success with 0.
    haveControls_ = layoutSprites && CheckFieldKeys(kTable, "ForeignPolicyScreen") &&
                    editFields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    // Takes the first six entries of kLabelled, from the speak button to the done button, so their
    // order in that list decides what lands in labels_.
    for (size_t i = 0; i < 6; ++i)
        SafeStrNCpy(labels_[i], QueryUIString(kBook, kLabelled[i].text), kTextSize);
    SafeStrNCpy(title_, QueryUIString(kBook, "ForeignPolicy"), kTextSize);
    SafeStrNCpy(embargoTitle_, QueryUIString(kBook, "TradeEmbargo"), kTextSize);
    // Both spending texts begin with an amount of 0. The Apply functions write the real figure
    // once a race is current.
    FormatText(destabilizeText_, kTextSize, QueryUIString(kBook, "Destabilize"), {0});
    FormatText(espionageText_, kTextSize, QueryUIString(kBook, "Espionage"), {0});
    for (const auto& b : kLabelled)
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(b.key))) {
            button->SetFontByName("ArialLtBlue14");
            button->SetTextOffsets(0, 3);
            button->SetAlwaysRedraw(0);
            button->SetFlags(button->QueryFlags() | kOpaqueToParent);
            button->SetText(QueryUIString(kBook, b.text));
        }
    // The fields keep working with these members: a slider leaves its new value in the bound
    // number, and a changed text shows after UpdateFields. The buffers must therefore stay in
    // place as long as the controls do.
    if (haveControls_) {
        editFields_.BindField(kKeyTitle, title_, &group_);
        editFields_.BindField(kKeyEmbargoTitle, embargoTitle_, &group_);
        editFields_.BindField(kKeyEspionageText, espionageText_, &group_);
        editFields_.BindField(kKeyDestabilizeText, destabilizeText_, &group_);
        editFields_.BindField(kKeyRaceText, raceText_, &group_);
        editFields_.BindField(kKeyDestSlider, &destabilizeSlider_, &group_);
        editFields_.BindField(kKeyEspiSlider, &espionageSlider_, &group_);
    }
    const struct {
        uint16_t key;
        const char* font;
    } fontsOf[] = {{kKeyEmbargoTitle, "VerdanaLtBlue11"},
                   {kKeyTitle, "VerdanaLtBlue12B"},
                   {kKeyEspionageText, "VerdanaLtBlue11"},
                   {kKeyDestabilizeText, "VerdanaLtBlue11"},
                   {kKeyRaceText, "VerdanaLtBlue11"}};
    for (const auto& f : fontsOf)
        if (MWin* label = QueryControl(f.key))
            label->SetFontByName(f.font);
    if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kKeyRaceLogo)))
        logo->SetBroadcastList(&ShellState().timerBroadcastList);
    // The embargo has no part to play: its button and caption stay hidden.
    ShowControl(kKeyEmbargo, 0);
    ShowControl(kKeyEmbargoTitle, 0);
    // Without a creator there is no page behind this button.
    if (!g_upScreen)
        ShowControl(kKeyUnitedPlanets, 0);
    Reset();
    UpdateButtons();
    SetAlwaysRedraw(0);
    SetFlags(QueryFlags() | kOpaqueToParent);
    SetMode(kModeRelations);
}

ForeignPolicyScreen::~ForeignPolicyScreen() {
    // The children are bound to members of this object, and the members are destroyed before the
    // base class's destructor runs. Deleting the children here lets them go while their texts,
    // their sliders and g_screen still exist.
    DeleteAllChildren();
    if (g_screen == this)
        g_screen = nullptr;
}

void ForeignPolicyScreen::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}

// Gives null both for an unknown key and for a screen whose controls were not made, so callers
// test the result and need not look at haveControls_.
MWin* ForeignPolicyScreen::QueryControl(uint16_t key) {
    return haveControls_ ? editFields_.QueryFieldWindow(key, &group_) : nullptr;
}

void ForeignPolicyScreen::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

classCivilization* ForeignPolicyScreen::Player() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(kPlayer) : nullptr;
}

void ForeignPolicyScreen::UpdateFields() {
    if (haveControls_)
        editFields_.Update(&group_);
}

void ForeignPolicyScreen::Show() {
    classCivilization* player = Player();
    // Contact with minor races can begin while the window is closed, so the button is decided
    // again at each showing.
    ShowControl(kKeyMinorRaces, player && player->HasMinorContact());
    // The game screen shows this window on each of its field updates; on the minor-races page the
    // selector keeps the selected minor race rather than going back to the current empire.
    ForeignMinorRacesScreen* minors = QueryForeignMinorRacesScreen();
    if (fields_.mode == kModeMinorRaces && minors && minors->QueryListLength() > 0)
        ShowSelectedMinorRace();
    else
        ShowCurrentRace();
    MWin::Show();
}

// Sets the position and the mode alone; the race order is left to Refresh. If the mode is
// relations already, SetMode returns at once and the race on display is not drawn again here.
void ForeignPolicyScreen::Reset() {
    position_ = 0;
    SetMode(kModeRelations);
}

// Sorts before showing, because the current race is looked up through the order, and resets the
// minor races before their selection is read. position_ is a place in the order and not a slot, so
// after a new sort it can name a different empire.
void ForeignPolicyScreen::Refresh() {
    SortRaceOrder();
    ForeignMinorRacesScreen* minors = QueryForeignMinorRacesScreen();
    if (minors)
        minors->Reset();
    if (fields_.mode == kModeMinorRaces && minors && minors->QueryListLength() > 0)
        ShowSelectedMinorRace();
    else
        ShowCurrentRace();
}

void ForeignPolicyScreen::SortRaceOrder() {
    std::fill(std::begin(raceOrder_), std::end(raceOrder_), -1);
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    // Player also answers null when there is no galaxy, so this one test covers the uses of galaxy
    // below.
    if (!player)
        return;
    // An empire the player has met and that still lives starts at the index of its own slot. Place
    // 0 starts empty, and the sort below relies on that.
    for (int32_t j = 1; j <= 5; ++j) {
        const classCivilization* civ = galaxy->FindCivilization(j);
        if (player->QueryRelation(j) != 0 && IsLivingCivilization(civ))
            raceOrder_[j] = j;
    }
    DebugMessage("Setting Race Order");
    auto population = [galaxy](int32_t slot) {
        classCivilization* civ = galaxy->FindCivilization(slot);
        return civ ? static_cast<uint32_t>(civ->CalcPopulation()) : 0u;
    };
    // Place j takes the first race found behind it and then swaps with any later one whose
    // population is no larger, which packs the order and puts the smallest population first. With
    // 40, 10 and 20 in slots 1, 2 and 3, place 0 takes slot 1 and changes it for 2, place 1 takes
    // 1 and changes it for 3, and the order ends as 2, 3, 1. Among equals the higher slot comes
    // first.
    for (int j = 0; j < kRaceSlots; ++j)
        for (int k = 0; k < kRaceSlots; ++k) {
            if (raceOrder_[j] != -1 && raceOrder_[k] != -1) {
                if (population(raceOrder_[k]) <= population(raceOrder_[j]))
                    std::swap(raceOrder_[j], raceOrder_[k]);
            } else if (raceOrder_[k] != -1 && k > j) {
                raceOrder_[j] = raceOrder_[k];
                raceOrder_[k] = -1;
            }
        }
    DebugMessage("Setting Race Order Completed");
}

// Gives -1 for a position outside the array as well as for an empty place, so callers have one
// case to test.
int32_t ForeignPolicyScreen::QueryRaceAt(int position) const {
    return position >= 0 && position < kRaceSlots ? raceOrder_[position] : -1;
}

classCivilization* ForeignPolicyScreen::QueryRaceCivAt(int position) const {
    const int32_t slot = QueryRaceAt(position);
    classGalaxy* galaxy = QueryGalaxy();
    return slot >= 0 && galaxy ? galaxy->FindCivilization(slot) : nullptr;
}

void ForeignPolicyScreen::SetCurrentPosition(int32_t position) {
    if (position >= 0 && position < kShownRaces)
        position_ = position;
}

// A slot that is not among the shown places leaves the position as it was. The test for -1 is
// needed because empty places hold that value and would match. The display is redrawn even if the
// race did not change.
void ForeignPolicyScreen::SelectRace(int32_t slot) {
    if (slot != QueryCurrentRaceIndex())
        for (int p = 0; p < kShownRaces; ++p)
            if (raceOrder_[p] == slot && slot != -1)
                position_ = p;
    ShowCurrentRace();
}

uint16_t ForeignPolicyScreen::ModeButton(uint32_t mode) const {
    switch (mode) {
    case kModeRelations:
        return kKeyRelations;
    case kModeReport:
        return kKeyReport;
    case kModeTreaties:
        return kKeyTreaties;
    case kModeStats:
        return kKeyStats;
    case kModeUnitedPlanets:
        return kKeyUnitedPlanets;
    case kModeMinorRaces:
        return kKeyMinorRaces;
    default:
        return 0;
    }
}

// Asking for the current mode does nothing, not even a rebuild of the minor-races list. Otherwise
// the old button is released while fields_.mode still names it, and the new one is pressed.
void ForeignPolicyScreen::SetMode(uint32_t mode) {
    if (mode == fields_.mode)
        return;
    if (auto* old = dynamic_cast<MWinButton*>(QueryControl(ModeButton(fields_.mode))))
        old->SetSelected(0);
    if (auto* now = dynamic_cast<MWinButton*>(QueryControl(ModeButton(mode))))
        now->SetSelected(1);
    // Written before anything is shown, for two reasons. Both branches below end in UpdateFields,
    // which has to find the new mode, and the minor-races page can call SetMode itself to go back
    // to relations when it has no race to show.
    fields_.mode = mode;
    if (mode == kModeMinorRaces) {
        // The page must choose from a fresh list before the hub reads its selection.
        if (ForeignMinorRacesScreen* minors = QueryForeignMinorRacesScreen())
            minors->Reset();
        ShowSelectedMinorRace();
    } else {
        ShowCurrentRace();
    }
}

void ForeignPolicyScreen::SetSlidersEnabled(int on) {
    for (uint16_t key : {kKeyDestSlider, kKeyEspiSlider})
        if (auto* slider = dynamic_cast<MWinSlider*>(QueryControl(key)))
            slider->SetEnabled(on);
}

// The race's picture and logo; a minor race without a picture of its own gets the default one.
void ForeignPolicyScreen::ShowRaceArt(int32_t slot, bool minor) {
    // Slot 7 asks for Gfx\Foreign_Image07.pcx. If an empire's picture cannot be loaded, the
    // control is hidden, so the picture of the race before it does not stay up.
    if (MWin* picture = QueryControl(kKeyRaceImage)) {
        const std::string path = FormatText("Gfx\\Foreign_Image%02lu.pcx", {static_cast<unsigned long>(slot)});
        ERRORSTATUS loaded = picture->SetBitmap(path.c_str());
        if (loaded != ERRORSTATUS_OK && minor)
            loaded = picture->SetBitmap("Gfx\\Foreign_Image_Default.pcx");
        if (loaded == ERRORSTATUS_OK)
            picture->Show();
        else
            picture->Hide(0);
    }
    if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kKeyRaceLogo))) {
        const std::string model = FormatText("Logo%02lu", {static_cast<unsigned long>(slot)});
        // Nonzero means failure, and the animation is tried only if the model was set. Either
        // failure leads to the LogoUnknown model, so the logo control is shown in any case.
        if (logo->SetModel(model.c_str()) != 0 || logo->PlayAnimation("Default", 34) != 0) {
            logo->SetModel("LogoUnknown");
            logo->PlayAnimation("Star", 34);
        }
        logo->SetDrawStyle(0);
        logo->Show();
    }
}

// Empties the members and hides the art but does not update the fields. ShowCurrentRace, which
// calls it, does that through UpdateButtons.
void ForeignPolicyScreen::ClearRaceDisplay() {
    SetSlidersEnabled(0);
    destabilizeSlider_ = espionageSlider_ = 0;
    ShowControl(kKeyRaceImage, 0);
    ShowControl(kKeyRaceLogo, 0);
    raceText_[0] = '\0';
}

void ForeignPolicyScreen::ShowCurrentRace() {
    classCivilization* race = QueryCurrentRace();
    classCivilization* player = Player();
    const int32_t slot = race ? race->QueryIndex() : -1;
    // The sliders and shares are for the empires in slots 1 to 5. No race, no player or any other
    // slot gives the empty display.
    if (race && player && slot >= 1 && slot <= 5) {
        SetSlidersEnabled(1);
        ShowRaceArt(slot, false);
        SafeStrNCpy(raceText_, race->QueryLeaderName(), kTextSize);
        // The sliders must be loaded before the Apply calls, since those write the slider values
        // back as the race's shares. Without this, the shares of the race shown before would be
        // stored for this one. Here the calls store what was just read and bring the spending
        // texts up to date.
        destabilizeSlider_ = player->QueryDestabilizeShare(slot);
        espionageSlider_ = player->QueryEspionageShare(slot);
        ApplyEspionageShare();
        ApplyDestabilizeShare();
    } else {
        ClearRaceDisplay();
    }
    UpdateButtons();
}

void ForeignPolicyScreen::ShowSelectedMinorRace() {
    ForeignMinorRacesScreen* minors = QueryForeignMinorRacesScreen();
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    const int32_t slot = minors ? minors->QuerySelectedRace() : -1;
    classCivilization* race = galaxy && slot >= 0 ? galaxy->FindCivilization(slot) : nullptr;
    // Espionage and destabilizing are not offered against a minor race, so the sliders are off
    // until ShowCurrentRace turns them on again.
    SetSlidersEnabled(0);
    // With a single race in the list there is nothing to step to.
    const int arrows = minors && minors->QueryListLength() != 1;
    ShowControl(kKeyRaceLeft, arrows);
    ShowControl(kKeyRaceRight, arrows);
    if (race) {
        ShowRaceArt(slot, true);
        // The selector names a minor race by the race's own name, where ShowCurrentRace uses the
        // leader's name for an empire.
        SafeStrNCpy(raceText_, race->QueryName(), kTextSize);
    } else {
        ShowControl(kKeyRaceImage, 0);
        ShowControl(kKeyRaceLogo, 0);
        raceText_[0] = '\0';
    }
    ShowControl(kKeyBreakAlliance, race && player && player->QueryRelation(slot) == kRelationAlliance);
    ShowControl(kKeyEmbargo, 0);
    ShowControl(kKeyEmbargoTitle, 0);
    UpdateFields();
}

void ForeignPolicyScreen::UpdateButtons() {
    // The sort leaves no gaps, so a look at place 0 tells whether there is any empire to step to.
    const int arrows = QueryRaceCivAt(0) != nullptr;
    ShowControl(kKeyRaceLeft, arrows);
    ShowControl(kKeyRaceRight, arrows);
    classCivilization* player = Player();
    const int32_t slot = QueryCurrentRaceIndex();
    ShowControl(kKeyBreakAlliance, player && slot > 0 && player->QueryRelation(slot) == kRelationAlliance);
    ShowControl(kKeyEmbargo, 0);
    ShowControl(kKeyEmbargoTitle, 0);
    // Reached by each change of empire, share or slider, so this call also carries the new texts
    // and slider values to the controls.
    UpdateFields();
}

void ForeignPolicyScreen::ApplyDestabilizeShare() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // The monthly payments read the shares on a worker.
    GalaxyLock hold(*galaxy);
    // Looked up under the lock, so that race and shares belong to one state of the game.
    // HandleMessage already holds a GalaxyLock when it comes here, so the lock is taken again on
    // the same thread and has to allow that.
    classCivilization* race = QueryCurrentRace();
    classCivilization* player = Player();
    if (!race || !player)
        return;
    const int32_t slot = race->QueryIndex();
    // The slider value is cut to 0 through kShareMax before it is narrowed to 16 bits.
    player->SetDestabilizeShare(slot, static_cast<int16_t>(std::clamp(destabilizeSlider_, 0, kShareMax)));
    FormatText(destabilizeText_, kTextSize, QueryUIString(kBook, "Destabilize"),
               {static_cast<long>(player->DestabilizeSpendingOn(slot))});
}

void ForeignPolicyScreen::ApplyEspionageShare() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // The monthly payments read the shares on a worker.
    GalaxyLock hold(*galaxy);
    classCivilization* race = QueryCurrentRace();
    classCivilization* player = Player();
    if (!race || !player)
        return;
    const int32_t slot = race->QueryIndex();
    // The share is set first because the amount in the text is asked from the player afterwards
    // and has to reflect the new share.
    player->SetEspionageShare(slot, static_cast<int16_t>(std::clamp(espionageSlider_, 0, kShareMax)));
    FormatText(espionageText_, kTextSize, QueryUIString(kBook, "Espionage"),
               {static_cast<long>(player->EspionageSpendingOn(slot))});
}

// The arrows go one step past the slider's end at a time, but a share never exceeds the income.
void ForeignPolicyScreen::StepDestabilize(int32_t delta) {
    // At either end a further press leaves the value as it is: 0 less 1 is cut back to 0.
    destabilizeSlider_ = std::clamp(destabilizeSlider_ + delta, 0, kShareMax);
    ApplyDestabilizeShare();
    // Ends in UpdateFields, which moves the slider and its text to the stepped value.
    UpdateButtons();
}

void ForeignPolicyScreen::StepEspionage(int32_t delta) {
    espionageSlider_ = std::clamp(espionageSlider_ + delta, 0, kShareMax);
    ApplyEspionageShare();
    UpdateButtons();
}

void ForeignPolicyScreen::StepRace(int direction) {
    ForeignMinorRacesScreen* minors = QueryForeignMinorRacesScreen();
    // While the minor-races page is visible the arrows belong to it and position_ is untouched, so
    // the empire chosen earlier is still current on the other pages. If the page is hidden, the
    // arrows walk the empires even in this mode.
    if (minors && fields_.mode == kModeMinorRaces && !minors->QueryHidden()) {
        if (direction < 0)
            minors->SelectPrevious();
        else
            minors->SelectNext();
        ShowSelectedMinorRace();
        return;
    }
    // The arrows only show with a race in the order, so the walk always ends.
    if (!QueryRaceCivAt(0))
        return;
    int32_t p = position_;
    // Steps over empty places and goes round at both ends. With races in places 0 and 1 and
    // position_ at 1, a step right passes the empty places up to the last one and arrives at 0.
    // With one race the walk comes back to it within the allowed tries.
    for (int tries = 0; tries < kShownRaces; ++tries) {
        if (direction < 0)
            p = p <= 0 ? kShownRaces - 1 : p - 1;
        else
            p = p >= kShownRaces - 1 ? 0 : p + 1;
        if (QueryRaceCivAt(p))
            break;
    }
    position_ = p;
    ShowCurrentRace();
}

void ForeignPolicyScreen::Speak() {
    int32_t slot = -1;
    ForeignMinorRacesScreen* minors = QueryForeignMinorRacesScreen();
    // On the minor-races page the chosen minor race comes first. If none is chosen there, the
    // current empire is taken instead.
    if (fields_.mode == kModeMinorRaces && minors && minors->QuerySelectedRace() >= 0)
        slot = minors->QuerySelectedRace();
    else if (const int32_t current = QueryCurrentRaceIndex(); current != 0 && current != -1)
        slot = current;
    // Neither the player's own slot 0 nor the -1 of an empty choice opens a talk.
    if (slot > 0)
        TalkToCivilization(slot);
}

void ForeignPolicyScreen::BreakAlliance() {
    classCivilization* player = Player();
    const int32_t slot = QueryCurrentRaceIndex();
    if (player && slot > 0) {
        if (classGalaxy* galaxy = QueryGalaxy()) {
            GalaxyLock hold(*galaxy);
            player->BreakAlliance(slot);
        }
    }
    // The button shows for an alliance alone, so it is decided again from the relation as it now
    // stands.
    ShowCurrentRace();
}

// When the player's minor races are all gone, a message is posted and the mode stays as it was, so
// the page is not opened on an empty list.
void ForeignPolicyScreen::OpenMinorRaces() {
    classCivilization* player = Player();
    if (player && player->AllMinorsGone()) {
        // The wording follows the player's alignment: 30 and above gets the neutral text, 29 and
        // below the evil one.
        const char* key = player->QueryAlignment() >= 30 ? "AllMinorRacesDead_Neutral" : "AllMinorRacesDead_Evil";
        PostEventMessage("Gfx\\Msg_Graveyard.pcx", QueryUIString("Dialog", key), nullptr, -1, -1, 0, -1);
        return;
    }
    SetMode(kModeMinorRaces);
}

uint32_t ForeignPolicyScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ForeignPolicyScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t ForeignPolicyScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    // The lock is optional because there may be no galaxy to lock. Once taken it is held until the
    // function returns, so it covers the fields' own handling of the message as well as the
    // actions below.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    if (haveControls_) {
        // The fields come first and may change the message through its address, so code and key
        // are taken from it afterwards. A nonzero answer means that the message is used up.
        if (uint32_t used = editFields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventActivated:
        switch (key) {
        case kKeySpeak:
            Speak();
            return 1;
        case kKeyReport:
            SetMode(kModeReport);
            return 1;
        case kKeyTreaties:
            SetMode(kModeTreaties);
            return 1;
        case kKeyStats:
            SetMode(kModeStats);
            return 1;
        case kKeyRelations:
            SetMode(kModeRelations);
            return 1;
        case kKeyUnitedPlanets:
            SetMode(kModeUnitedPlanets);
            return 1;
        case kKeyMinorRaces:
            OpenMinorRaces();
            return 1;
        case kKeyBreakAlliance:
            BreakAlliance();
            return 1;
        case kKeyDone:
            if (classGameScreen* screen = QueryGameScreen())
                screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
            return 1;
        case kKeyDestRight:
        case kKeyDestLeft:
            // One press changes the share by 1, upwards for the right arrow and downwards for the
            // left.
            StepDestabilize(key == kKeyDestRight ? 1 : -1);
            return 1;
        case kKeyEspiRight:
        case kKeyEspiLeft:
            StepEspionage(key == kKeyEspiRight ? 1 : -1);
            return 1;
        case kKeyRaceLeft:
        case kKeyRaceRight:
            StepRace(key == kKeyRaceLeft ? -1 : 1);
            return 1;
        default:
            return 0;
        }
    // A click on a model is reported as handled and has no further effect here.
    case ModelMWin::kClicked:
        return 1;
    case kEventFieldChanged:
        // The fields have already put the moved slider's value into its bound member. Both shares
        // are stored, whichever slider it was, and UpdateButtons then brings the new spending
        // texts to the window.
        ApplyDestabilizeShare();
        ApplyEspionageShare();
        UpdateButtons();
        return 1;
    default:
        return 0;
    }
}
