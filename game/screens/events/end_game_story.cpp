/*
 * Turns a finished game's galaxy into the texts and numbers shown at the end: the ending's story,
 * page titles, row labels, each empire's figures and the sampled histories for the graph.
 * Everything is computed afresh from a const galaxy and returned by value or as a looked-up
 * string, so a page can be built again without changing the game. Ratings come from an empire's
 * tallies and feed the statistics pages as well as the overall rating. Wording goes through one
 * lookup helper, while page and outcome numbers select the keys.
 */
#include "game/screens/events/end_game_story.h"

#include <algorithm>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"

namespace end_game {

namespace {

constexpr const char* kNotAvailable = "N/A";

// The name of the planet of a colony slot, "N/A" when there is none.
std::string ColonyPlanetName(const classGalaxy& galaxy, int32_t colonySlot) {
    // Slot 0 and negative slots count as "no colony". A missing colony, a missing planet and an
    // empty planet name all end in the same "N/A".
    const classColony* colony = colonySlot > 0 ? galaxy.QueryColony(colonySlot) : nullptr;
    const classPlanet* planet = colony ? colony->QueryPlanet() : nullptr;
    return planet && *planet->QueryName() ? planet->QueryName() : kNotAvailable;
}

// The empire's star that exerts the most influence, "N/A" when it holds none.
std::string MostInfluentialStar(const classGalaxy& galaxy, const classCivilization& civ) {
    const classStar* best = nullptr;
    int32_t most = 0;
    for (int32_t slot = 0; slot < kMaxStars; ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        if (!star || star->IsDestroyed() || star->QueryOwner() != civ.QueryIndex())
            continue;
        const int32_t influence = star->CalcInfluence();
        // The test on best lets the first owned star in even when its influence is 0 or less. The
        // comparison is strict, so ties keep the lower slot: influences 4, 7, 7 pick the second
        // star.
        if (!best || influence > most) {
            best = star;
            most = influence;
        }
    }
    return best ? best->QueryName() : kNotAvailable;
}

// The singular text is returned as it stands; other counts, 0 included, are formatted through the
// plural pattern, giving "0 ships".
std::string Count(int32_t n, const char* one, const char* many) {
    return n == 1 ? std::string(one) : FormatText(many, {n});
}

std::string Points(uint32_t n) {
    return FormatText("%lu %s", {static_cast<unsigned long>(n), Words(kBook, "pts")});
}

} // namespace

// Without a string table the key itself comes back, so a page then shows keys instead of blanks.
const char* Words(const char* book, const char* key) {
    return QueryGameText(book, key);
}

Ratings QueryRatings(const classCivilization& civ) {
    // Tallies are signed; a negative one is raised to 0 before the cast, since it would otherwise
    // wrap to a huge unsigned rating.
    auto rating = [&](int32_t i) { return static_cast<uint32_t>(std::max(civ.QueryTally(i), 0)); };
    return Ratings{rating(0), rating(5), rating(2), rating(3)};
}

// A quarter of the player's rating sum, with the remainder dropped: a sum of 101 gives 25. With no
// player empire the result is 0.
int32_t OverallRating(const classGalaxy& galaxy) {
    const classCivilization* player = galaxy.FindCivilization(0);
    return player ? static_cast<int32_t>(QueryRatings(*player).Sum() / 4) : 0;
}

FinishedGame FinishedGameOf(const classGalaxy& galaxy) {
    FinishedGame game;
    game.endType = galaxy.QueryGameOutcome();
    game.gameValue = galaxy.QueryGameId();
    // Needs endType, set just above, because the score depends on how the game ended.
    game.score = static_cast<int32_t>(galaxy.CalcFinalScore(0, game.endType, &game.summary));
    // A game the galaxy found tampered with goes to the ranking marked as such.
    game.anomalous = galaxy.QueryAnomalousScore() != 0;
    // With no player empire, planetQuality keeps the value it was created with.
    if (const classCivilization* player = galaxy.FindCivilization(0))
        game.planetQuality = player->QueryAbility(18);
    return game;
}

// Outcomes 0 and 3 share one story. Null marks an outcome without a story, and FormatStory relies
// on it to stop early.
const char* StoryKey(int32_t endType) {
    switch (endType) {
    case 0:
    case 3:
        return "StoryLostQuick";
    case 1:
        return "StoryMilitaryVictory";
    case 2:
        return "StoryTechWin";
    case 4:
        return "StoryAlliancesVictory";
    case 5:
        return "StoryCulturalDefeat";
    case 6:
        return "StoryCulturalVictory";
    case 7:
        return "StoryTechLoss";
    default:
        return nullptr;
    }
}

std::string FormatStory(const classGalaxy& galaxy) {
    const int32_t endType = galaxy.QueryGameOutcome();
    const char* key = StoryKey(endType);
    if (!key)
        return {};
    std::string name = "?", leader = "?";
    const int32_t deciding = galaxy.QueryWinner();
    // Only a winner above 0 names a rival; 0 and negative values such as -1 fall back to the
    // player, empire 0. If that empire isn't found, the "?" placeholders stay.
    const classCivilization* civ = galaxy.FindCivilization(deciding > 0 ? deciding : 0);
    if (civ) {
        name = civ->QueryName();
        leader = civ->QueryLeaderName();
    }
    const char* story = Words(kBook, key);
    // The arguments fill the story's placeholders in order, so each list has to match its text in
    // the string table. Changing a story's placeholders means changing its case here too.
    switch (endType) {
    case 0:
    case 3:
        return FormatText(story, {name, name, leader, name});
    case 2:
    case 7:
        return FormatText(story, {name});
    case 5:
        return FormatText(story, {name, name, name, name});
    // Reached by outcomes 1, 4 and 6; unknown outcomes have already returned above.
    default:
        return FormatText(story, {name, leader});
    }
}

// Counted on demand and added to the stored total by the technology page. The record itself is
// never raised, so showing the page twice gives the same figure.
int32_t CountOpenTechs(const classCivilization& civ, const classGalaxy& galaxy) {
    int32_t open = 0;
    for (int32_t id = 0; id < galaxy.QueryHighestTechID(); ++id)
        open += civ.CanResearchTech(id) == 1 ? 1 : 0;
    return open;
}

std::string PageTitle(int32_t page) {
    static constexpr const char* kTitles[] = {"SummaryBtn", "TechnologyBtn", "MilitaryBtn", "EconomyBtn",
                                              "SocialBtn",  "TimelineBtn",   "OverviewBtn"};
    if (page < kPageSummary || page > kPageOverview)
        return {};
    // The table is indexed by distance from kPageSummary, so its order must follow the page
    // numbers.
    return Words(kBook, kTitles[page - kPageSummary]);
}

std::array<std::string, kFigures> PageLabels(int32_t page) {
    static constexpr const char* kLabels[5][kFigures] = {
        {"Society", "Technology", "Economy", "Military", "Overall"},
        {"Researched", "Discovered", "TimeIntensive", "MostProductive", "Technology"},
        {"EnemyShipsDestroyed", "PersonalShipsDestroyed", "MostPowerfulShip", "SoldiersKilled", "Military"},
        {"AverageIncome", "MostProfitableMonth", "CashLost", "AverageTax", "Economy"},
        {"MostPopulous", "HappiestPlanet", "AverageApproval", "MostInfluencialStar", "Society"},
    };
    std::array<std::string, kFigures> labels;
    // The timeline and overview pages have no rows; they get empty labels.
    if (page < kPageSummary || page > kPageSocial)
        return labels;
    for (int32_t k = 0; k < kFigures; ++k)
        labels[k] = Words(kBook, kLabels[page - kPageSummary][k]);
    return labels;
}

// The figures stand in the same column order as the labels from PageLabels for that page, so the
// two must be changed together. A page without statistics yields empty strings.
std::array<std::string, kFigures> PageFigures(const classGalaxy& galaxy, const classCivilization& civ, int32_t page) {
    const CivRecordsBlock& r = civ.QueryRecords();
    const Ratings ratings = QueryRatings(civ);
    const char* pts = Words(kBook, "pts");
    switch (page) {
    case kPageSummary: {
        // The game's outcome is applied to the player's score only; other empires are scored with
        // outcome 0.
        const int32_t endType = civ.QueryIndex() == 0 ? galaxy.QueryGameOutcome() : 0;
        const uint32_t score = galaxy.CalcFinalScore(civ.QueryIndex(), endType, nullptr);
        // Shows the whole sum of the ratings, not the quarter that OverallRating returns: a sum of
        // 101 prints as 101 here and counts as 25 there.
        return {Points(ratings.society), Points(ratings.technology), Points(ratings.economy), Points(ratings.military),
                FormatText("%d %s \n(%lu Spts)",
                           {static_cast<int>(ratings.Sum()), pts, static_cast<unsigned long>(score)})};
    }
    case kPageTechnology: {
        const char* techs = Words(kBook, "Techs");
        return {FormatText("%d %s", {int(r.techsResearched), techs}),
                FormatText("%d %s", {int(r.techsAcquired) + CountOpenTechs(civ, galaxy), techs}),
                *r.longestResearchName ? r.longestResearchName : kNotAvailable,
                ColonyPlanetName(galaxy, r.bestResearchColony), Points(ratings.technology)};
    }
    case kPageMilitary:
        return {Count(r.alienShipsDestroyed, "1 ship", "%ld ships"), Count(r.ownShipsLost, "1 ship", "%ld ships"),
                *r.mostPowerfulShipName ? r.mostPowerfulShipName : kNotAvailable,
                Count(r.soldiersKilled, "1 soldier", "%ld soldiers"),
                FormatText("%ld %s", {long(ratings.military), pts})};
    case kPageEconomy:
        return {FormatText("%d bc/month", {int(r.averageNetIncome)}),
                FormatText("%s %d", {r.bestNetIncomeMonth, int(r.bestNetIncomeYear)}),
                FormatText("%lu bc", {static_cast<unsigned long>(std::max(r.leaseTotal, 0))}),
                FormatText("%d percent", {int(r.averageTaxRate)}), Points(ratings.economy)};
    case kPageSocial:
        return {ColonyPlanetName(galaxy, r.mostPopulousColony), ColonyPlanetName(galaxy, r.happiestColony),
                FormatText("%d percent Approval", {int(r.averageApproval)}), MostInfluentialStar(galaxy, civ),
                Points(ratings.society)};
    default:
        return {};
    }
}

const char* SeriesName(int32_t kind) {
    static constexpr const char* kNames[kSeriesKinds] = {"Military", "Population", "Research", "Manufacturing",
                                                         "Influence"};
    // Clamping keeps the index inside the table: -1 gives the first name and too large a kind the
    // last.
    return Words("DomesticGraphs", kNames[std::clamp(kind, 0, kSeriesKinds - 1)]);
}

Timeline BuildTimeline(const classGalaxy& galaxy, int32_t kind) {
    Timeline timeline;
    const int32_t months = std::max(galaxy.QueryElapsedMonths(), 0);
    // The step grows by one for every 200 months, which keeps the points below 200: 199 months
    // give step 1 and 199 points, 200 give step 2 and 100, 450 give step 3 and 150.
    timeline.step = months / 200 + 1;
    timeline.points = months / timeline.step;
    for (int32_t slot = 0; slot < kShownEmpires; ++slot) {
        const classCivilization* civ = galaxy.FindCivilization(slot);
        // An absent empire's row is left untouched, so rows still match empire slots.
        if (!civ)
            continue;
        int32_t point = 0;
        for (int32_t month = 0; month <= months; month += timeline.step, ++point) {
            int32_t value = 0;
            switch (kind) {
            case kMilitary:
                value = civ->QueryMilitaryHistory(month);
                break;
            case kPopulation:
                value = civ->QueryPopulationHistory(month);
                break;
            case kResearch:
                value = civ->QueryResearchHistory(month);
                break;
            case kManufacturing:
                value = civ->QueryManufacturingHistory(month);
                break;
            default:
                value = civ->QueryInfluenceHistory(month);
                break;
            }
            const uint32_t kept = static_cast<uint32_t>(std::max(value, 0));
            // One maximum is shared by all the empires, so their lines can be drawn to a common
            // scale.
            timeline.largest = std::max(timeline.largest, kept);
            if (point < timeline.points && point < 200)
                timeline.values[slot][point] = kept;
        }
    }
    return timeline;
}

} // namespace end_game
