/*
 * Builds and maintains the side frame of the player's colonies: a row class that caches one
 * colony's sort values and label texts, and a window class that keeps the set of rows in step with
 * the galaxy. PlanetList::Refresh drives the work: it drops stale rows, sends the player's
 * colonies through UpdatePlanet, which refreshes or creates a row, then rewrites the totals and
 * sorts. Sorting reads what each row stored in its own Refresh, so rows must be brought up to date
 * before Sort runs. A row handles clicks on its project names itself, while RowChosen passes a
 * chosen row to ChooseRow, which feeds the planet screen and may switch the screen mode. Owner 0
 * is the player throughout.
 */
#include "game/screens/planet/planet_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/string_utils.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_details_win.h"
#include "game/screens/planet/quick_project_list.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using L = PlanetList;
using E = PlanetListEntry;
// Not owned: the constructor points it at the new window and the destructor clears it.
PlanetList* g_list = nullptr;
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr uint32_t kLookFlags = kFieldAddress | kFieldHidden | kFieldParent;
constexpr const char* kBook = "PlanetList";
constexpr const char* kRowLayout = "PListBox";
// The sort keys' titles, in key order.
constexpr const char* kSortTitles[L::kSortKeys] = {
    "Class",           "Name",          "Income",  "Expenses",           "Morale",           "Population",
    "MilitaryTurns",   "SocialTurns",   "Star",    "MilitaryProduction", "SocialProduction", "OverallProduction",
    "MilitaryProject", "SocialProject", "Governor"};

const char* Text(const char* key) {
    return QueryUIString(kBook, key);
}

// Header labels carry kFieldAddress because their characters live in totals_ and captions_, which
// the constructor hands over with BindTotal. The row labels below use kFieldStaticText and get
// their text through SetLabel instead.
MWinFieldDef Label(const char* graphic, uint16_t key, uint32_t align) {
    return FieldRow(kFieldLabel, graphic, key, "", kFieldAddress | align | kFieldTransparent, 0, 0, 40);
}

