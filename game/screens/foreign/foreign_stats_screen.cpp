/*
 * Builds a fact sheet about the current race: ranks, economy, society, abilities and a scrolling
 * list of tallies. Refresh is the centre: under the galaxy lock it takes the race from the foreign
 * policy screen, lets one builder per part rewrite the bound buffers, then updates the controls.
 * Apart from the ranks, the builders weigh the player's espionage points on that race against a
 * low and a high level to decide how much to tell. Scrolling, the filter buttons and the quick bar
 * each change a little state and run Refresh again, so the parts stay in step.
 */
#include "game/screens/foreign/foreign_stats_screen.h"

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "game/empire/civ_records.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"
#include "game/rules/tech_type.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using S = ForeignStatsScreen;
// The screen constructed last, or null once that one is destroyed.
ForeignStatsScreen* g_screen = nullptr;
constexpr const char* kBook = "ForeignStats";
constexpr const char* kNone = "---";

// The nine ranks in the order shown, with the ranking they read.
constexpr struct {
    // A key in the ForeignStats book, looked up each time the ranks are built.
    const char* title;
    // The number passed to QueryRank. It differs from the line's place: the first line reads
    // ranking 1 and the third reads ranking 0.
    int ranking;
} kRankLines[] = {{"PopRank", 1},      {"EconRank", 4},      {"MilitaryRank", 0},
                  {"TechRank", 8},     {"MoraleRank", 2},    {"PopularityRank", 3},
                  {"TreasuryRank", 5}, {"InfluenceRank", 6}, {"ProductionRank", 7}};

// Each size given here matches the buffer the constructor binds to the control: kSectionSize for
// the long boxes, kLineSize for titles and tally rows. Tally graphics count from 01 while their
// keys count from the base.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> t;
    const uint32_t centred = kFieldAddress | kFieldAlignCentre, left = kFieldAddress | kFieldAlignLeft;
    const struct {
        const char* graphic;
        uint16_t key;
    } titles[] = {{"RaceTitle", S::kKeyRaceTitle},
                  {"SocietyTitle", S::kKeySocietyTitle},
                  {"EconomyTitle", S::kKeyEconomyTitle},
                  {"AbilitiesTitle", S::kKeyAbilitiesTitle},
                  {"MiscTitle", S::kKeyMiscTitle},
                  {"MilitaryTitle", S::kKeyMilitaryTitle},
                  {"OverallRankTitle", S::kKeyOverallRankTitle},
                  {"OverallTitle", S::kKeyOverallTitle}};
    for (const auto& r : titles)
        t.push_back(FieldRow(kFieldLabel, r.graphic, r.key, "", centred, 0, 0, S::kLineSize));
    t.push_back(FieldRow(kFieldLabel, "OverallValue", S::kKeyOverallValue, "", left, 0, 0, S::kLineSize));
    const struct {
        const char* graphic;
        uint16_t key;
    } boxes[] = {{"RankValuesBox", S::kKeyRankValues},           {"RankTitlesBox", S::kKeyRankTitles},
                 {"SocietyValuesBox", S::kKeySocietyValues},     {"SocietyTitlesBox", S::kKeySocietyTitles},
                 {"EconomyValuesBox", S::kKeyEconomyValues},     {"EconomyTitlesBox", S::kKeyEconomyTitles},
                 {"AbilitiesValuesBox", S::kKeyAbilitiesValues}, {"AbilitiesTitlesBox", S::kKeyAbilitiesTitles}};
    for (const auto& b : boxes)
        t.push_back(FieldRow(kFieldFormattedText, b.graphic, b.key, "", kFieldAddress, 0, 0, S::kSectionSize));
    for (int r = 0; r < S::kShownTallies; ++r)
        t.push_back(FieldRow(kFieldFormattedText, FormatText("MiscValueBox%02d", {r + 1}).c_str(),
                             static_cast<uint16_t>(S::kKeyMiscValue + r), "", kFieldAddress, 0, 0, S::kLineSize));
    for (int r = 0; r < S::kShownTallies; ++r)
        t.push_back(FieldRow(kFieldFormattedText, FormatText("MiscTitleBox%02d", {r + 1}).c_str(),
                             static_cast<uint16_t>(S::kKeyMiscTitleBox + r), "", kFieldAddress, 0, 0, S::kLineSize));
    const struct {
        const char* graphic;
        uint16_t key;
        // Works only as a yes or no: a text here makes the control's own graphic name the tip key,
        // so SocialTip leads to MiscSocial.
        const char* tip;
    } buttons[] = {{"MiscUp", S::kKeyMiscUp, ""},
                   {"MiscDown", S::kKeyMiscDown, ""},
                   {"MiscSocial", S::kKeyMiscSocial, "SocialTip"},
                   {"MiscMilitary", S::kKeyMiscMilitary, "MilitaryTip"},
                   {"MiscEconomic", S::kKeyMiscEconomic, "EconomicTip"},
                   {"MiscTech", S::kKeyMiscTech, "TechnologyTip"}};
    for (const auto& b : buttons) {
        MWinFieldDef row = FieldRow(kFieldButton, b.graphic, b.key);
        // The tips live in the layout's tips book under the control's name.
        SafeStrNCpy(row.tipKey, b.tip[0] ? b.graphic : "", sizeof row.tipKey);
        t.push_back(row);
    }
    // Both passes use the graphics QuickBar01 to QuickBar05, once for the places that take clicks
    // and once for the markers over the same spots.
    for (uint16_t base : {S::kKeyQuickBar, S::kKeyMarker})
        for (int p = 0; p < 5; ++p) {
            t.push_back(FieldRow(kFieldGroup, FormatText("QuickBar%02d", {p + 1}).c_str(),
                                 static_cast<uint16_t>(base + p), "Frame", kFieldParent));
            t.push_back(FieldRow(kFieldEndNested, "", 0));
        }
    t.push_back(FieldRow(kFieldGroup, "Background", S::kKeyBackground, "Frame", kFieldParent));
    t.push_back(FieldRow(kFieldEndNested, "", 0));
    t.push_back(FieldRow(kFieldEnd, "", 0));
    return t;
}

