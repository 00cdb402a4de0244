/*
 * Builds the trade table from a field list made in code, then fills it as text from the player's
 * route slots. Refresh is the centre: showing the page, selecting a row, ending a route, switching
 * the map and a changed field all end there. It clears the rows, lets FillRow read each slot while
 * the galaxy is locked, and then takes the details panel from the cell texts instead of reading
 * the route again. The selected slot is the state that ties the row highlight, the details and the
 * route to be ended together.
 */
#include "game/screens/domestic/domestic_trade_screen.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/mwin_button.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/trade_route.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/domestic/trade_mini_map.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using S = DomesticTradeScreen;
// The most recently constructed page, not owned here; null before the first one and after that one
// is destroyed.
DomesticTradeScreen* g_screen = nullptr;

constexpr int32_t kPlayer = 0;
constexpr uint32_t kCell = kFieldTransparent | kFieldAddress | kFieldAlignRight;
// The titles are bound to texts of their own too, so a field update keeps them.
constexpr uint32_t kTitle = kFieldAddress | kFieldAlignRight;
// Stems of the layout's graphic names, kept apart from the string keys below because the two
// differ: column 3 uses DestTitle and DestValue0 in the layout but looks up the word Destination.
constexpr const char* kColumnGraphics[S::kColumns] = {"Rank", "Est", "Origin", "Dest", "Turns", "Val"};
constexpr const char* kColumnWords[S::kColumns] = {"Rank", "Est", "Origin", "Destination", "Turns", "Value"};
constexpr const char* kStatWords[] = {"RankStat",  "EstablishedStat", "OriginStat", "DestinationStat",
                                      "TurnsStat", "MaintStat",       "TaxStat"};

// Each column takes eleven keys, its title and then ten rows. Column 2 has its title at 32 and its
// cells at 33 to 42, and the last cell (row 9, column 5) is 75, just below the row lights at 76.
// Nothing is checked here: row 10 of column 0 would give 21, the title of column 1.
uint16_t CellKey(int row, int column) {
    return static_cast<uint16_t>(S::kFirstRank + 11 * column + row);
}

std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> table;
    char graphic[32];
    // A group is opened and closed at once, so it is a frame with no fields inside it.
    auto group = [&](const char* name, uint16_t key, uint32_t flags) {
        table.push_back(FieldRow(kFieldGroup, name, key, "Frame", flags | kFieldParent));
        table.push_back(FieldRow(kFieldEndNested, "", 0));
    };
    // Each RouteSelected graphic is used twice under different keys: here as a transparent area
    // that receives the mouse press, and further down as the light that Refresh shows for the
    // selected row.
    for (int i = 0; i < S::kRows; ++i) {
        std::snprintf(graphic, sizeof graphic, "RouteSelected%d", i);
        group(graphic, uint16_t(S::kFirstRowArea + i), kFieldTransparent);
    }
    table.push_back(
        FieldRow(kFieldFormattedText, "StatsTitlesBox", S::kKeyStatsTitles, "", kFieldAddress, 0, 0, S::kStatsSize));
    table.push_back(
        FieldRow(kFieldFormattedText, "StatsValuesBox", S::kKeyStatsValues, "", kFieldAddress, 0, 0, S::kStatsSize));
    table.push_back(FieldRow(kFieldLabel, "DetailedStatsTitle", S::kKeyDetailsTitle, "",
                             kFieldAddress | kFieldAlignCentre, 0, 0, S::kTextSize));
    table.push_back(FieldRow(kFieldLabel, "EmpireTitle", S::kKeyEmpireTitle, "", kTitle, 0, 0, S::kTextSize));
    table.push_back(FieldRow(kFieldLabel, "EmpireValue", S::kKeyEmpireValue, "", kFieldAddress | kFieldAlignLeft, 0, 0,
                             S::kTextSize));
    table.push_back(FieldRow(kFieldLabel, "TotalValTitle", S::kKeyValueTitle, "", kTitle, 0, 0, S::kTextSize));
    table.push_back(FieldRow(kFieldLabel, "TotalValValue", S::kKeyTotalValue, "", kFieldAddress | kFieldAlignLeft, 0, 0,
                             S::kTextSize));
    for (int c = 0; c < S::kColumns; ++c) {
        std::snprintf(graphic, sizeof graphic, "%sTitle", kColumnGraphics[c]);
        table.push_back(
            FieldRow(kFieldLabel, graphic, uint16_t(S::kFirstColumnTitle + 11 * c), "", kTitle, 0, 0, S::kTextSize));
    }
    for (int c = 0; c < S::kColumns; ++c)
        for (int i = 0; i < S::kRows; ++i) {
            std::snprintf(graphic, sizeof graphic, "%sValue%d", kColumnGraphics[c], i);
            table.push_back(FieldRow(kFieldLabel, graphic, CellKey(i, c), "", kCell, 0, 0, S::kTextSize));
        }
    table.push_back(FieldRow(kFieldButton, "KillRoute", S::kKeyKillRoute));
    table.push_back(FieldRow(kFieldButton, "ShowAll", S::kKeyShowAll));
    for (int i = 0; i < S::kRows; ++i) {
        std::snprintf(graphic, sizeof graphic, "RouteSelected%d", i);
        group(graphic, uint16_t(S::kFirstRowLight + i), 0);
    }
    table.push_back(FieldRow(kTypeTradeMiniMap, "TradeMap", S::kKeyMiniMap, "TradeMMap"));
    group("Background", S::kKeyBackground, 0);
    table.push_back(FieldRow(kFieldEnd, "", 0));
    return table;
}