// Keys 9 to 12 are the captions and must match captionKeys in the constructor. Each group opened
// here needs its own kFieldEndNested: the first closes Header, the second PlanetList, and
// kFieldEnd closes the table.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "PlanetList", 1, "Frame", kFieldParent),
    Label("StatInput01", L::kKeyMorale, kFieldAlignRight),
    Label("StatInput02", L::kKeyPopulation, kFieldAlignRight),
    Label("StatInput03", L::kKeyIncome, kFieldAlignRight),
    Label("StatInput04", L::kKeySpending, kFieldAlignRight),
    Label("Stat01", 11, kFieldAlignLeft),
    Label("Stat02", 12, kFieldAlignLeft),
    Label("Stat03", 10, kFieldAlignLeft),
    Label("Stat04", 9, kFieldAlignLeft),
    FieldRow(kModel, "Logo", L::kKeyLogo),
    FieldRow(kFieldButton, "SortbyBTN01", L::kKeyPrevious),
    FieldRow(kFieldButton, "SortbyBTN02", L::kKeyNext),
    FieldRow(kFieldButton, "SortbyTextBTN", L::kKeySortTitle),
    FieldRow(kFieldButton, "ModeButton01", L::kKeyTactical),
    FieldRow(kFieldButton, "ModeButton02", L::kKeyMainMap),
    FieldRow(kTypeEFListBox, "PListBG", L::kKeyList, kRowLayout),
    // Made after the header's texts and buttons, it is drawn under them.
    FieldRow(kFieldGroup, "Header", 2, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The row's texts are set on the labels themselves: the row's own updates leave them alone.
MWinFieldDef RowLabel(const char* graphic, uint16_t key, uint32_t align) {
    return FieldRow(kFieldLabel, graphic, key, "", kFieldStaticText | align | kFieldTransparent, 0, 0, 60);
}

// Code finds these controls by key and skips one that is absent or of another class without a
// word, so a key changed here but not in PlanetListEntry shows up only as a blank cell.
const MWinFieldDef kRowTable[] = {
    // The row's own parts first: the looks made after them are drawn under them.
    FieldRow(kModel, "PlanetImage", E::kKeyPicture),
    RowLabel("PlanetNameText", E::kKeyName, kFieldAlignLeft),
    RowLabel("PListCellClass", E::kKeyClass, kFieldAlignLeft),
    RowLabel("PStat01", E::kKeyPopulationCaption, kFieldAlignLeft),
    RowLabel("PStatInput01", E::kKeyPopulation, kFieldAlignRight),
    RowLabel("PStat02", E::kKeyMoraleCaption, kFieldAlignLeft),
    RowLabel("PStatInput02", E::kKeyMorale, kFieldAlignRight),
    RowLabel("PListCelMilitaryText", E::kKeyMilitaryName, kFieldAlignLeft),
    RowLabel("PListCellTurn01", E::kKeyMilitaryMonths, kFieldAlignRight),
    RowLabel("PListCellSocialText", E::kKeySocialName, kFieldAlignLeft),
    RowLabel("PListCellTurn02", E::kKeySocialMonths, kFieldAlignRight),
    // The projects' progress as bars the player cannot drag, bound to nothing: Refresh sets them.
    FieldRow(kFieldSlider, "PListCelMilitaryImage", E::kKeyMilitaryBar, "", kFieldDisabled | kFieldAddress, 0, 0, 100),
    FieldRow(kFieldSlider, "PListCellSocialImage", E::kKeySocialBar, "", kFieldDisabled | kFieldAddress, 0, 0, 100),
    FieldRow(kModel, "ResourceIcon", E::kKeyResourceIcon),
    FieldRow(kFieldGroup, "Background", classListBoxEntry::kNormalLook, "Frame", kLookFlags, 0, 1, 3),
    FieldRow(kFieldGroup, "Image", classListBoxEntry::kNormalIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "Text", classListBoxEntry::kNormalText, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Foreground", classListBoxEntry::kSelectedLook, "Frame", kLookFlags, 0, 2, 3),
    FieldRow(kFieldGroup, "ImageFG", classListBoxEntry::kSelectedIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "TextFG", classListBoxEntry::kSelectedText, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

MWin* CreatePlanetList(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                       const int16_t* states, MWinFieldDef*, int16_t*) {
    return PlaceSideFrameList(new PlanetList(parent, QueryMainCanvas(), &QueryFontManager()), sprites, book, id,
                              states);
}

// The bar shows the points gathered out of the project's cost; no project leaves it empty.
void SetProgressBar(MWin* control, int32_t points, int32_t cost) {
    // The cast gives null for a missing control as well as for one that is not a slider, so a
    // layout without the bar is simply passed over.
    auto* bar = dynamic_cast<MWinSlider*>(control);
    if (!bar)
        return;
    // The range is at least 1, even with no project. For a cost of 120, 30 points give position
    // 30, 500 are cut to 120 and -5 are raised to 0; a cost of 0 gives range 1 and position 0.
    bar->SetRange(cost > 0 ? cost : 1);
    bar->SetPosition(cost > 0 ? std::clamp(points, 0, cost) : 0);
}

// A negative count becomes the NoResources text, taken from a different string book than the rest
// of this window; 0 is a real count and prints as "0".
std::string MonthsText(int32_t months) {
    if (months < 0)
        return QueryUIString("GameScrStrings", "NoResources");
    return std::to_string(months);
}

} // namespace

// ---- a row ---------------------------------------------------------------------------------

PlanetListEntry::PlanetListEntry(EFListBox* list, uint16_t book, int32_t planetIndex, uint16_t id)
    : SideFrameRow(list, book, id, kRowLayout, kRowTable, static_cast<uint32_t>(planetIndex), "PlanetList Entry"),
      planetIndex_(planetIndex) {
    // The two captions are set only here, since Refresh rewrites just the texts that change with
    // the colony.
    SetLabel(kKeyPopulationCaption, Text("PopulationLabel"));
    SetLabel(kKeyMoraleCaption, Text("MoraleLabel"));
    for (uint16_t key : {kKeyPopulation, kKeyMorale, kKeyMilitaryMonths, kKeySocialMonths})
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
            label->SetFontByName("ArialYellowB12");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyName)))
        label->SetFontByName("VerdanaOrange12B");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyClass)))
        label->SetFontByName("Verdana01Race11");
    for (uint16_t key : {kKeyPopulationCaption, kKeyMoraleCaption, kKeyMilitaryName, kKeySocialName})
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
            label->SetFontByName("VerdanaLtBlue11");
    // Fills the sort values and texts at once, so a row added by UpdatePlanet can be sorted
    // without a further refresh.
    Refresh();
}

classPlanet* PlanetListEntry::QueryPlanet() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryPlanet(planetIndex_) : nullptr;
}

