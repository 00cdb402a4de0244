/*
 * Keeps a list of civilization slots with a chosen position and a first shown row, and turns the
 * chosen slot into texts and pictures. Reset rebuilds the list from the galaxy and has to run
 * before there is anything to choose. ShowSelected then writes the chosen race's figures into
 * member buffers that the constructor bound to the controls, and UpdateFields brings them to the
 * window. Clicks and scrolling arrive through HandleMessage, and the hub is told afterwards so
 * that its own race display follows.
 */
#include "game/screens/foreign/foreign_minor_races_screen.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/render/model2d_instance.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/screens/widgets/box_lines.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using M = ForeignMinorRacesScreen;
// Set at the end of the constructor and cleared by the destructor, so the hub gets null while no
// page exists.
ForeignMinorRacesScreen* g_screen = nullptr;
constexpr int32_t kModelType = 0x574C444D; // "MDLW"
constexpr const char* kBook = "ForeignMinorRaces";

std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> t;
    const uint32_t centred = kFieldAddress | kFieldAlignCentre;
    t.push_back(FieldRow(kFieldLabel, "ReportTitle", M::kKeyTitle, "", centred, 0, 0, M::kNameSize));
    t.push_back(FieldRow(kFieldLabel, "MinorRaceNameText", M::kKeyName, "", centred, 0, 0, M::kNameSize));
    t.push_back(
        FieldRow(kFieldFormattedText, "StatsTitlesBox", M::kKeyStatsTitles, "", kFieldAddress, 0, 0, M::kTextSize));
    t.push_back(
        FieldRow(kFieldFormattedText, "StatsValuesBox", M::kKeyStatsValues, "", kFieldAddress, 0, 0, M::kTextSize));
    t.push_back(FieldRow(kFieldFormattedText, "ReportBox", M::kKeyReport, "", kFieldAddress, 0, 0, M::kTextSize));
    t.push_back(FieldRow(kModelType, "PlanetImage", M::kKeyPlanet, "", kFieldTransparent));
    t.push_back(FieldRow(kModelType, "StarImage", M::kKeyStar, "", kFieldTransparent));
    // Two runs of eight groups, keys 10 to 17 for the logos and 40 to 47 for the markers. Both
    // runs use the layout names QuickButton01 to QuickButton08, so marker 40 takes the layout
    // place of logo 10. A group opens a nesting, hence the closing row after it.
    for (uint16_t base : {M::kKeyQuickButton, M::kKeyMarker})
        for (int r = 0; r < M::kPage; ++r) {
            t.push_back(FieldRow(kFieldGroup, FormatText("QuickButton%02d", {r + 1}).c_str(),
                                 static_cast<uint16_t>(base + r), "Frame", kFieldParent));
            t.push_back(FieldRow(kFieldEndNested, "", 0));
        }
    t.push_back(FieldRow(kFieldButton, "QuickBarTop", M::kKeyTop));
    t.push_back(FieldRow(kFieldButton, "QuickBarBot", M::kKeyBottom));
    t.push_back(FieldRow(kFieldGroup, "Background", M::kKeyBackground, "Frame", kFieldParent));
    t.push_back(FieldRow(kFieldEndNested, "", 0));
    t.push_back(FieldRow(kFieldEnd, "", 0));
    return t;
}

// Built on first use and then kept for the rest of the program, so the pointer handed to Build
// stays good after the constructor has returned.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

// Takes the -1 of an empty list place as it is and answers null, which spares the callers a test
// of their own.
classCivilization* Civilization(int32_t slot) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && slot >= 0 ? galaxy->FindCivilization(slot) : nullptr;
}

} // namespace

ForeignMinorRacesScreen* QueryForeignMinorRacesScreen() {
    return g_screen;
}

MWin* CreateForeignMinorRacesScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                                    const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* screen = new ForeignMinorRacesScreen(parent, sprites, book, states);
    screen->SetID(id);
    return screen;
}