// Built once on first use and kept in a static, so the row pointer handed to Build never goes
// stale.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

const char* Text(const char* key) {
    return QueryUIString(kBook, key);
}

// The number is made unsigned on the way, so a negative rank would come out as a very large one.
// The result is a string of its own and doesn't depend on the local buffer.
std::string Ordinal(int32_t n) {
    char text[16];
    classGalaxy::FormatOrdinal(static_cast<uint32_t>(n), text, sizeof text);
    return text;
}

// The name of the planet of a colony slot, "---" when there is none.
std::string ColonyPlanetName(int32_t slot) {
    // Each lookup runs only if the one before it gave something, so a missing galaxy, colony or
    // planet all end in the same placeholder.
    classGalaxy* galaxy = QueryGalaxy();
    const classColony* colony = galaxy ? galaxy->QueryColony(slot) : nullptr;
    const classPlanet* planet = colony ? galaxy->QueryPlanet(colony->QueryPlanetIndex()) : nullptr;
    return planet ? planet->QueryName() : kNone;
}

} // namespace

ForeignStatsScreen* QueryForeignStatsScreen() {
    return g_screen;
}

// Gives the caller a bare pointer from new; the memory manager, field row and next id are ignored.
MWin* CreateForeignStatsScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                               const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* screen = new ForeignStatsScreen(parent, sprites, book, states);
    screen->SetID(id);
    return screen;
}

