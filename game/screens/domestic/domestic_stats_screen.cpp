/*
 * Fills the domestic statistics page: rankings, a switchable section of economic, social, ability
 * or military rows, and a wrapping list of tally entries with filters. Refresh does the work under
 * the galaxy lock, rebuilding the text of the sections from the current player before copying the
 * rankings and the section on show into their boxes. Button messages arrive in HandleMessage and
 * lead to SelectSection, which shows text already built, or to ScrollTallies and ToggleFilter,
 * which change the tally state and call Refresh. Titles and values are kept as two parallel
 * columns of lines, so code that adds a line to one must keep the other in step.
 */
#include "game/screens/domestic/domestic_stats_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/text_formatter.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/planet.h"
#include "game/rules/tech_type.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/widgets/box_lines.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using S = DomesticStatsScreen;
// The screen now open, or null; set by the constructor and cleared by the destructor.
DomesticStatsScreen* g_stats = nullptr;

constexpr uint32_t kCentred = kFieldAddress | kFieldAlignCentre, kLabel = kFieldAddress | kFieldAlignLeft;
constexpr const char* kRankBook = "ForeignStats";
constexpr const char* kNothing = "---";

// Takes the row by value, so the caller's row is untouched and the changed copy goes into the
// table. snprintf cuts a tip that is too long for the key buffer and still ends it with a null.
MWinFieldDef Tip(MWinFieldDef row, const char* tip) {
    std::snprintf(row.tipKey, sizeof row.tipKey, "%s", tip);
    return row;
}