// A colony is found under the slot number of its planet, so planetIndex_ serves both lookups. The
// result is null without a galaxy, and callers test for that.
classColony* PlanetListEntry::QueryColony() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryColony(planetIndex_) : nullptr;
}

// The low 16 bits of the message carry the control's id, which QueryControlKey turns back into one
// of the listed keys. Only a click on a project name returns 1; a click on the picture returns 0
// even when it hides the quick list.
uint32_t PlanetListEntry::HandleRowMessage(uint32_t message, MWinValue, uint32_t) {
    const uint16_t key =
        QueryControlKey(static_cast<uint16_t>(message & 0xFFFF), {kKeyMilitaryName, kKeySocialName, kKeyPicture});
    if (MessageCode(message) == kEventControlClicked && (key == kKeyMilitaryName || key == kKeySocialName)) {
        OpenQuickProjects(key == kKeyMilitaryName ? QuickProjectList::kMilitary : QuickProjectList::kSocial);
        return 1;
    }
    // A click on the planet's picture puts the quick project list away.
    if (MessageCode(message) == ModelMWin::kClicked && key == kKeyPicture)
        if (QuickProjectList* quick = QueryQuickProjectList(); quick && !quick->QueryHidden())
            quick->Hide();
    return 0;
}

// Without a colony or a quick project window nothing happens, not even the selection of the row.
void PlanetListEntry::OpenQuickProjects(int32_t kind) {
    classColony* colony = QueryColony();
    QuickProjectList* quick = QueryQuickProjectList();
    if (!colony || !quick)
        return;
    // The row is selected before the quick list opens, so the highlighted row is the one whose
    // colony the list works on.
    if (EFListBox* list = QueryOwnerList()) {
        list->SelectEntry(this);
        SetStyle(kStyleSelected);
    }
    quick->ShowFor(colony, kind);
}

// The text is kept in texts_ as well, where QueryText reads it back whether or not the layout has
// the label. Keys run up to 25, hence the 26 slots; a higher key would reach only the control.
void PlanetListEntry::SetLabel(uint16_t key, const std::string& text) {
    if (key < 26)
        texts_[key] = text;
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetText(text.c_str());
}

const char* PlanetListEntry::QueryText(uint16_t key) const {
    return key < 26 ? texts_[key].c_str() : "";
}

// Slots 1, 12 and 13 are never filled by Refresh and stay 0, because SortText supplies those keys.
// A key outside 0 to 14 also gives 0.
int64_t PlanetListEntry::SortValue(int32_t key) const {
    return key >= 0 && key < L::kSortKeys ? values_[key] : 0;
}

// A null result marks a key that is compared by number. The pointers lead into the row's own
// strings, so they must not be kept across a Refresh.
const char* PlanetListEntry::SortText(int32_t key) const {
    switch (key) {
    case 1:
        return name_.c_str();
    case 12:
        return militaryName_.c_str();
    case 13:
        return socialName_.c_str();
    default:
        return nullptr;
    }
}