// Build has to run before the binding and the font settings, since both find the controls by key.
// The first Refresh comes last, when the buffers it writes are bound.
ForeignStatsScreen::ForeignStatsScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states)
    : ForeignSubScreen(parent, sprites, book, states, "Foreign policy") {
    SetMessageCallback(Callback);
    Build(Table().data(), nullptr, kLayout, "VerdanaOrange12B", "Foreign Stats Screen");
    // The order must match captionFields below, because the two lists are paired by index: entry
    // 3, Misc, goes to kKeyMiscTitle.
    const char* captionKeys[] = {"Society", "Economy", "Abilities", "Misc", "OverallRanking", "Overall"};
    for (size_t i = 0; i < std::size(captionKeys); ++i)
        SafeStrNCpy(captions_[i], Text(captionKeys[i]), kLineSize);
    if (HaveControls()) {
        fields_.BindField(kKeyRaceTitle, raceTitle_, &group_);
        const uint16_t captionFields[] = {kKeySocietyTitle, kKeyEconomyTitle,     kKeyAbilitiesTitle,
                                          kKeyMiscTitle,    kKeyOverallRankTitle, kKeyOverallTitle};
        for (size_t i = 0; i < std::size(captionFields); ++i)
            fields_.BindField(captionFields[i], captions_[i], &group_);
        fields_.BindField(kKeyMilitaryTitle, captions_[6], &group_);
        fields_.BindField(kKeyOverallValue, overall_, &group_);
        // AddLine writes to titles_ and values_ by section number, so the order of these two
        // arrays must agree with the section constants. Swapping two entries would put, say, the
        // economy lines in the society box.
        const uint16_t titleBoxes[kSections] = {kKeyRankTitles, kKeySocietyTitles, kKeyEconomyTitles,
                                                kKeyAbilitiesTitles};
        const uint16_t valueBoxes[kSections] = {kKeyRankValues, kKeySocietyValues, kKeyEconomyValues,
                                                kKeyAbilitiesValues};
        for (int s = 0; s < kSections; ++s) {
            fields_.BindField(titleBoxes[s], titles_[s], &group_);
            fields_.BindField(valueBoxes[s], values_[s], &group_);
        }
        for (int r = 0; r < kShownTallies; ++r) {
            fields_.BindField(static_cast<uint16_t>(kKeyMiscTitleBox + r), rowTitles_[r], &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyMiscValue + r), rowValues_[r], &group_);
        }
    }
    // The rank titles alone are yellow. Controls that are absent or of another type give null from
    // the cast and are passed over.
    for (uint16_t key : {kKeyRankValues, kKeyRankTitles, kKeySocietyValues, kKeySocietyTitles, kKeyEconomyValues,
                         kKeyEconomyTitles, kKeyAbilitiesValues, kKeyAbilitiesTitles})
        if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
            box->SetDefaultColour("OV_CYAN");
            box->SetDefaultFont(key == kKeyRankTitles ? "VerdanaYellow11" : "VerdanaLtBlue11");
        }
    for (int r = 0; r < kShownTallies; ++r)
        for (uint16_t key : {static_cast<uint16_t>(kKeyMiscTitleBox + r), static_cast<uint16_t>(kKeyMiscValue + r)})
            if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
                box->SetDefaultColour("OV_CYAN");
                box->SetDefaultFont("VerdanaLtBlue11");
            }
    if (MWin* overall = QueryControl(kKeyOverallValue))
        overall->SetFontByName("ArialLtBlue14");
    // The four filters start out looking pressed. From then on Toggle sets the look of a button
    // together with its entry in toggles_.
    for (uint16_t key : {kKeyMiscSocial, kKeyMiscMilitary, kKeyMiscEconomic, kKeyMiscTech})
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key)))
            button->SetSelected(1);
    g_screen = this;
    Refresh();
}

// The comparison protects a newer screen that has already put itself in the pointer.
ForeignStatsScreen::~ForeignStatsScreen() {
    if (g_screen == this)
        g_screen = nullptr;
}

void ForeignStatsScreen::Show() {
    // The rankings are the galaxy's, which the month's workers rewrite.
    if (classGalaxy* galaxy = QueryGalaxy()) {
        // The lock ends with this block, before Refresh takes the lock for itself.
        GalaxyLock hold(*galaxy);
        galaxy->UpdateCivRankings();
    }
    Refresh();
    MWin::Show();
}

// Gives the player's espionage points on the race, the measure the builders compare with kLowLevel
// and kHighLevel. With no galaxy, player or race the answer is 0.
uint32_t ForeignStatsScreen::Points(const classCivilization* race) const {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    return player && race ? static_cast<uint32_t>(player->QueryEspionagePoints(race->QueryIndex())) : 0;
}

// AddLine only appends, so each builder calls this first. Without it every Refresh would add the
// same lines again below the old ones.
void ForeignStatsScreen::ClearSection(int section) {
    titles_[section][0] = values_[section][0] = '\0';
}

// A title and its value sit in two separate boxes and line up only because both get exactly one
// line break per call. An empty or null text therefore still takes up its line, which is how
// headings and blank lines are made.
void ForeignStatsScreen::AddLine(int section, const char* title, const char* value) {
    if (section < 0 || section >= kSections)
        return;
    // Appended within the section's size: a long list is cut, never run past its end.
    StrNCatSafe(titles_[section], (std::string(title ? title : "") += '\n').c_str(), kSectionSize);
    StrNCatSafe(values_[section], (std::string(value ? value : "") += '\n').c_str(), kSectionSize);
}