// The keys tie these rows to the SetText, SetDown and QueryControl calls below, and the names tie
// them to the layout. The tally boxes need consecutive keys, titles 10 to 14 and values 15 to 19,
// because BuildTallyRows computes a box's key from its row number. The closing kFieldEnd row stops
// the constructor's walk over the rows.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldScrollBar, "TopScrollbar", S::kKeyScrollBar, "", 0, 0, 0, 100),
    FieldRow(kFieldButton, "AbilitiesBtn", S::kKeyAbilities),
    FieldRow(kFieldButton, "EconomicBtn", S::kKeyEconomic),
    FieldRow(kFieldButton, "SocialBtn", S::kKeySocial),
    FieldRow(kFieldButton, "MilitaryBtn", S::kKeyMilitary),
    FieldRow(kFieldButton, "MiscUp", S::kKeyTallyUp),
    FieldRow(kFieldButton, "MiscDown", S::kKeyTallyDown),
    Tip(FieldRow(kFieldButton, "MiscSocial", S::kKeySocialFilter), "MiscSocial"),
    Tip(FieldRow(kFieldButton, "MiscMilitary", S::kKeyMilitaryFilter), "MiscMilitary"),
    Tip(FieldRow(kFieldButton, "MiscEconomic", S::kKeyEconomicFilter), "MiscEconomic"),
    Tip(FieldRow(kFieldButton, "MiscTech", S::kKeyTechFilter), "MiscTech"),
    FieldRow(kFieldLabel, "MainListTitle", S::kKeyHeading, "", kCentred, 0, 0, 500),
    FieldRow(kFieldLabel, "MiscTitle", 42, "", kCentred, 0, 0, 500),
    FieldRow(kFieldLabel, "OverallRankTitle", 45, "", kCentred, 0, 0, 500),
    FieldRow(kFieldLabel, "OverallTitle", 46, "", kLabel, 0, 0, 500),
    FieldRow(kFieldLabel, "OverallValue", S::kKeyOverallValue, "", kLabel, 0, 0, 500),
    FieldRow(kFieldFormattedText, "RankValuesBox", S::kKeyRankValues, "", kFieldAddress, 0, 0, S::kSectionSize),
    FieldRow(kFieldFormattedText, "RankTitlesBox", S::kKeyRankTitles, "", kFieldAddress, 0, 0, S::kSectionSize),
    FieldRow(kFieldFormattedText, "MainListTitlesBox", S::kKeyTitles, "", kFieldAddress, 0, 0, S::kSectionSize),
    FieldRow(kFieldFormattedText, "MainListValuesBox", S::kKeyValues, "", kFieldAddress, 0, 0, S::kSectionSize),
    FieldRow(kFieldFormattedText, "MiscValueBox01", 15, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscValueBox02", 16, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscValueBox03", 17, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscValueBox04", 18, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscValueBox05", 19, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscTitleBox01", 10, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscTitleBox02", 11, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscTitleBox03", 12, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscTitleBox04", 13, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldFormattedText, "MiscTitleBox05", 14, "", kFieldAddress, 0, 0, 250),
    FieldRow(kFieldGroup, "Background", 1, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The position of a key here is also its index in filters_: 0 social, 1 military, 2 economic, 3
// tech. Reordering this array would make the buttons switch the wrong tally groups.
constexpr uint16_t kFilterKeys[4] = {S::kKeySocialFilter, S::kKeyMilitaryFilter, S::kKeyEconomicFilter,
                                     S::kKeyTechFilter};
// Indexed by section number, as is kSectionNames, so both must keep the order of the kSection
// constants. SelectSection uses the same index for the button, the heading and the text.
constexpr uint16_t kSectionButtons[4] = {S::kKeyEconomic, S::kKeySocial, S::kKeyAbilities, S::kKeyMilitary};
constexpr const char* kSectionNames[4] = {"EconomicBtn", "SocialBtn", "AbilitiesBtn", "MilitaryBtn"};

// Factory handed to ProvideDomesticSubScreen. It returns a newly allocated screen with the
// caller's id set, and the arguments left unnamed are not used.
MWin* Create(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
             MWinFieldDef*, int16_t*) {
    auto* screen = new DomesticStatsScreen(parent, states, sprites, book);
    screen->SetID(id);
    return screen;
}

std::string Money(long amount) {
    return FormatText(QueryUIString(kRankBook, "BCPerTurnRaw"), {amount});
}

// A negative rank is shown as rank 0, since the cast to unsigned would otherwise turn it into a
// huge number.
std::string Ordinal(int32_t rank) {
    char text[16];
    classGalaxy::FormatOrdinal(static_cast<uint32_t>(rank < 0 ? 0 : rank), text, sizeof text);
    return text;
}

// The planet name of a colony slot, "---" for a slot that names none.
std::string ColonyPlanetName(int32_t slot) {
    // Each step may yield null, so a missing galaxy, colony or planet falls through to the same
    // placeholder as an empty name.
    classGalaxy* galaxy = QueryGalaxy();
    const classColony* colony = galaxy ? galaxy->QueryColony(slot) : nullptr;
    const classPlanet* planet = colony ? colony->QueryPlanet() : nullptr;
    return planet && planet->QueryName()[0] ? planet->QueryName() : kNothing;
}

// Appends as much of the new text as fits while keeping the length at size - 1 or less, which
// leaves room for a terminator. With size 10 and 7 characters present, at most 10 - 1 - 7 = 2 more
// are taken. The early return keeps that unsigned subtraction from wrapping when the text is
// already too long.
void Bounded(std::string* text, const std::string& more, size_t size) {
    if (text->size() >= size)
        return;
    text->append(more, 0, size - 1 - text->size());
}

} // namespace

DomesticStatsScreen* QueryDomesticStatsScreen() {
    return g_stats;
}

void RegisterDomesticStatsScreen() {
    ProvideDomesticSubScreen(kTypeDomesticStats, Create);
}

// Builds the controls from kTable first, because the labels, fonts and scroll bar links that
// follow look them up by key. The final Refresh can return early without a galaxy, player or
// policy screen, in which case the rows stay unfilled until a later Refresh.
DomesticStatsScreen::DomesticStatsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites,
                                         uint16_t rowBook)
    : FieldScreen(parent, "Domestic Stats") {
    Build(kTable, kLayout, "Background", "VerdanaOrange12B", states, rowSprites, rowBook, "Domestic Stats Screen",
          kFirstControlId);
    for (int i = 0; i < 4; ++i)
        SetButtonLabel(kSectionButtons[i], QueryUIString(kBook, kSectionNames[i]), "ArialLtBlue14", 0, 3);
    SetText(42, QueryUIString(kRankBook, "Misc"));
    SetText(45, QueryUIString(kRankBook, "OverallRanking"));
    SetText(46, QueryUIString(kRankBook, "Overall"));
    SetFont(kKeyOverallValue, "ArialLtBlue14");
    for (const MWinFieldDef& row : group_.rows) {
        if (row.type == kFieldEnd)
            break;
        // Only formatted text rows are cast to a display window; other rows, and controls that are
        // not of that class, give null and keep their own look.
        if (auto* text =
                row.type == kFieldFormattedText ? dynamic_cast<FTDisplayWindow*>(QueryControl(row.key)) : nullptr) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont(row.key == kKeyRankTitles ? "VerdanaYellow11" : "VerdanaLtBlue11");
        }
    }
    // The bar moves the section's titles and values together.
    if (auto* bar = dynamic_cast<MWinScrollBar*>(QueryControl(kKeyScrollBar)))
        for (uint16_t key : {kKeyTitles, kKeyValues})
            if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(key)))
                box->AttachScrollBar(bar);
    // Puts the four filter buttons in the pressed state, which ToggleFilter later keeps in step
    // with filters_.
    for (uint16_t key : kFilterKeys)
        SetDown(key, 1);
    g_stats = this;
    Refresh();
}