// The list is built on the first call and then lives as long as the program, so the pointer handed
// to Build stays valid for each page made from it.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

void RegisterTypes(MWinEditFields* fields) {
    fields->RegisterFieldType(kTypeTradeMiniMap, CreateTradeMiniMap, GameWindowUpdate, GameWindowMessage);
}

// Returns a newly allocated page; the caller receives the pointer, and nothing here deletes it.
MWin* Create(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
             MWinFieldDef*, int16_t*) {
    auto* screen = new DomesticTradeScreen(parent, states, sprites, book);
    screen->SetID(id);
    return screen;
}

classCivilization* Player() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(kPlayer) : nullptr;
}

GalaxyMapLinks& Map() {
    return classGalaxy::QueryMapLinks();
}

} // namespace

DomesticTradeScreen* QueryDomesticTradeScreen() {
    return g_screen;
}

void RegisterDomesticTradeScreen() {
    ProvideDomesticSubScreen(kTypeDomesticTrade, Create);
}

// Build has to come first, because the texts, fonts and button labels set afterwards are addressed
// by the keys of the fields it creates. Cell contents are left to Refresh, so the page has no
// route data until it is shown.
DomesticTradeScreen::DomesticTradeScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites,
                                         uint16_t rowBook)
    : FieldScreen(parent, "Domestic Trade") {
    SetDrawStyle(0);
    Build(Table().data(), kLayout, "Background", "VerdanaOrange12B", states, rowSprites, rowBook,
          "Domestic Trade Screen", kFirstControlId, RegisterTypes);
    const struct {
        uint16_t key;
        const char* word;
    } titles[] = {{kKeyDetailsTitle, "DetailedStats"}, {kKeyEmpireTitle, "EmpireStat"}, {kKeyValueTitle, "ValueStat"}};
    for (const auto& t : titles)
        SetText(t.key, QueryUIString(kBook, t.word));
    for (int c = 0; c < kColumns; ++c) {
        SetText(uint16_t(kFirstColumnTitle + 11 * c), QueryUIString(kBook, kColumnWords[c]));
        for (int i = 0; i < kRows; ++i)
            SetFont(CellKey(i, c), "VerdanaLtBlue11");
    }
    SetFont(kKeyStatsTitles, "VerdanaOrange12B");
    SetFont(kKeyStatsValues, "VerdanaLtBlue12B");
    SetButtonLabel(kKeyKillRoute, QueryUIString(kBook, "KillRoute"), "ArialLtBlue14");
    SetButtonLabel(kKeyShowAll, QueryUIString(kBook, "ShowAll"), "ArialLtBlue14");
    g_screen = this;
}

