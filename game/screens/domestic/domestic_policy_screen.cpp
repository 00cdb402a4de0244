/*
 * Runs a hub window that frames several sub-pages and shows the state of the senate beside them.
 * Pages register a factory by type; when the hub is built, BuildTable adds a row for each page
 * provided, and one word in data_ decides which of them is visible. SetSubScreen changes that word
 * and the highlighted button, and has the governors page apply its edits when it is left. The
 * senate part follows the party list: scrolling it moves the first visible entry, and
 * UpdatePartyRows then rewrites the seat labels to match. HandleMessage holds the galaxy's lock
 * while any of this input is handled.
 */
#include "game/screens/domestic/domestic_policy_screen.h"

#include <optional>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/text_formatter.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"
#include "game/rules/political_party_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"
#include "game/screens/domestic/domestic_governors_screen.h"
#include "game/screens/domestic/galactic_senate_overlay.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using D = DomesticPolicyScreen;
// Set at the very start of the constructor, so it already names the hub while Build creates the
// pages.
DomesticPolicyScreen* g_hub = nullptr;

constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;
constexpr uint32_t kPageShown = kFieldHidden; // shown while the sub-screen word has the row's bit

// A static inside a function is created at its first use, so pages can register at any point of
// the startup.
std::map<int32_t, MWinFieldCreate>& SubScreens() {
    static std::map<int32_t, MWinFieldCreate> types;
    return types;
}

// The page rows in table order: type, key, word bit.
constexpr struct {
    int32_t type;
    uint16_t key;
    uint32_t mask;
} kPages[] = {{kTypeDomesticEconomics, D::kKeyEconomicsPage, D::kEconomics},
              {kTypeDomesticGovernors, D::kKeyGovernorsPage, D::kGovernors},
              {kTypeDomesticGovernment, D::kKeyGovernmentPage, D::kGovernment},
              {kTypeDomesticTrade, D::kKeyTradePage, D::kTrade},
              {kTypeDomesticStats, D::kKeyStatsPage, D::kStats},
              {kTypeDomesticGraphs, D::kKeyGraphsPage, D::kGraphs}};

// Opens a nested level; the caller must add a kFieldEndNested row after it.
MWinFieldDef Frame(const char* graphic, uint16_t key) {
    return FieldRow(kFieldGroup, graphic, key, "Frame", kFieldParent);
}

constexpr int32_t kModelType = 0x574C444D; // "MDLW"

// Handed to Build as a callback, so the list box, the model window and the provided pages are
// known types for the rows that name them.
void RegisterPages(MWinEditFields* fields) {
    RegisterEFListBoxType(fields);
    RegisterModelMWinType(fields);
    for (const auto& [type, create] : SubScreens())
        if (create)
            fields->RegisterFieldType(type, create, GameWindowUpdate, GameWindowMessage);
}

MWin* CreateHub(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
                MWinFieldDef*, int16_t*) {
    auto* hub = new DomesticPolicyScreen(parent, states, sprites, book);
    hub->SetID(id);
    return hub;
}

// A missing senate counts as no seats. The senate's own value is passed on unchanged, and
// UpdatePartyRows guards against a negative one.
int32_t Seats(const classSenate* senate, int32_t party) {
    return senate ? senate->QuerySeats(party) : 0;
}

} // namespace

// A later call for the same type replaces the factory, and a null factory removes it. A hub
// already built keeps its rows, because the table is read only during construction.
void ProvideDomesticSubScreen(int32_t type, MWinFieldCreate create) {
    if (create)
        SubScreens()[type] = create;
    else
        SubScreens().erase(type);
}

// Looks up with find, as operator[] would insert an empty entry for an unknown type.
MWinFieldCreate QueryDomesticSubScreen(int32_t type) {
    auto at = SubScreens().find(type);
    return at == SubScreens().end() ? nullptr : at->second;
}

DomesticPolicyScreen* QueryDomesticPolicyScreen() {
    return g_hub;
}