// Copies the colony's figures into values_ and the strings, then into the controls. If the galaxy,
// planet or colony is gone it returns early and the row keeps its old contents until the list
// removes it.
void PlanetListEntry::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    classPlanet* planet = QueryPlanet();
    classColony* colony = QueryColony();
    if (!galaxy || !planet || !colony)
        return;
    // PlanetList::Refresh already holds this lock when it arrives here through UpdatePlanet, so
    // the lock has to allow nesting on one thread.
    GalaxyLock hold(*galaxy);
    name_ = planet->QueryListName();
    const uint32_t quality = planet->QueryQuality();
    // Another empire's books are guessed at, not known.
    const bool own = colony->QueryOwner() == 0;
    values_[0] = quality;
    // The casts cut the fraction off: for a colony of another owner an income of 101 becomes 75
    // (from 75.75), and an upkeep of 101 becomes 80 (from 80.8). The player's own figures are
    // taken unchanged.
    values_[2] = own ? colony->QueryTaxIncome() : static_cast<int32_t>(colony->QueryTaxIncome() * 0.75);
    values_[3] = own ? colony->QueryUpkeep() : static_cast<int32_t>(colony->QueryUpkeep() * 0.8);
    values_[4] = colony->QueryApproval();
    values_[5] = colony->QueryPopulation();
    values_[8] = planet->QueryStarIndex();
    values_[9] = colony->QueryMilitaryProduction();
    values_[10] = colony->QuerySocialProduction();
    // Built from the two slots just filled, so it has to follow them.
    values_[11] = values_[9] + values_[10];
    values_[14] = colony->QueryBuildList();
    // The project keeps the design's record or display name; the row shows the display name.
    militaryName_ = colony->QueryMilitaryProjectName() ? colony->QueryMilitaryProjectName() : "";
    // If no design matches, the name stored by the colony is shown as it is.
    if (const classShipType* design = galaxy->FindShipTypeByName(militaryName_.c_str()))
        militaryName_ = design->QueryName();
    std::string militaryMonths;
    // With no project the value stays 1000 while the label stays empty. In descending order such a
    // colony therefore stands ahead of any project due in fewer than 1000 turns.
    values_[6] = 1000;
    if (!militaryName_.empty()) {
        // A project already paid for counts as 0 turns without asking the colony. Otherwise only
        // the remainder is asked about: cost 120 with 30 gathered asks for 90.
        values_[6] =
            colony->QueryMilitaryProgress() >= colony->QueryMilitaryProjectCost()
                ? 0
                : colony->QueryTurnsToBuild(1, colony->QueryMilitaryProjectCost() - colony->QueryMilitaryProgress());
        // A negative answer stays in values_ and sorts below 0 turns, while the label shows words
        // instead of the number.
        militaryMonths = MonthsText(static_cast<int32_t>(values_[6]));
    }
    // A negative id means no social project. An id the galaxy does not know gives null too, and
    // both cases leave the name and turns blank.
    const classImprovementType* improvement =
        colony->QuerySocialProject() >= 0 ? galaxy->QueryImprovement(colony->QuerySocialProject()) : nullptr;
    socialName_ = improvement ? improvement->QueryName() : "";
    std::string socialMonths;
    values_[7] = 1000;
    if (improvement) {
        values_[7] = colony->QuerySocialTurnsLeft();
        socialMonths = MonthsText(static_cast<int32_t>(values_[7]));
    }
    SetLabel(kKeyName, name_);
    SetLabel(kKeyClass, std::to_string(quality));
    // Population reads in one unit wherever it shows: "252 Mil", "2.52 Bil".
    char population[32];
    classGalaxy::FormatPopulation(colony->QueryPopulation(), population, sizeof population);
    SetLabel(kKeyPopulation, population);
    SetLabel(kKeyMorale, std::to_string(colony->QueryApproval()));
    SetLabel(kKeyMilitaryName, militaryName_);
    SetLabel(kKeyMilitaryMonths, militaryMonths);
    SetLabel(kKeySocialName, socialName_);
    SetLabel(kKeySocialMonths, socialMonths);
    // With no project both figures are passed as 0, so points the colony still holds do not show
    // in the bar.
    SetProgressBar(QueryControl(kKeyMilitaryBar), militaryName_.empty() ? 0 : colony->QueryMilitaryProgress(),
                   militaryName_.empty() ? 0 : colony->QueryMilitaryProjectCost());
    // Social progress is asked for by improvement id, whereas the military side has a single
    // progress figure for the colony.
    SetProgressBar(QueryControl(kKeySocialBar),
                   improvement ? colony->QueryImprovementProgress(improvement->QueryID()) : 0,
                   improvement ? improvement->QueryCost() : 0);
    if (auto* picture = dynamic_cast<ModelMWin*>(QueryControl(kKeyPicture))) {
        char model[32];
        // Quality picks the model by its two-digit number and stops at 26: quality 7 gives
        // "Planet07", quality 31 gives "Planet26".
        std::snprintf(model, sizeof model, "Planet%02u", quality < 27 ? quality : 26u);
        // Both calls return 0 on success. If the model or its animation fails, Planet26 is tried
        // instead, and its animation is started only when that model loads.
        if ((picture->SetModel(model) != 0 || picture->PlayAnimation("Small", 2) != 0) &&
            picture->SetModel("Planet26") == 0)
            picture->PlayAnimation("Small", 2);
    }
    Redraw();
}

// ---- the list ------------------------------------------------------------------------------

PlanetList* QueryPlanetList() {
    return g_list;
}

void RegisterPlanetListType() {
    ProvideGameWindowType(kTypePlanetList, CreatePlanetList);
}