DomesticStatsScreen::~DomesticStatsScreen() {
    // The check keeps a late destruction of an old screen from clearing the pointer to a newer
    // one.
    if (g_stats == this)
        g_stats = nullptr;
}

// Refresh must come before SelectSection, which copies the section strings that Refresh builds.
// The page opens on the abilities section whatever was selected before.
void DomesticStatsScreen::Show() {
    // The rankings are the galaxy's, which the month's workers rewrite.
    if (classGalaxy* galaxy = QueryGalaxy()) {
        // The lock covers just this block and is released before Refresh takes it again for its
        // own reads.
        GalaxyLock hold(*galaxy);
        galaxy->UpdateCivRankings();
    }
    Refresh();
    SelectSection(kSectionAbilities);
    MWin::Show();
}

void DomesticStatsScreen::Clear(int section) {
    titles_[section].clear();
    values_[section].clear();
}

// Adds one line to the title column and one to the value column of a section. An empty title or
// value still adds its line feed, which is what keeps the two columns level. Section numbers
// outside the range up to kSectionRankings are ignored.
void DomesticStatsScreen::AppendRow(int section, const std::string& title, const std::string& value) {
    if (section < 0 || section > kSectionRankings)
        return;
    // An ability title the titles box wraps onto two lines pushes its value down by one.
    if (section == kSectionAbilities && LinesInBox(QueryControl(kKeyTitles), title) > 1)
        Bounded(&values_[section], "\n", kSectionSize);
    Bounded(&titles_[section], title + "\n", kSectionSize);
    Bounded(&values_[section], value + "\n", kSectionSize);
}

// Uses the galaxy without a null check, relying on Refresh having made sure of it. The rankings
// are recalculated before the ranks are read.
void DomesticStatsScreen::BuildRankings(classCivilization* player) {
    Clear(kSectionRankings);
    classGalaxy* galaxy = QueryGalaxy();
    galaxy->CalcRankings();
    // The civilization's rank figures in the order the page lists them.
    const struct {
        const char* title;
        int32_t rank;
    } rows[] = {{"PopRank", 1},      {"EconRank", 4},      {"MilitaryRank", 0},
                {"TechRank", 8},     {"MoraleRank", 2},    {"PopularityRank", 3},
                {"TreasuryRank", 5}, {"InfluenceRank", 6}, {"ProductionRank", 7}};
    for (const auto& row : rows)
        AppendRow(kSectionRankings, QueryUIString(kRankBook, row.title), Ordinal(player->QueryRank(row.rank)));
    SetText(kKeyOverallValue, Ordinal(galaxy->QueryCivilizationRank(0)).c_str());
}

void DomesticStatsScreen::BuildEconomicSection(classCivilization* player) {
    Clear(kSectionEconomic);
    // An empty title skips the string lookup and gives a blank spacer line. A title with an empty
    // value serves as a heading, as for Spending and IncomeTitle.
    auto row = [&](const char* title, std::string value) {
        AppendRow(kSectionEconomic, title[0] ? QueryUIString(kRankBook, title) : "", value);
    };
    row("Spending", "");
    row("Total", Money(player->QuerySpending()));
    row("Military", Money(player->QueryMilitaryOutput()));
    row("Social", Money(player->QuerySocialOutput()));
    row("Research", Money(player->QueryResearchSpending()));
    row("DestSpending", Money(player->DestabilizeSpendingOn(kAllCivilizations)));
    row("EspiSpending", Money(player->EspionageSpendingOn(kAllCivilizations)));
    row("Tribute", Money(player->CalcPayments()));
    row("", "");
    row("IncomeTitle", "");
    row("Total", Money(player->QueryIncome()));
    row("TaxRevenue", Money(player->CalcColonyIncome()));
    row("Tribute", Money(player->CalcOtherIncome()));
    row("Leases", Money(player->QueryRecords().leaseTotal));
    row("", "");
}