void RegisterDomesticPolicyScreen() {
    ProvideGameWindowType(kTypeDomesticPolicyScreen, CreateHub);
}

// The player is civilization 0, the same number the governors page compares with a colony's owner.
// The result is null before a galaxy exists, and the callers here test for that.
classCivilization* QueryDomesticPlayer() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(0) : nullptr;
}

// The rows live in the member table_ and not in a local, since Build receives a pointer into them.
// kFieldEnd must stay the last row.
void DomesticPolicyScreen::BuildTable() {
    table_.clear();
    table_.push_back(FieldRow(kFieldLabel, "DomesticTitle", kKeyTitle, "", kCentred, 0, 0, 60));
    table_.push_back(FieldRow(kFieldLabel, "SenateTitle", kKeySenateTitle, "", kCentred, 0, 0, 60));
    table_.push_back(FieldRow(kFieldLabel, "NextElectionTitle", kKeyElectionTitle, "", kCentred, 0, 0, 60));
    table_.push_back(FieldRow(kFieldLabel, "NextElectionValue", kKeyElectionValue, "", kLabel, 0, 0, 60));
    // Keys count from 0 and graphics from 1, so row 0 uses "Party1Value".
    for (int i = 0; i < kPartyRows; ++i) {
        char graphic[16];
        std::snprintf(graphic, sizeof graphic, "Party%dValue", i + 1);
        table_.push_back(
            FieldRow(kFieldLabel, graphic, static_cast<uint16_t>(kKeyFirstParty + i), "", kCentred, 0, 0, 60));
    }
    table_.push_back(FieldRow(kTypeEFListBox, "PolPartyLB", kKeyPartyList, kPartyListLayout));
    const struct {
        const char* graphic;
        uint16_t key;
    } buttons[] = {{"EconomicBtn", kKeyEconomic}, {"GovernmentBtn", kKeyGovernment}, {"GovenorBtn", kKeyGovernor},
                   {"TradeBtn", kKeyTrade},       {"StatsBtn", kKeyStats},           {"GraphsBtn", kKeyGraphs},
                   {"DoneBtn", kKeyDone},         {"PartyBonusBtn", kKeyPartyBonus}};
    for (const auto& b : buttons)
        table_.push_back(FieldRow(kFieldButton, b.graphic, b.key));
    table_.push_back(FieldRow(kModelType, "Logo", kKeyLogo, "", kFieldTransparent));
    for (const auto& [graphic, key] : {std::pair<const char*, uint16_t>{"GalacticSenateOverlay", kKeyOverlay},
                                       {"GalacticSenateLeftHalf", kKeyLeftHalf},
                                       {"GalacticSenateRightHalf", kKeyRightHalf},
                                       {"GalacticSenateTop", kKeyTop}}) {
        table_.push_back(Frame(graphic, key));
        table_.push_back(FieldRow(kFieldEndNested, "", 0));
    }
    // The pages share the one "SubScreen" place in the layout, and each row's mask ties it to its
    // bit in data_.subScreen. A page whose type was not provided gets no row at all.
    for (const auto& page : kPages)
        if (QueryDomesticSubScreen(page.type))
            table_.push_back(FieldRow(page.type, "SubScreen", page.key, "", kPageShown, 0, page.mask, 31));
    table_.push_back(Frame("Background", kKeyBackground));
    table_.push_back(FieldRow(kFieldEndNested, "", 0));
    table_.push_back(FieldRow(kFieldEnd, "", 0));
}