PlanetList::PlanetList(MWin* parent, Canvas* canvas, FTDataManager* fonts)
    : SideFrameList(parent, canvas, fonts, {"PlanetList", kLayout, kRowLayout, kBook, kSortTitles, kSortKeys, kTable}) {
    // The three arrays run in parallel with totals_ and captions_. Index 0 is morale, 1
    // population, 2 income and 3 spending, and both QueryTotal and Refresh rely on that order.
    const uint16_t totalKeys[4] = {kKeyMorale, kKeyPopulation, kKeyIncome, kKeySpending};
    const uint16_t captionKeys[4] = {11, 12, 10, 9};
    const char* captionTexts[4] = {"Morale", "Population", "Income", "Expenses"};
    for (int i = 0; i < 4; ++i) {
        // The buffer holds 39 characters and the terminator, so a title longer than 38 loses its
        // colon.
        std::snprintf(captions_[i], sizeof captions_[i], "%s:", Text(captionTexts[i]));
        // The labels are tied to these member buffers, which is why Refresh only writes into
        // totals_ and then calls UpdateFields.
        BindTotal(totalKeys[i], totals_[i], captionKeys[i], captions_[i]);
    }
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeyTactical))) {
        button->SetFontByName("VerdanaLtBlue11");
        button->SetText(Text("Mode01"));
    }
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeyMainMap))) {
        button->SetFontByName("VerdanaLtBlue11");
        button->SetText(Text("Mode02"));
    }
    if (list_)
        list_->SetEntryFonts("VerdanaOrange12B", "VerdanaOrange12B", "LIST_TEXT", "OV_ORANGE");
    g_list = this;
    // A virtual call made during construction runs this class's own Refresh, so the base part and
    // the bindings above must already be in place.
    Refresh();
}

PlanetList::~PlanetList() {
    // If a second list has been made since, g_list points at that one and must survive the end of
    // the first.
    if (g_list == this)
        g_list = nullptr;
}

// The text is the window's own buffer, so the next Refresh changes what the returned pointer
// shows. An unknown key gives an empty string.
const char* PlanetList::QueryTotal(uint16_t key) const {
    switch (key) {
    case kKeyMorale:
        return totals_[0];
    case kKeyPopulation:
        return totals_[1];
    case kKeyIncome:
        return totals_[2];
    case kKeySpending:
        return totals_[3];
    default:
        return "";
    }
}

void PlanetList::Show() {
    Refresh();
    MWin::Show();
}

void PlanetList::SetMode(int32_t mode) {
    mode_ = mode;
    Refresh();
}

// Neither sorts nor touches the totals: a new row stays where AddEntryObject puts it until Refresh
// puts the list in order.
void PlanetList::UpdatePlanet(classPlanet* planet) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!list_ || !galaxy || !planet || !galaxy->FindCivilization(0))
        return;
    const classStar* star = galaxy->QueryStar(planet->QueryStarIndex());
    // Rows are keyed by planet slot, the same number their constructor passes to the base class,
    // so FindEntry and RemoveEntryByKey match on it.
    const uint32_t key = static_cast<uint32_t>(planet->QueryIndex());
    if (!star || star->QueryOwner() != 0) {
        list_->RemoveEntryByKey(key);
        return;
    }
    // An existing row is refreshed in place, so repeated updates never give one planet two rows.
    if (auto* row = dynamic_cast<PlanetListEntry*>(list_->FindEntry(key))) {
        row->Refresh();
        return;
    }
    // A planet without a colony gets no row, as the row's Refresh would return before filling
    // anything.
    if (!galaxy->QueryColony(planet->QueryIndex()))
        return;
    list_->AddEntryObject(new PlanetListEntry(list_, rowBook_, planet->QueryIndex(), NextRowId()));
}

// Refresh would add the row again if the slot still held a player's colony at a player's star, so
// the colony must be gone or handed over before this call.
void PlanetList::RemovePlanet(int32_t planetIndex) {
    if (list_)
        list_->RemoveEntryByKey(static_cast<uint32_t>(planetIndex));
    Refresh();
}