ForeignMinorRacesScreen::ForeignMinorRacesScreen(MWin* parent, SpriteManager* sprites, uint16_t book,
                                                 const int16_t* states)
    : ForeignSubScreen(parent, sprites, book, states, "Foreign Minor Races") {
    // The member initialiser leaves zeros, and slot 0 is the player, so empty places have to be
    // marked with -1 before anything reads them.
    std::fill(std::begin(list_), std::end(list_), -1);
    SetMessageCallback(Callback);
    Build(Table().data(), nullptr, kLayout, "VerdanaOrange12B", "Foreign Report Screen");
    SafeStrNCpy(title_, QueryUIString(kBook, "ReportTitle"), kNameSize);
    // The controls are bound to the member buffers themselves. Later code rewrites a buffer in
    // place and calls UpdateFields; no text is handed over again.
    if (HaveControls()) {
        fields_.BindField(kKeyTitle, title_, &group_);
        fields_.BindField(kKeyName, name_, &group_);
        fields_.BindField(kKeyStatsTitles, titles_, &group_);
        fields_.BindField(kKeyStatsValues, values_, &group_);
        fields_.BindField(kKeyReport, description_, &group_);
    }
    const struct {
        uint16_t key;
        const char* font;
    } boxes[] = {
        {kKeyStatsTitles, "VerdanaOrange12B"}, {kKeyStatsValues, "VerdanaLtBlue12B"}, {kKeyReport, "VerdanaLtBlue12B"}};
    for (const auto& b : boxes)
        if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(b.key))) {
            box->SetDefaultColour("DARK_GREEN");
            box->SetDefaultFont(b.font);
            box->SetTextMargins(4, 4);
        }
    for (uint16_t key : {kKeyPlanet, kKeyStar})
        if (auto* model = dynamic_cast<ModelMWin*>(QueryControl(key)))
            model->SetBroadcastList(&ShellState().timerBroadcastList);
    g_screen = this;
}

ForeignMinorRacesScreen::~ForeignMinorRacesScreen() {
    // A newer page may have put itself here already, and its pointer must survive the end of the
    // older one.
    if (g_screen == this)
        g_screen = nullptr;
}

// Reads the figures anew at each showing. If nothing is chosen, or the race or its home planet has
// gone since, the hub goes back to relations and the page hides instead.
void ForeignMinorRacesScreen::Show() {
    if (!ShowSelected()) {
        if (ForeignPolicyScreen* hub = QueryForeignPolicyScreen())
            hub->SetMode(ForeignPolicyScreen::kModeRelations);
        Hide(0);
        return;
    }
    UpdateQuickButtons();
    UpdateFields();
    MWin::Show();
}

void ForeignMinorRacesScreen::Reset() {
    BuildList();
    first_ = 0;
    position_ = 0;
    // With an empty list this is -1, which ShowSelected turns down.
    selected_ = list_[0];
}

// Collects the slots in ascending order and packs them from the front; places from length_ on stay
// -1. At most 28 can be listed, the 30 slots from 6 to 35 less 13 and 17, so list_ cannot
// overflow. Without a player the list is left empty.
void ForeignMinorRacesScreen::BuildList() {
    length_ = 0;
    std::fill(std::begin(list_), std::end(list_), -1);
    classCivilization* player = Civilization(0);
    if (!player)
        return;
    for (int32_t i = 6; i < kSlots; ++i) {
        const classCivilization* race = IsMinorSlot(i) ? Civilization(i) : nullptr;
        if (race && player->QueryRelation(i) != 0 && !race->QueryEliminated() && race->QueryHomePlanet())
            list_[length_++] = i;
    }
}