// BuildTable precedes Build, which creates the controls the later calls look up by key. Build also
// gets &data_, the word that the page rows are shown by.
DomesticPolicyScreen::DomesticPolicyScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites,
                                           uint16_t rowBook)
    : FieldScreen(parent, "Domestic Policy") {
    g_hub = this;
    BuildTable();
    Build(table_.data(), kLayout, "Background", "VerdanaLtBlue11", states, rowSprites, rowBook,
          "Domestic Policy Screen", kFirstControlId, RegisterPages, &data_);
    const struct {
        uint16_t key;
        const char* text;
    } buttons[] = {{kKeyEconomic, "EconomicBtn"}, {kKeyGovernment, "GovernmentBtn"}, {kKeyGovernor, "GovernorBtn"},
                   {kKeyStats, "StatsBtn"},       {kKeyGraphs, "GraphsBtn"},         {kKeyTrade, "TradeBtn"},
                   {kKeyDone, "DoneBtn"},         {kKeyPartyBonus, "SenateBonuses"}};
    for (const auto& b : buttons)
        SetButtonLabel(b.key, QueryUIString(kBook, b.text), "ArialLtBlue14", 0, 3);
    SetText(kKeyTitle, QueryUIString(kBook, "DomesticPolicy"));
    SetFont(kKeyTitle, "VerdanaLtBlue12B");
    SetFont(kKeySenateTitle, "Arial02Race16");
    SetText(kKeyElectionTitle, QueryUIString(kBook, "NextElection"));
    classGalaxy* galaxy = QueryGalaxy();
    for (int i = 0; i < kPartyRows; ++i) {
        const uint16_t key = static_cast<uint16_t>(kKeyFirstParty + i);
        SetFont(key, "Arial12B");
        // These first colours go by party id. UpdatePartyRows sets them again from the visible
        // list entries, which may differ after scrolling.
        if (const classPoliticalPartyType* party = galaxy ? galaxy->FindPoliticalParty(i) : nullptr)
            fields_.SetFieldForeColour(key, party->QueryColor());
    }
    if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kKeyLogo))) {
        logo->SetBroadcastList(&ShellState().timerBroadcastList);
        logo->SetDrawStyle(0);
    }
    ShowLogo();
    if (EFListBox* list = QueryPartyList()) {
        list->SetEntryFonts("VerdanaLtBlue11", "VerdanaLtBlue11", "YELLOW", "YELLOW");
        list->SetMultiSelect(0);
        list->SetAlwaysRedraw(0);
        // The wheel over the hub steps the rows itself (below), one party at a time.
        if (MWinScrollBar* bar = list->QueryScrollBar())
            bar->SetAcceptsWheel(0);
    }
    // The overlay comes before SetSubScreen, because that call ends by giving the overlay its
    // party shares.
    SetUpOverlay();
    SetSubScreen(kEconomics);
    RefreshSenate();
    SetAlwaysRedraw(1);
}

// Leaves the pointer alone if another hub has taken it over.
DomesticPolicyScreen::~DomesticPolicyScreen() {
    if (g_hub == this)
        g_hub = nullptr;
}

EFListBox* DomesticPolicyScreen::QueryPartyList() {
    return dynamic_cast<EFListBox*>(QueryControl(kKeyPartyList));
}

// Index of the first visible party, or 0 without a list.
int32_t DomesticPolicyScreen::QueryPartyScroll() {
    EFListBox* list = QueryPartyList();
    return list ? list->QueryFirstVisible() : 0;
}

// The seat numbers are labels beside the list and do not scroll with it, so they are rewritten
// after each step.
void DomesticPolicyScreen::ScrollParties(int step) {
    EFListBox* list = QueryPartyList();
    if (!list)
        return;
    list->ScrollBy(step);
    UpdatePartyRows();
    UpdateSenateTexts();
}