void DomesticStatsScreen::BuildSocialSection(classCivilization* player) {
    Clear(kSectionSocial);
    auto row = [&](const char* title, std::string value) {
        AppendRow(kSectionSocial, title[0] ? QueryUIString(kRankBook, title) : "", value);
    };
    classGalaxy* galaxy = QueryGalaxy();
    char text[128];
    row("Leader", player->QueryLeaderName());
    char alignment[64];
    player->QueryAlignmentName(alignment, sizeof alignment);
    std::snprintf(text, sizeof text, "%s (%ld)", alignment, static_cast<long>(player->QueryAlignment()));
    row("Morality", text);
    row("", "");
    // The population is held at zero or above before the cast to unsigned, so a negative total
    // can't show as billions.
    classGalaxy::FormatPopulation(static_cast<uint32_t>(std::max(player->CalcPopulation(), 0)), text, sizeof text);
    row("Population", text);
    row("Approval", std::to_string(player->QueryAverageApproval()) + " " + QueryUIString(kRankBook, "Percent"));
    row("Colonies", std::to_string(player->QueryColonyCount()));
    row("", "");
    row("Government", galaxy->QueryGovernmentName(player->QueryGovernment()));
}

void DomesticStatsScreen::BuildAbilitiesSection(classCivilization* player) {
    Clear(kSectionAbilities);
    // Abilities with a total of 0, or of 1000 and more, get no row. The rest are shown with a
    // sign, so 15 becomes "+15%" and -10 becomes "-10%"; the title comes from the string key built
    // from the index, such as "Ability3".
    for (int32_t ability = 0; ability < 27; ++ability) {
        const int32_t total = player->QueryAbility(ability);
        if (total == 0 || total >= 1000)
            continue;
        const std::string key = "Ability" + std::to_string(ability);
        char value[32];
        std::snprintf(value, sizeof value, "%+ld%%", static_cast<long>(total));
        AppendRow(kSectionAbilities, QueryUIString("Abilities", key.c_str()), value);
    }
}

// Gives maintenance as a whole percentage of income, rounded toward zero: 50 of 300 gives 5000 /
// 300 = 16. Income of zero or less returns "N/A", which also avoids a division by zero. The
// product is taken in 64 bits because maintenance times 100 can overflow 32.
std::string DomesticStatsScreen::MaintenanceShare(int32_t maintenance, int32_t income) {
    if (income <= 0)
        return "N/A";
    return std::to_string(int64_t(maintenance) * 100 / income) + " " + QueryUIString(kRankBook, "Percent");
}

void DomesticStatsScreen::BuildMilitarySection(classCivilization* player) {
    Clear(kSectionMilitary);
    const int32_t maintenance = classGalaxy::QueryMapLinks().CalcShipMaintenance(player->QueryIndex());
    // The three line feeds put the figure on the fourth line of its row. The rows after it stay
    // level only if the title also fills four lines in its box, so a change to the title text or
    // box width needs a matching change here.
    AppendRow(kSectionMilitary, QueryUIString(kRankBook, "PercentMaint"),
              "\n \n \n " + MaintenanceShare(maintenance, player->QueryIncome()));
    AppendRow(kSectionMilitary, "", "");
    AppendRow(kSectionMilitary, QueryUIString(kRankBook, "MilitaryMight"),
              "\n \n \n " + std::to_string(player->QueryMilitaryShare()));
}

// Maps a visible row, counted from 1, to an index in the tally list, or -1 for a row to leave
// blank. With 7 entries and scroll 5, row 1 gives 5, row 2 gives 6, and row 3 gives 7, which is
// past the last index 6 and wraps to 0. One subtraction is enough as long as scroll is below
// entries. Rows beyond the number of entries return -1, so a short list is not repeated.
int32_t DomesticStatsScreen::TallyEntryOfRow(int row, int32_t entries, int32_t scroll) {
    if (row < 1 || row > entries)
        return -1;
    const int32_t last = entries - 1;
    int32_t i = row + scroll - 1;
    if (i > last)
        i = i - last - 1;
    return i >= 0 && i <= last ? i : -1;
}