// The pointer is cleared only if it still names this page. When a replacement is constructed
// before the old page is deleted, the replacement stays registered.
DomesticTradeScreen::~DomesticTradeScreen() {
    if (g_screen == this)
        g_screen = nullptr;
}

// Null when the control is absent or of another type, so callers test the result before using it.
TradeMiniMap* DomesticTradeScreen::QueryMiniMap() {
    return dynamic_cast<TradeMiniMap*>(QueryControl(kKeyMiniMap));
}

// The range check keeps a bad row or column from reaching the key of some other field; such a
// request gives an empty text.
const char* DomesticTradeScreen::QueryCell(int row, int column) const {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns ? QueryText(CellKey(row, column)) : "";
}

// Seven lines, one per word. Refresh writes the values as seven lines in the same order, so adding
// or moving a word here needs the same change there or the two boxes no longer line up.
void DomesticTradeScreen::BuildStatsTitles() {
    std::string titles;
    for (const char* word : kStatWords)
        (titles += QueryUIString(kBook, word)) += '\n';
    SetText(kKeyStatsTitles, titles.c_str());
}

void DomesticTradeScreen::Show() {
    BuildStatsTitles();
    Refresh();
    MWin::Show();
}

// Expects Refresh to have blanked the row and to hold the galaxy lock. The rank is written before
// the route is looked at, so an idle slot within the limit still shows its number, and the early
// return leaves its other cells blank.
void DomesticTradeScreen::FillRow(int row) {
    SetText(CellKey(row, 0), FormatText("#%lu", {static_cast<unsigned long>(row + 1)}).c_str());
    classCivilization* player = Player();
    classTradeRoute* route = player ? player->QueryTradeRoute(row) : nullptr;
    if (!route || !route->IsActive())
        return;
    SetText(CellKey(row, 1), "N/A");
    SetText(CellKey(row, 2), Map().QueryStarName(route->QueryHomeStar()));
    SetText(CellKey(row, 3), Map().QueryStarName(route->QueryPartnerStar()));
    // Both distances are in pixels and are divided down to whole squares, dropping any remainder.
    // The length covers the way out and back: stars 20 squares apart give 0/40 at the start.
    SetText(CellKey(row, 4), FormatText("%ld/%ld", {long(route->CalcProgress() / kPixelsPerSquare),
                                                    long(route->CalcLength() / kPixelsPerSquare)})
                                 .c_str());
    int32_t value = 0, again = 0;
    SetText(CellKey(row, 5),
            player->QueryRouteValue(row, &value, &again) ? FormatText("%d bc", {int(value)}).c_str() : "N/A");
    // The partner empire: a destination nobody owns is shown as unclaimed, in the plain font.
    const int32_t owner = Map().QueryStarOwner(route->QueryPartnerStar());
    classGalaxy* galaxy = QueryGalaxy();
    // An owner outside the civilization slots, such as -1 for an unowned star, leaves the partner
    // null, which selects the unclaimed wording and the plain font.
    const classCivilization* partner =
        galaxy && owner >= 0 && owner < kCivSlots ? galaxy->FindCivilization(owner) : nullptr;
    // Only the selected row feeds the details panel. Owners from 6 upwards have their name shown
    // here in the plain font, since race fonts are used only for 0 to 5.
    if (row == selected_) {
        SetFont(kKeyEmpireValue, partner && owner < 6 ? FormatText("Verdana%02luRace12B", {unsigned(owner)}).c_str()
                                                      : "VerdanaLtBlue12B");
        SetText(kKeyEmpireValue, partner ? partner->QueryName() : QueryUIString(kBook, "Unowned"));
    }
    SetFont(CellKey(row, 3), partner ? FormatText("Verdana%02luRace11", {unsigned(owner)}).c_str() : "VerdanaLtBlue11");
}