// The layout's half and top controls serve only to mark places: their rectangles are read and they
// are then hidden, while the overlay draws over the frame. Without the frame overlay_ is not set
// here, which UpdateSenateTexts allows for.
void DomesticPolicyScreen::SetUpOverlay() {
    MWin* frame = QueryControl(kKeyOverlay);
    if (!frame)
        return;
    overlay_ = new GalacticSenateOverlay(frame);
    overlay_->SetPosition(0, 0);
    overlay_->SetSize(frame->QueryWidth(), frame->QueryHeight());
    // Turns a control's rectangle into one relative to the frame and cuts `down` rows off its top.
    // A control at y 100 and height 50 in a frame at y 80, with down 2, gives y 22 and height 48,
    // so the bottom edge stays where it was. A missing control leaves the area at its defaults.
    auto area = [&](uint16_t key, int16_t down) {
        GalacticSenateOverlay::Area a;
        if (MWin* control = QueryControl(key)) {
            a.x = static_cast<int16_t>(control->QueryX() - frame->QueryX());
            a.y = static_cast<int16_t>(control->QueryY() - frame->QueryY() + down);
            a.width = control->QueryWidth();
            a.height = static_cast<int16_t>(control->QueryHeight() - down);
            control->Hide(0);
        }
        return a;
    };
    const GalacticSenateOverlay::Area left = area(kKeyLeftHalf, 2), right = area(kKeyRightHalf, 2),
                                      top = area(kKeyTop, 0);
    overlay_->SetAreas(left, right, top);
    overlay_->Show();
}

// Returns 0 for a mask that is no single page; SetSubScreen then leaves the highlights alone.
uint16_t DomesticPolicyScreen::ButtonOf(uint32_t mask) {
    switch (mask) {
    case kEconomics:
        return kKeyEconomic;
    case kGovernors:
        return kKeyGovernor;
    case kGovernment:
        return kKeyGovernment;
    case kTrade:
        return kKeyTrade;
    case kStats:
        return kKeyStats;
    case kGraphs:
        return kKeyGraphs;
    default:
        return 0;
    }
}

// The old page is dealt with while data_.subScreen still names it: its button is released and the
// governors' edits are applied. Only then does the word change, and the UpdateFields call inside
// UpdateSenateTexts brings the page rows in line with it.
void DomesticPolicyScreen::SetSubScreen(uint32_t mask) {
    if (const uint16_t old = ButtonOf(data_.subScreen))
        SetSelected(old, 0);
    if (data_.subScreen == kGovernors)
        if (DomesticGovernorsScreen* governors = QueryDomesticGovernorsScreen())
            governors->ApplyGovernors();
    if (const uint16_t now = ButtonOf(mask))
        SetSelected(now, 1);
    data_.subScreen = mask;
    UpdateSenateTexts();
}

void DomesticPolicyScreen::ShowLogo() {
    auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kKeyLogo));
    // A model already in place is left running, so showing the hub again does not restart its
    // animation.
    if (!logo || logo->QueryModel())
        return;
    // The player's own sign turns beside the senate; without its model the place stays empty
    // until a later showing finds it.
    if (logo->SetModel("Logo00") == 0 && logo->PlayAnimation("Default", 34) == 0) {
        logo->Show();
    } else {
        // If the model loads but its animation fails, the model must go too; otherwise the test at
        // the top would take the logo for finished and never try again.
        logo->ReleaseModel();
        logo->Hide(0);
    }
}

// The list is rebuilt before the seat rows, which read its entries. The tabs are checked at each
// showing because technology and elapsed time may have changed since the last one.
void DomesticPolicyScreen::Show() {
    ShowLogo();
    RebuildPartyList();
    UpdatePartyRows();
    UpdateButtonStates();
    UpdateSenateTexts();
    MWin::Show();
}

// The governors' edits are applied only if the hub was visible on that page, so hiding a hidden
// hub does not apply them again.
void DomesticPolicyScreen::Hide(int redrawParent) {
    if (!QueryHidden() && data_.subScreen == kGovernors)
        if (DomesticGovernorsScreen* governors = QueryDomesticGovernorsScreen())
            governors->ApplyGovernors();
    MWin::Hide(redrawParent);
}