// Leaves the page as it is when there is no hub or galaxy. Otherwise the lock is held to the end,
// so all parts describe the race at the same moment.
void ForeignStatsScreen::Refresh() {
    ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
    classGalaxy* galaxy = QueryGalaxy();
    if (!hub || !galaxy)
        return;
    GalaxyLock hold(*galaxy);
    classCivilization* race = hub->QueryCurrentRace();
    // The player's own race counts as no race, so the builders show their empty form for it.
    if (race && race->QueryIndex() == 0)
        race = nullptr;
    if (race) {
        SafeStrNCpy(raceTitle_, race->QueryName(), kLineSize);
        // The title font follows the race index: index 2 gives Verdana02Race12B.
        if (MWin* title = QueryControl(kKeyRaceTitle))
            title->SetFontByName(
                FormatText("Verdana%02luRace12B", {static_cast<unsigned long>(race->QueryIndex())}).c_str());
    } else {
        raceTitle_[0] = '\0';
    }
    BuildRanks(race);
    BuildEconomy(race);
    BuildSociety(race);
    BuildAbilities(race);
    BuildTallies(race);
    // Read only after BuildTallies has refilled the list. The arrows appear from six tallies
    // upwards; with five or fewer they are hidden.
    const int scroll = race && tallies_.size() > 5;
    ShowControl(kKeyMiscUp, scroll);
    ShowControl(kKeyMiscDown, scroll);
    ShowQuickBar(kKeyQuickBar, kKeyMarker);
    UpdateFields();
}

// Works out the rankings before reading them, so the ranks are current. They need no espionage
// points. Without a race all nine titles stay, each with the placeholder as its value.
void ForeignStatsScreen::BuildRanks(classCivilization* race) {
    classGalaxy* galaxy = QueryGalaxy();
    if (galaxy)
        galaxy->CalcRankings();
    ClearSection(kRanks);
    for (const auto& r : kRankLines)
        AddLine(kRanks, Text(r.title), race ? Ordinal(race->QueryRank(r.ranking)).c_str() : kNone);
    // The string from Ordinal is a temporary that lives until the end of this statement, long
    // enough for the copy into overall_.
    SafeStrNCpy(overall_, race && galaxy ? Ordinal(galaxy->QueryCivilizationRank(race->QueryIndex())).c_str() : kNone,
                kLineSize);
}

// Tells more in two steps: below kLowLevel there is only the NoInfo line, from there the three
// spending figures, and from kHighLevel the treasury as well.
void ForeignStatsScreen::BuildEconomy(classCivilization* race) {
    ClearSection(kEconomy);
    const uint32_t points = Points(race);
    if (!race || points < kLowLevel) {
        AddLine(kEconomy, Text("NoInfo"), "");
        return;
    }
    AddLine(kEconomy, Text("Spending"), "");
    // The looked-up text serves as the format for each of the three figures, so it has to fit a
    // single long value.
    const char* perTurn = Text("BCPerTurnRaw");
    AddLine(kEconomy, Text("Military"), FormatText(perTurn, {static_cast<long>(race->QueryMilitaryOutput())}).c_str());
    AddLine(kEconomy, Text("Social"), FormatText(perTurn, {static_cast<long>(race->QuerySocialOutput())}).c_str());
    AddLine(kEconomy, Text("Research"),
            FormatText(perTurn, {static_cast<long>(race->QueryResearchSpending())}).c_str());
    AddLine(kEconomy, "", "");
    if (points >= kHighLevel) {
        const int32_t treasury = race->QueryTreasury();
        // The sign is put in by the choice of format, so the number itself is made positive: a
        // treasury of -250 gives 250 and prints as "-250 bc".
        const long magnitude = treasury < 0 ? -static_cast<long>(treasury) : static_cast<long>(treasury);
        AddLine(kEconomy, Text("Treasury"), FormatText(treasury < 0 ? "-%ld bc" : "%ld bc", {magnitude}).c_str());
    }
}