void PlanetList::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    if (!list_ || !player)
        return;
    GalaxyLock hold(*galaxy);
    // Rows whose colony is gone or no longer the player's go; every colony of the player's stars
    // has its row.
    for (int32_t i = list_->QueryEntryCount() - 1; i >= 0; --i)
        if (auto* row = dynamic_cast<PlanetListEntry*>(list_->QueryEntry(static_cast<uint16_t>(i)))) {
            // The loop counts down because a removal shifts the rows behind it: dropping row 2 of
            // 5 leaves rows 1 and 0 where they were.
            const classColony* colony = row->QueryColony();
            const classPlanet* planet = row->QueryPlanet();
            const classStar* star = planet ? galaxy->QueryStar(planet->QueryStarIndex()) : nullptr;
            if (!colony || !star || star->QueryOwner() != 0)
                list_->RemoveEntryAt(static_cast<uint16_t>(i));
        }
    // A new row needs two things: a colony owned by 0, tested here, and a star owned by 0, tested
    // in UpdatePlanet.
    for (int32_t slot = 0; slot < kMaxColonies; ++slot)
        if (const classColony* colony = galaxy->QueryColony(slot); colony && colony->QueryOwner() == 0)
            UpdatePlanet(galaxy->QueryPlanet(slot));
    list_->UpdateScrollBar();
    std::snprintf(totals_[0], sizeof totals_[0], "%ld", static_cast<long>(player->QueryAverageApproval()));
    // A negative population is raised to 0 before the cast, since -1 would turn into 4294967295.
    classGalaxy::FormatPopulation(static_cast<uint32_t>(std::max(player->QueryPopulation(), 0)), totals_[1],
                                  sizeof totals_[1]);
    std::snprintf(totals_[2], sizeof totals_[2], "%ld", static_cast<long>(player->QueryIncome()));
    std::snprintf(totals_[3], sizeof totals_[3], "%ld", static_cast<long>(player->QuerySpending()));
    UpdateSortTitle();
    // Sort needs the row values refreshed above, and UpdateFields comes last so that the bound
    // labels pick up the new totals.
    Sort();
    UpdateFields();
}

void PlanetList::ChooseRow(PlanetListEntry* row, int doubleClick) {
    classGalaxy* galaxy = QueryGalaxy();
    classPlanet* planet = row ? row->QueryPlanet() : nullptr;
    classColony* colony = row ? row->QueryColony() : nullptr;
    if (!galaxy || !planet || !colony)
        return;
    GalaxyLock hold(*galaxy);
    classGameScreen* screen = QueryGameScreen();
    // Read before SelectEntry below, which would make it true for each click and so let a first
    // click open the planet screen.
    const bool selected = row->IsSelected();
    if (screen)
        screen->SelectObject(galaxy->QueryStar(planet->QueryStarIndex()), 0);
    // The planet screen gets the colony even when it is not showing, so it is ready before the
    // mode switch further down.
    if (CPlanetDataWin* planetScreen = QueryPlanetDataWin()) {
        planetScreen->SetColony(colony, planet);
        planetScreen->SetReturnMode(CPlanetDataWin::kFromPlanetList);
    }
    if (list_)
        list_->SelectEntry(row);
    // An open quick list stays only if it belongs to the clicked planet.
    if (QuickProjectList* quick = QueryQuickProjectList();
        quick && !quick->QueryHidden() && quick->QueryPlanetIndex() != row->QueryPlanetIndex())
        quick->Hide();
    const int32_t mode = screen ? screen->QueryModes().screen : 0;
    // With the details window showing, a single click just loads the colony there. Elsewhere a
    // first click only selects, and a double click or a click on the row already selected opens
    // the planet screen. Nothing switches if that screen is already up or the mode is kTactical.
    if (mode == GameScreenMode::kPlanetDetails && !doubleClick) {
        if (CPlanetDetailsWin* details = QueryPlanetDetailsWin())
            details->LoadColony(colony);
    } else if (screen && mode != GameScreenMode::kPlanetData && (doubleClick || selected) &&
               mode != GameScreenMode::kTactical) {
        screen->SetScreenMode(GameScreenMode::kPlanetData, 0, 1);
    }
    DebugMessageF("Planet list: the colony on %s.", planet->QueryName());
}

// A row of another class casts to null, which ChooseRow ignores.
void PlanetList::RowChosen(SideFrameRow* row, int doubleClick) {
    ChooseRow(dynamic_cast<PlanetListEntry*>(row), doubleClick);
}

// The two buttons work as a pair: one acts only outside the tactical mode, the other only inside
// it, so pressing the button of the current state does nothing.
void PlanetList::ControlActivated(uint16_t key) {
    classGameScreen* screen = QueryGameScreen();
    const int32_t mode = screen ? screen->QueryModes().screen : 0;
    if (key == kKeyTactical && screen && mode != GameScreenMode::kTactical)
        screen->SetScreenMode(GameScreenMode::kTactical, 0, 1);
    else if (key == kKeyMainMap && screen && mode == GameScreenMode::kTactical)
        screen->SetScreenMode(GameScreenMode::kMainMap, 0, 0);
}