void DomesticPolicyScreen::RebuildPartyList() {
    classGalaxy* galaxy = QueryGalaxy();
    EFListBox* list = QueryPartyList();
    if (!list)
        return;
    list->Clear();
    // Each entry carries its party id as key, which lets UpdatePartyRows find the party from a
    // list position. Ids without a party are left out, so position and id can differ.
    for (int32_t id = 0; galaxy && id < GalacticSenateOverlay::kParties; ++id)
        if (const classPoliticalPartyType* party = galaxy->FindPoliticalParty(id))
            list->AddEntry(party->QueryName(), static_cast<uint32_t>(id), 0);
    list->LayOutEntries();
}

// Label row r belongs to list entry first + r: with the list scrolled to 2, row 1 shows entry 3.
// Rows past the end of the list are blanked, but without a senate the labels keep their former
// text.
void DomesticPolicyScreen::UpdatePartyRows() {
    classCivilization* player = QueryDomesticPlayer();
    classGalaxy* galaxy = QueryGalaxy();
    const classSenate* senate = player ? player->QuerySenate() : nullptr;
    if (!senate || !galaxy)
        return;
    EFListBox* list = QueryPartyList();
    const int32_t first = list ? list->QueryFirstVisible() : 0;
    for (int row = 0; row < kPartyRows; ++row) {
        const uint16_t key = static_cast<uint16_t>(kKeyFirstParty + row);
        const classListBoxEntry* entry = list && first + row < list->QueryEntryCount()
                                             ? list->QueryEntry(static_cast<uint16_t>(first + row))
                                             : nullptr;
        const classPoliticalPartyType* party =
            entry ? galaxy->FindPoliticalParty(static_cast<int32_t>(entry->QueryKey())) : nullptr;
        if (!party) {
            SetText(key, "");
            continue;
        }
        char text[16];
        // A negative seat count is shown as 0, and the width of 3 pads short numbers with spaces
        // on the left.
        const int32_t seats = Seats(senate, party->QueryID());
        std::snprintf(text, sizeof text, "%3ld", static_cast<long>(seats < 0 ? 0 : seats));
        SetText(key, text);
        fields_.SetFieldForeColour(key, party->QueryColor());
    }
}

void DomesticPolicyScreen::UpdateSenateTexts() {
    classCivilization* player = QueryDomesticPlayer();
    classGalaxy* galaxy = QueryGalaxy();
    if (player && galaxy) {
        SetText(kKeySenateTitle, FormatText(QueryUIString(kBook, "TerranSenate"), {player->QueryName()}).c_str());
        // Computed in 64 bits so that extreme month values cannot overflow. An election in month
        // 130 seen from month 118 reads "12 mts."; one already past, or 500 or more months away,
        // reads "N/A".
        const int64_t months = int64_t(player->QueryNextElection()) - galaxy->QueryElapsedMonths();
        char text[32];
        if (months < 0 || months >= 500)
            std::snprintf(text, sizeof text, "N/A");
        else
            std::snprintf(text, sizeof text, "%ld mts.", static_cast<long>(months));
        SetText(kKeyElectionValue, text);
        const classSenate* senate = player->QuerySenate();
        // Parties beyond the number of loaded types get a share of 0, so the senate is never asked
        // about an id it has no type for.
        const int32_t types = galaxy->QueryTypes().QueryPoliticalPartyCount();
        for (int32_t i = 0; overlay_ && i < GalacticSenateOverlay::kParties; ++i)
            overlay_->SetPartyShare(i, i < types ? Seats(senate, i) : 0);
    }
    // Outside the test above, so a page change reaches the fields even with no player or galaxy.
    UpdateFields();
}

// Trade needs the technology, trading enabled and a provided page; the graphs need 12 elapsed
// months and a provided page. Government depends on its technology alone.
void DomesticPolicyScreen::UpdateButtonStates() {
    classCivilization* player = QueryDomesticPlayer();
    classGalaxy* galaxy = QueryGalaxy();
    if (!player || !galaxy)
        return;
    ShowControl(kKeyTrade, player->HasTechNamed("Trade") && player->QueryTradeEnabled() &&
                               QueryDomesticSubScreen(kTypeDomesticTrade));
    ShowControl(kKeyGovernment, player->HasTechNamed("Diplomacy"));
    ShowControl(kKeyGraphs, galaxy->QueryElapsedMonths() >= 12 && QueryDomesticSubScreen(kTypeDomesticGraphs));
}