// The leader and the morality are told about any race, whatever the points. Population and
// approval need kLowLevel.
void ForeignStatsScreen::BuildSociety(classCivilization* race) {
    ClearSection(kSociety);
    if (!race) {
        AddLine(kSociety, Text("NoInfo"), "");
        return;
    }
    AddLine(kSociety, Text("Leader"), race->QueryLeaderName());
    // Takes two steps: the alignment gives a key, and the key gives the text in the ForeignStats
    // book.
    AddLine(kSociety, Text("Morality"), Text(classCivilization::QueryAlignmentKey(race->QueryAlignment())));
    AddLine(kSociety, "", "");
    if (Points(race) >= kLowLevel) {
        AddLine(kSociety, Text("Population"),
                FormatText("%u %s", {static_cast<unsigned>(race->CalcPopulation()), Text("Million")}).c_str());
        AddLine(kSociety, Text("Approval"),
                FormatText("%u %s", {static_cast<unsigned>(race->QueryAverageApproval()), Text("Percent")}).c_str());
    }
}

// From kLowLevel the player learns which abilities a race has, and from kHighLevel how large they
// are.
void ForeignStatsScreen::BuildAbilities(classCivilization* race) {
    ClearSection(kAbilities);
    const uint32_t points = Points(race);
    if (!race || points < kLowLevel) {
        AddLine(kAbilities, Text("NoInfo"), "");
        return;
    }
    // Runs over abilities 0 to 26 inclusive. Values of 0 or less and of 1000 or more are left out,
    // so 1 to 999 are listed.
    for (int32_t i = 0; i <= 26; ++i) {
        const int32_t v = race->QueryAbility(i);
        if (v <= 0 || v >= 1000)
            continue;
        const std::string key = FormatText("Ability%u", {static_cast<unsigned>(i)});
        // An ability of 15 reads "+15%" at the high level and " +?%" below it.
        AddLine(kAbilities, QueryUIString("Abilities", key.c_str()),
                points >= kHighLevel ? FormatText("+%ld%%", {static_cast<long>(v)}).c_str() : " +?%");
    }
}

// Once the list holds kMaxTallies entries, further ones are dropped without notice, so tallies
// added early have the better claim to a place.
void ForeignStatsScreen::AddTally(const char* key, const std::string& value) {
    if (static_cast<int>(tallies_.size()) < kMaxTallies)
        tallies_.push_back({QueryUIString("TallyInfo", key), value});
}

// Rebuilds the list from nothing at each Refresh. The two spending lines come first in every case,
// with placeholders if there is no race or player. The rest depends on both a toggle and the
// points.
void ForeignStatsScreen::BuildTallies(classCivilization* race) {
    tallies_.clear();
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    if (!race || !player) {
        AddTally("EspionageSpending", kNone);
        AddTally("DestabilizeSpending", kNone);
    } else {
        const int32_t slot = race->QueryIndex();
        const uint32_t points = Points(race);
        // A reference into the race, not a copy, so it is good only while the race is. The lock
        // taken in Refresh covers its use here.
        const CivRecordsBlock& records = race->QueryRecords();
        AddTally("EspionageSpending",
                 FormatText("%lu bc", {static_cast<unsigned long>(player->QueryEspionagePoints(slot))}));
        AddTally("DestabilizeSpending",
                 FormatText("%lu bc", {static_cast<unsigned long>(player->QueryDestabilizePoints(slot))}));
        if (toggles_[kSocial] && points >= kLowLevel) {
            AddTally("AverageApproval", FormatText("%u%%", {static_cast<unsigned>(records.averageApproval)}));
            AddTally("HappiestPlanet", ColonyPlanetName(records.happiestColony));
            AddTally("MostPopulous", ColonyPlanetName(records.mostPopulousColony));
        }
        if (toggles_[kMilitary]) {
            // The two levels are tested separately: the ship and the best defended place need the
            // high one, while the three loss counts need only the low one.
            if (points >= kHighLevel) {
                AddTally("MostPowerfulShip", records.mostPowerfulShipName);
                const classStar* star = galaxy->QueryStar(records.bestDefendedStar);
                AddTally("BestDefendedPlanet", star ? star->QueryName() : kNone);
            }
            if (points >= kLowLevel) {
                AddTally("AlienShipsDestroyed", FormatText("%u", {static_cast<unsigned>(records.alienShipsDestroyed)}));
                AddTally("PersonalShipsDestroyed", FormatText("%u", {static_cast<unsigned>(records.ownShipsLost)}));
                AddTally("SoldiersKilled", FormatText("%u", {static_cast<unsigned>(records.soldiersKilled)}));
            }
        }
        if (toggles_[kTechnology] && points >= kLowLevel) {
            AddTally("MostTimeIntensiveTech", records.longestResearchName);
            const int32_t current = race->QueryCurrentResearch();
            // A research number outside 0 to 200 isn't looked up and adds no line, just as when
            // the lookup finds nothing.
            const classTechType* tech = current >= 0 && current <= 200 ? galaxy->QueryTech(current) : nullptr;
            if (tech && points >= kHighLevel)
                AddTally("CurrentTech", tech->QueryName());
        }
    }
    // The list may have become shorter since the last scroll. With first_ at 9 and only 5 tallies
    // left, the view goes back to the start.
    if (first_ >= static_cast<int>(tallies_.size()))
        first_ = 0;
    ShowTallyRows();
}