// Rebuilds the tally list from the filters that are on, then writes the visible window of it into
// the boxes. Before the first month has passed the list stays empty and the boxes are blanked.
void DomesticStatsScreen::BuildTallyRows(classCivilization* player) {
    tallies_.clear();
    classGalaxy* galaxy = QueryGalaxy();
    if (galaxy->QueryElapsedMonths() > 0) {
        // This is a reference into the civilization's records, read while Refresh holds the galaxy
        // lock.
        const CivRecordsBlock& records = player->QueryRecords();
        auto add = [&](const char* key, std::string value) {
            // Titles and values are cut to kTallySize - 1 characters, leaving room for a
            // terminator within kTallySize.
            Tally tally{QueryUIString("TallyInfo", key), std::move(value)};
            if (tally.title.size() >= kTallySize)
                tally.title.resize(kTallySize - 1);
            if (tally.value.size() >= kTallySize)
                tally.value.resize(kTallySize - 1);
            tallies_.push_back(std::move(tally));
        };
        if (filters_[0]) {
            add("AverageApproval", std::to_string(static_cast<uint16_t>(records.averageApproval)) + "%");
            add("HappiestPlanet", ColonyPlanetName(records.happiestColony));
            add("MostPopulous", ColonyPlanetName(records.mostPopulousColony));
        }
        if (filters_[1]) {
            add("MostPowerfulShip", records.mostPowerfulShipName[0] ? records.mostPowerfulShipName : kNothing);
            const classStar* star = galaxy->QueryStar(records.bestDefendedStar);
            const char* name = star ? classGalaxy::QueryMapLinks().QueryStarName(star) : nullptr;
            add("BestDefendedPlanet", name && name[0] ? name : kNothing);
            add("AlienShipsDestroyed", std::to_string(static_cast<uint32_t>(records.alienShipsDestroyed)));
            add("PersonalShipsDestroyed", std::to_string(static_cast<uint32_t>(records.ownShipsLost)));
            add("SoldiersKilled", std::to_string(static_cast<uint32_t>(records.soldiersKilled)));
        }
        if (filters_[3]) {
            add("MostTimeIntensiveTech", records.longestResearchName[0] ? records.longestResearchName : kNothing);
            const int32_t current = player->QueryCurrentResearch();
            // The index is checked against 0 to 200 before the lookup. With no valid current
            // research the row is left out, unlike the other entries, which show "---".
            if (const classTechType* tech = current >= 0 && current <= 200 ? galaxy->QueryTech(current) : nullptr)
                add("CurrentTech", tech->QueryName());
        }
    }
    const int32_t entries = static_cast<int32_t>(tallies_.size());
    // The list may have shrunk since the last scroll, and TallyEntryOfRow needs a scroll position
    // below the number of entries.
    if (entries == 0 || tallyScroll_ >= entries)
        tallyScroll_ = 0;
    // Every visible row is written, with empty text where there is no entry, so that lines from a
    // longer list don't stay on screen.
    for (int row = 1; row <= kTallyRows; ++row) {
        const int32_t i = TallyEntryOfRow(row, entries, tallyScroll_);
        SetText(static_cast<uint16_t>(kKeyFirstTallyTitle + row - 1), i < 0 ? "" : tallies_[size_t(i)].title.c_str());
        SetText(static_cast<uint16_t>(kKeyFirstTallyValue + row - 1), i < 0 ? "" : tallies_[size_t(i)].value.c_str());
    }
}