// Builds the report, posts it as an event message and also returns it. Without a senate it posts
// nothing and returns an empty string.
std::string DomesticPolicyScreen::ShowSenateBonuses() {
    classCivilization* player = QueryDomesticPlayer();
    const classSenate* senate = player ? player->QuerySenate() : nullptr;
    if (!senate)
        return "";
    constexpr size_t kReportSize = 500, kNameSize = 47;
    // The heading depends on whether the ruling party is the player's own.
    std::string report =
        QueryUIString(kBook, senate->QueryRulingParty() == player->QueryParty() ? "Controlling" : "LackControl");
    report += " \n";
    for (int32_t ability = 0; ability < kSenateAbilityCount; ++ability) {
        const int32_t modifier = senate->QueryAbilityModifier(ability);
        if (modifier == 0)
            continue;
        std::string key = "Ability" + std::to_string(ability);
        std::string name = QueryUIString("Abilities", key.c_str());
        if (name.size() > kNameSize)
            name.resize(kNameSize);
        report += " \n ";
        report += name;
        // A plus sign is added for gains, while a loss brings its minus from to_string: 10 gives
        // ": +10" and -5 gives ": -5".
        report += modifier > 0 ? ": +" : ": ";
        report += std::to_string(modifier);
    }
    // Each name was cut to 47 bytes above; the whole report is cut to 500 here, which can end it
    // in the middle of a line.
    if (report.size() > kReportSize)
        report.resize(kReportSize);
    EventMessage message;
    message.picture = "gfx/Message_RobotNeutral.pcx";
    message.text = report;
    message.value = -1;
    PostEventMessage(message);
    return report;
}

uint32_t DomesticPolicyScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    // Without a galaxy there is nothing to lock and the optional stays empty. Otherwise the lock
    // lasts until the function returns by whichever path, so it also covers the pages reached
    // through OfferToFields.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    int handled = 0;
    const uint32_t result = HandleFocusAndArrows(message, value, value2, &handled);
    if (handled)
        return result;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventActivated:
        switch (key) {
        case kKeyEconomic:
        case kKeyGovernment:
        case kKeyGovernor:
        case kKeyTrade:
        case kKeyStats:
        case kKeyGraphs: {
            // Indexed by the distance from kKeyEconomic, so the six button keys must be
            // consecutive and in this order: economics, government, governors, trade, stats,
            // graphs.
            static constexpr uint32_t kMasks[] = {kEconomics, kGovernment, kGovernors, kTrade, kStats, kGraphs};
            SetSubScreen(kMasks[key - kKeyEconomic]);
            UpdateSenateTexts();
            return 1;
        }
        case kKeyDone:
            // Applied whichever page is open, and before the mode change takes the player back to
            // the main map. With no governor marked, no colony is touched.
            if (DomesticGovernorsScreen* governors = QueryDomesticGovernorsScreen())
                governors->ApplyGovernors();
            if (classGameScreen* screen = QueryGameScreen())
                screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
            return 1;
        case kKeyPartyBonus:
            ShowSenateBonuses();
            UpdateSenateTexts();
            return 1;
        default:
            return 0;
        }
    case kEventWheel:
        // The low 16 bits are a signed turn: 120 is positive and steps one party up, while 0xFF88
        // reads as -120 and steps one down. The size of the turn does not matter.
        ScrollParties(static_cast<int16_t>(value & 0xFFFF) > 0 ? -1 : 1);
        return 1;
    // The list has already moved when these arrive, so only the labels beside it need to catch up.
    case kEventPositionChanged:
    case kEventListScrolled:
        UpdatePartyRows();
        UpdateSenateTexts();
        return 1;
    default:
        return 0;
    }
}