// The list is a ring: the rows after its last line go on from its first.
void ForeignStatsScreen::ShowTallyRows() {
    const int count = static_cast<int>(tallies_.size());
    for (int k = 0; k < kShownTallies; ++k) {
        shownTitles_[k].clear();
        shownValues_[k].clear();
        // Keeps a short list from repeating itself: with 2 tallies the rows from the third on stay
        // blank. It also keeps an empty list away from the division by count.
        if (k < count) {
            // With 8 tallies and first_ at 6, the row k = 3 gives 9 % 8 and shows entry 1.
            const Tally& t = tallies_[(first_ + k) % count];
            shownTitles_[k] = t.title;
            shownValues_[k] = t.value;
        }
        SafeStrNCpy(rowTitles_[k], shownTitles_[k].c_str(), kLineSize);
        SafeStrNCpy(rowValues_[k], shownValues_[k].c_str(), kLineSize);
    }
}

// Only the sign of step counts, and each call moves one line. With 8 tallies, up from 0 goes to 7
// and down from 7 goes to 0. An empty list makes last -1, and both directions then settle on 0.
void ForeignStatsScreen::ScrollTallies(int step) {
    const int last = static_cast<int>(tallies_.size()) - 1;
    if (step < 0)
        first_ = first_ <= 0 ? (last > 0 ? last : 0) : first_ - 1;
    else
        first_ = first_ >= last ? 0 : first_ + 1;
    Refresh();
}

// Flips one filter and goes back to the top, because the list is about to change and the old
// position would point at some other line. A number out of range is ignored.
void ForeignStatsScreen::Toggle(int toggle) {
    if (toggle < 0 || toggle >= kToggles)
        return;
    first_ = 0;
    toggles_[toggle] = toggles_[toggle] ? 0 : 1;
    // Must stand in the same order as the toggles, or the wrong button would change its look.
    const uint16_t keys[kToggles] = {kKeyMiscSocial, kKeyMiscMilitary, kKeyMiscEconomic, kKeyMiscTech};
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(keys[toggle])))
        button->SetSelected(toggles_[toggle]);
    Refresh();
}

// The window pointer is taken as an MWin before the cast down, which lets the compiler adjust for
// where the base lies in the object.
uint32_t ForeignStatsScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ForeignStatsScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// Bound fields have the first say, and a nonzero result from them is final. Whatever this returns,
// 1 means handled and 0 leaves the message to others.
uint32_t ForeignStatsScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (HaveControls()) {
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    // Taken after the fields have run, as they may have changed the message. Button messages use
    // these low 16 bits directly as the key, while the mouse case below asks QueryFieldKey.
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        switch (key) {
        case kKeyMiscUp:
        case kKeyMiscDown:
            ScrollTallies(key == kKeyMiscUp ? -1 : 1);
            return 1;
        case kKeyMiscSocial:
        case kKeyMiscMilitary:
        case kKeyMiscEconomic:
        case kKeyMiscTech:
            // The subtraction gives the right toggle only while the four button keys follow one
            // another in the order social, military, economic, technology.
            Toggle(key - kKeyMiscSocial);
            return 1;
        default:
            return 0;
        }
    case kEventLeftDown: {
        const uint16_t field = QueryFieldKey(message);
        ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
        // Five places count as the quick bar, giving positions 0 to 4 in the hub's race order.
        // Other fields, or a click without a hub, return 0.
        if (field < kKeyQuickBar || field >= kKeyQuickBar + 5 || !hub)
            return 0;
        hub->SelectRace(hub->QueryRaceAt(field - kKeyQuickBar));
        Refresh();
        return 1;
    }
    case ModelMWin::kClicked:
        return 1;
    case kEventFieldChanged:
        Refresh();
        return 1;
    default:
        return 0;
    }
}