// Rebuilds the page from the game state and is safe to call repeatedly, since each builder clears
// its own text first. If the galaxy, the policy screen or the player is absent, it returns and
// leaves the old text in place.
void DomesticStatsScreen::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    classCivilization* player = QueryDomesticPlayer();
    if (!QueryDomesticPolicyScreen() || !player)
        return;
    BuildRankings(player);
    BuildEconomicSection(player);
    BuildSocialSection(player);
    BuildAbilitiesSection(player);
    BuildTallyRows(player);
    BuildMilitarySection(player);
    SetText(kKeyRankTitles, titles_[kSectionRankings].c_str());
    SetText(kKeyRankValues, values_[kSectionRankings].c_str());
    // The section on show takes its new rows (a month passed, a filter or a tally scroll).
    SetText(kKeyTitles, titles_[section_].c_str());
    SetText(kKeyValues, values_[section_].c_str());
    // The arrows appear only when the list is longer than the visible rows. This reads tallies_,
    // so it has to follow BuildTallyRows.
    const int arrows = tallies_.size() > size_t(kTallyRows) ? 1 : 0;
    ShowControl(kKeyTallyUp, arrows);
    ShowControl(kKeyTallyDown, arrows);
    UpdateFields();
}

// Switches the visible section without rebuilding it, using the strings left by the last Refresh.
// The range check matters because the section indexes the button and name arrays, and it also
// shuts out the rankings, which have their own boxes.
void DomesticStatsScreen::SelectSection(int section) {
    if (section < kSectionEconomic || section > kSectionMilitary)
        return;
    section_ = section;
    for (uint16_t key : kSectionButtons)
        SetSelected(key, 0);
    SetSelected(kSectionButtons[section], 1);
    SetText(kKeyTitles, titles_[section].c_str());
    SetText(kKeyValues, values_[section].c_str());
    SetText(kKeyHeading, QueryUIString(kBook, kSectionNames[section]));
    UpdateFields();
    // A new section starts at its top (the boxes gave the bar its range with their texts).
    if (auto* bar = dynamic_cast<MWinScrollBar*>(QueryControl(kKeyScrollBar)))
        bar->SetPosition(0);
    for (uint16_t key : {kKeyTitles, kKeyValues})
        if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(key)))
            box->ScrollToLine(0);
}

// Moves the top of the tally window by one entry and wraps at both ends. With 7 entries, stepping
// up from 0 goes to 6, so the rows then show entries 6, 0, 1 and so on. Just the sign of step
// counts, and zero moves forward.
void DomesticStatsScreen::ScrollTallies(int step) {
    const int32_t last = static_cast<int32_t>(tallies_.size()) - 1;
    if (last < 0) {
        tallyScroll_ = 0;
    } else if (step < 0) {
        tallyScroll_ = tallyScroll_ <= 0 ? last : tallyScroll_ - 1;
    } else {
        tallyScroll_ = tallyScroll_ >= last ? 0 : tallyScroll_ + 1;
    }
    Refresh();
}

int DomesticStatsScreen::IsFilterOn(uint16_t key) const {
    for (int i = 0; i < 4; ++i)
        if (kFilterKeys[i] == key)
            return filters_[i];
    return 0;
}

// Flips the filter and the look of its button together. The scroll returns to 0 because a changed
// filter can shift what an old position refers to.
void DomesticStatsScreen::ToggleFilter(uint16_t key) {
    for (int i = 0; i < 4; ++i)
        if (kFilterKeys[i] == key) {
            filters_[i] = filters_[i] ? 0 : 1;
            SetDown(key, filters_[i]);
        }
    tallyScroll_ = 0;
    Refresh();
}

// Returns nonzero when the message was used. The fields get the message first, by pointer, so the
// code and key must be taken from it after that call, as they may have been rewritten.
uint32_t DomesticStatsScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    const uint16_t code = MessageCode(message);
    // The low 16 bits of the message hold the key of the control, matched below against the
    // table's keys.
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventActivated:
        switch (key) {
        case kKeyAbilities:
            SelectSection(kSectionAbilities);
            return 1;
        case kKeyEconomic:
            SelectSection(kSectionEconomic);
            return 1;
        case kKeySocial:
            SelectSection(kSectionSocial);
            return 1;
        case kKeyMilitary:
            SelectSection(kSectionMilitary);
            return 1;
        case kKeyTallyUp:
        case kKeyTallyDown:
            ScrollTallies(key == kKeyTallyUp ? -1 : 1);
            return 1;
        case kKeySocialFilter:
        case kKeyMilitaryFilter:
        case kKeyEconomicFilter:
        case kKeyTechFilter:
            ToggleFilter(key);
            return 1;
        default:
            return 0;
        }
    // Reports a left press as handled although nothing is done with it here.
    case kEventLeftDown:
        return 1;
    case kEventFieldChanged:
        Refresh();
        return 1;
    default:
        return 0;
    }
}