void ForeignMinorRacesScreen::AddStat(const char* title, const char* value) {
    // The titles box is narrow and wraps some titles: before each row the text that is behind
    // takes blank lines until both boxes, as they lay the texts out, start the row on one line.
    MWin* titleBox = QueryControl(kKeyStatsTitles);
    MWin* valueBox = QueryControl(kKeyStatsValues);
    // Gives the line, counted from 0, on which the next row would begin. The extra letter makes a
    // line count that a trailing line break has only opened.
    auto start = [](MWin* box, const char* text) { return LinesInBox(box, std::string(text) + "X") - 1; };
    for (int pad = 0; pad < 8; ++pad) {
        const int titleLine = start(titleBox, titles_), valueLine = start(valueBox, values_);
        char* behind = titleLine < valueLine ? titles_ : valueLine < titleLine ? values_ : nullptr;
        if (!behind)
            break;
        const size_t before = std::strlen(behind);
        StrNCatSafe(behind, " \n", kTextSize);
        if (std::strlen(behind) == before)
            break; // the text is full
    }
    // Each appends within its text's size, so a long name cannot run past it.
    StrNCatSafe(titles_, FormatText("%s \n \n", {title}).c_str(), kTextSize);
    StrNCatSafe(values_, FormatText("%s \n \n", {value}).c_str(), kTextSize);
}

// Name, description and leader are written before the home planet is looked at, so a return of 0
// does not mean that the buffers are unchanged.
int ForeignMinorRacesScreen::ShowSelected() {
    classCivilization* race = Civilization(selected_);
    if (!race || race->QueryEliminated())
        return 0;
    SafeStrNCpy(name_, race->QueryName(), kNameSize);
    race->CopyDescription(description_, static_cast<uint32_t>(kTextSize));
    // AddStat appends and measures what is already there, so both texts must be emptied before the
    // first row.
    titles_[0] = values_[0] = '\0';
    AddStat("Leader Name:", race->QueryLeaderName());
    home_ = race->QueryHomePlanet();
    if (!home_)
        return 0;
    AddStat("Home Planet:", home_->QueryName());
    AddStat("Population:", FormatText("%lu Million", {static_cast<unsigned long>(race->QueryPopulation())}).c_str());
    AddStat("Approval Rating:",
            FormatText("%lu%%", {static_cast<unsigned long>(race->QueryAverageApproval())}).c_str());
    AddStat("Military Might:", FormatText("%lu", {static_cast<unsigned long>(race->QueryMilitaryStrength())}).c_str());
    // This is the race's relation towards the player, while BuildList asks for the player's
    // towards the race. The number becomes part of the text key: 9 looks up Relations_9.
    const std::string relation = FormatText("Relations_%lu", {static_cast<unsigned long>(race->QueryRelation(0))});
    AddStat("Relations:", QueryUIString("ForeignPolicy", relation.c_str()));
    if (auto* planet = dynamic_cast<ModelMWin*>(QueryControl(kKeyPlanet))) {
        const uint32_t quality = home_->QueryQuality();
        // Quality 7 asks for Planet07. If that model or its animation fails and the quality is
        // above 20, Planet26 is tried; at 20 or below there is no second attempt.
        const std::string model = FormatText("Planet%02d", {static_cast<int>(quality)});
        if ((planet->SetModel(model.c_str()) != 0 || planet->PlayAnimation("Default", 2) != 0) && quality > 20 &&
            planet->SetModel("Planet26") == 0)
            planet->PlayAnimation("Default", 2);
    }
    ShowHomeStar();
    return 1;
}

void ForeignMinorRacesScreen::ShowHomeStar() {
    auto* picture = dynamic_cast<ModelMWin*>(QueryControl(kKeyStar));
    classGalaxy* galaxy = QueryGalaxy();
    const classStar* star = galaxy && home_ ? galaxy->QueryStar(home_->QueryStarIndex()) : nullptr;
    const Model2DInstance* sprite = star ? star->QuerySprite(classStar::kSlotPicture) : nullptr;
    const char* model = sprite ? sprite->QueryModelName() : nullptr;
    // A star without a picture of its own leaves the last one standing.
    if (!picture || !model || !model[0])
        return;
    // The name is kept before the picture tries it, so QueryStarModel tells the last model asked
    // for, whether or not it could be set.
    SafeStrNCpy(starModel_, model, kNameSize);
    if (picture->SetModel(starModel_) == 0)
        picture->PlayAnimation("Default", 2);
}