// The partner's name is emptied first because FillRow writes it only for an active selected route;
// without this, selecting an idle slot would keep the previous partner on the page.
void DomesticTradeScreen::Refresh() {
    SetText(kKeyEmpireValue, "");
    for (int i = 0; i < kRows; ++i)
        ShowControl(uint16_t(kFirstRowLight + i), i == selected_);
    // The routes and their freighters are read under the lock, the rows' texts kept for drawing.
    std::optional<GalaxyLock> hold;
    // The lock sits in an optional because there may be no galaxy; then nothing is locked, the
    // player is null, the limit is 0 and the rows stay blank.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    const classCivilization* player = Player();
    const int32_t limit = player ? player->QueryMaxTradeRoutes() : 0;
    // All ten rows are cleared but only those below the limit are filled: with a limit of 3, rows
    // #1 to #3 appear and a route shown earlier in a later row disappears.
    for (int i = 0; i < kRows; ++i) {
        for (int c = 0; c < kColumns; ++c)
            SetText(CellKey(i, c), "");
        if (i < limit)
            FillRow(i);
    }
    // Released before the panel, map and fields are updated, as what follows builds the details
    // from texts already stored in the cells.
    hold.reset();
    const std::string values = std::string(QueryCell(selected_, 0)) + "\nN/A\n" + QueryCell(selected_, 2) + "\n" +
                               QueryCell(selected_, 3) + "\n" + QueryCell(selected_, 4) + "\nN/A\nN/A\n";
    SetText(kKeyStatsValues, values.c_str());
    SetText(kKeyTotalValue, QueryCell(selected_, 5));
    if (TradeMiniMap* map = QueryMiniMap()) {
        // The label names what the next press will do, so it reads ShowMine while the map is
        // showing all routes.
        SetButtonLabel(kKeyShowAll, QueryUIString(kBook, map->QueryShowAll() ? "ShowMine" : "ShowAll"),
                       "ArialLtBlue14");
        map->Invalidate();
    }
    UpdateFields();
}

// Any of the ten rows can be selected, including idle ones and ones past the route limit, whose
// details are then blank. A slot outside the table is ignored and the selection kept.
void DomesticTradeScreen::SelectRoute(int32_t slot) {
    if (slot < 0 || slot >= kRows)
        return;
    selected_ = slot;
    Refresh();
}

// The lock covers the check and the cancel together, and its scope ends before Refresh, which
// takes the lock itself. An idle slot cancels nothing. The selection stays on the same slot
// afterwards.
void DomesticTradeScreen::KillRoute() {
    classGalaxy* galaxy = QueryGalaxy();
    if (classCivilization* player = Player(); galaxy && player) {
        GalaxyLock hold(*galaxy);
        if (classTradeRoute* route = player->QueryTradeRoute(selected_); route && route->IsActive()) {
            DebugMessageF("Trade route %ld ended.", static_cast<long>(selected_ + 1));
            route->Cancel();
        }
    }
    Refresh();
}

void DomesticTradeScreen::ToggleShowAll() {
    if (TradeMiniMap* map = QueryMiniMap()) {
        map->SetShowAll(!map->QueryShowAll());
        map->Invalidate();
    }
    Refresh();
}

// The fields see the message first and may alter it, since it is passed by address; then focus and
// arrow handling gets it. That step reports through a separate flag, because its result may be 0
// even when it has dealt with the message.
uint32_t DomesticTradeScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    int handled = 0;
    const uint32_t arrows = HandleFocusAndArrows(message, value, value2, &handled);
    if (handled)
        return arrows;
    const uint16_t low = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    // A press carries a control id, which must be turned into a field key before it can be
    // compared; key 88, for example, selects slot 2. Without controls the key is 0, which is no
    // row. The result is 0 even when a row was selected.
    case kEventLeftDown: {
        const uint16_t key = HaveControls() ? fields_.QueryFieldKey(low, &group_) : 0;
        if (key >= kFirstRowArea && key < kFirstRowArea + kRows)
            SelectRoute(key - kFirstRowArea);
        return 0;
    }
    case kEventActivated:
        // Here the low half is compared with the field keys directly, unlike in the press above.
        if (low == kKeyKillRoute) {
            KillRoute();
            return 1;
        }
        if (low == kKeyShowAll) {
            if (QueryMiniMap())
                ToggleShowAll();
            return 1;
        }
        return 0;
    case kEventFieldChanged:
        Refresh();
        return 1;
    default:
        return 0;
    }
}