void ForeignMinorRacesScreen::UpdateQuickButtons() {
    for (int r = 0; r < kPage; ++r) {
        const uint32_t at = first_ + static_cast<uint32_t>(r);
        const int32_t slot = at < kSlots ? list_[at] : -1;
        const classCivilization* race = Civilization(slot);
        const uint16_t logo = static_cast<uint16_t>(kKeyQuickButton + r),
                       marker = static_cast<uint16_t>(kKeyMarker + r);
        // The list is not rebuilt when a race dies, so the test is made again here. A dead race
        // keeps its place and its row goes blank, and the rows after it do not move up.
        if (!race || race->QueryEliminated() || !race->QueryHomePlanet()) {
            ShowControl(logo, 0);
            ShowControl(marker, 0);
            continue;
        }
        const bool chosen = slot == selected_;
        ShowLogo(logo, slot, chosen ? 2 : 3);
        ShowControl(marker, chosen);
    }
    ShowControl(kKeyTop, first_ > 0);
    // With ten races the button shows at first_ 0, as 8 is not 10, and goes at first_ 2, where the
    // bar ends with the list. The length test covers short lists: with three races the sum could
    // never equal the length.
    ShowControl(kKeyBottom, length_ >= kPage && first_ + kPage != length_);
}

// The position must be below length_, which both callers see to. first_ stays where it is, so a
// race chosen with the arrows can lie outside the bar and then has no marker on it.
void ForeignMinorRacesScreen::Choose(uint32_t position) {
    position_ = position;
    selected_ = list_[position];
    ShowSelected();
    UpdateQuickButtons();
    UpdateFields();
}

void ForeignMinorRacesScreen::SelectNext() {
    if (length_ == 0)
        return;
    // Past the last race the choice goes round to the first: of ten, position 9 is followed by 0.
    Choose(position_ + 1 >= length_ ? 0 : position_ + 1);
}

void ForeignMinorRacesScreen::SelectPrevious() {
    if (length_ == 0)
        return;
    Choose(position_ == 0 ? length_ - 1 : position_ - 1);
}

void ForeignMinorRacesScreen::SelectRow(int row) {
    const uint32_t at = first_ + static_cast<uint32_t>(row);
    // A negative row would wrap to a huge position, so it is refused before that position is used.
    // A click on the race already chosen changes nothing.
    if (row < 0 || at == position_ || at >= length_ || list_[at] < 0)
        return;
    position_ = at;
    selected_ = list_[at];
    ShowSelected();
    UpdateQuickButtons();
    // The hub asks this page for its selected race, so selected_ has to be set before the call.
    if (ForeignPolicyScreen* hub = QueryForeignPolicyScreen())
        hub->ShowSelectedMinorRace();
}

// Moves the bar by one row whatever the size of the step, since its sign alone counts. The chosen
// race stays chosen. first_ ends at the length less eight, so ten races allow 0 to 2.
void ForeignMinorRacesScreen::Scroll(int step) {
    bool moved = false;
    if (step < 0 && first_ > 0) {
        --first_;
        moved = true;
    } else if (step > 0 && first_ + kPage < length_) {
        ++first_;
        moved = true;
    }
    if (!moved)
        return;
    UpdateQuickButtons();
    if (ForeignPolicyScreen* hub = QueryForeignPolicyScreen())
        hub->UpdateFields();
}

// The pointer is turned back into the MWin first, because a cast from void straight to the derived
// class would not adjust the address if the two differed.
uint32_t ForeignMinorRacesScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ForeignMinorRacesScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t ForeignMinorRacesScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (HaveControls()) {
        // The fields see the message first and get it by address, so the code below works on
        // whatever they leave in it.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    switch (MessageCode(message)) {
    case kEventLeftDown: {
        const uint16_t key = QueryFieldKey(message);
        // The logos are groups and not buttons, so their row is picked on the mouse press. Key 12
        // is row 2.
        if (key >= kKeyQuickButton && key < kKeyQuickButton + kPage)
            SelectRow(key - kKeyQuickButton);
        return 0;
    }
    case kEventActivated: {
        const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
        if (key == kKeyTop || key == kKeyBottom)
            Scroll(key == kKeyTop ? -1 : 1);
        return 0;
    }
    case kEventFieldChanged:
        UpdateFields();
        return 1;
    default:
        return 0;
    }
}
