// The end of the game: whether the human player has lost, or someone has won by conquest,
// technology, alliance or culture; and the progress texts of the victory conditions.
#include <initializer_list>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"

namespace {

// The values are the indexes passed to QueryVictorySwitch and SetVictorySwitch, so they must not
// be renumbered.
enum VictorySwitch : int32_t { kSwitchCultural = 0, kSwitchTechnology = 1, kSwitchAlliance = 2 };

constexpr int32_t kRelationNone = 0;
constexpr int32_t kCloseToCulturalWinFlag = 8;
// Compared with a strict greater-than after counting up, so the thirteenth counted month wins.
constexpr int32_t kCulturalMonths = 12;
// The year must be greater than this, so cultural victory is first possible in 2181.
constexpr int32_t kLastCulturalYear = 2180;
// Inclusive bound: the loops over major slots run up to and including 5, with the human player at
// 0.
constexpr int32_t kLastMajorSlot = 5;

// What the human player still lacks below a technology, each technology counted once however many
// paths lead to it, and safe against prerequisite cycles in the rules.
struct TechnologyGap {
    // Held by reference, so the civilization must outlive the gap.
    const classCivilization& player;
    // One mark per technology id, shared by the whole recursion. A walk that counts something else
    // needs a fresh object, or earlier marks would hide technologies from it.
    std::vector<char> seen;

    // One element more than the bound, so that the highest id is itself a valid index.
    TechnologyGap(const classCivilization& civilization, int32_t bound)
        : player(civilization), seen(static_cast<size_t>(bound) + 1, 0) {}

    // Returns 1 the first time an id is seen and 0 afterwards. Ids that are negative or beyond the
    // table also give 0, so callers skip them without a check of their own.
    int Visit(int32_t id) {
        if (id < 0 || id >= static_cast<int32_t>(seen.size()) || seen[id])
            return 0;
        seen[id] = 1;
        return 1;
    }
};

// Unknown technologies reachable below `tech` (not counting it), each once.
uint32_t CountLacking(TechnologyGap& gap, const classTechType* tech) {
    classGalaxy* galaxy = QueryGalaxy();
    uint32_t count = 0;
    for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot) {
        const int32_t id = tech->QueryPrerequisite(slot);
        const classTechType* prerequisite = galaxy->QueryTech(id);
        // A known technology ends the path, and nothing below it is counted. The visit comes last
        // because it leaves a mark, and it happens before the recursion, which is what stops a
        // cycle.
        if (!prerequisite || gap.player.HasTech(id) || !gap.Visit(id))
            continue;
        count += 1 + CountLacking(gap, prerequisite);
    }
    return count;
}

// The research already done toward an unknown technology: the known prerequisites met on the
// way down through the unknown ones, each once.
uint32_t SumKnownCost(TechnologyGap& gap, const classTechType* tech) {
    classGalaxy* galaxy = QueryGalaxy();
    uint32_t sum = 0;
    for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot) {
        const int32_t id = tech->QueryPrerequisite(slot);
        const classTechType* prerequisite = galaxy->QueryTech(id);
        // Here the visit precedes the test for knowledge, so a known technology reached by two
        // paths adds its cost once.
        if (!prerequisite || !gap.Visit(id))
            continue;
        // The walk stops at the first known technology on each path; what lies below that one is
        // not added.
        if (gap.player.HasTech(id))
            sum += gap.player.QueryTechCost(id) / 98u;
        else
            sum += SumKnownCost(gap, prerequisite);
    }
    return sum;
}

// Leaves the buffer untouched when it is null or has no room.
void Fill(char* buffer, uint32_t size, const char* format, std::initializer_list<FormatArg> args) {
    if (buffer && size > 0)
        FormatText(buffer, size, format, args);
}

} // namespace

// Tests the outcomes in a fixed order and returns the first that holds, storing it in gameOutcome_
// as well. The order decides ties: defeat comes before every victory, and alliance before culture.
// Calls are not repeatable at will, because the cultural part advances a month counter, posts
// messages and draws random numbers, so each call stands for one month.
int32_t classGalaxy::CheckVictory() {
    // Reset on each call; only the alliance and cultural outcomes set it, so it stays -1 for
    // defeat, technology and conquest.
    winner_ = -1;
    classCivilization* player = FindCivilization(0);
    if (!player)
        return gameOutcome_ = kOutcomeNone;
    if (player->CheckEliminated())
        return gameOutcome_ = kOutcomeDefeat;

    if (QueryVictorySwitch(kSwitchTechnology) && FindTechByName("Final Frontier") &&
        player->HasTechNamed("Final Frontier"))
        return gameOutcome_ = kOutcomeTechnology;

    int majorLeft = 0;
    for (int32_t index = 1; index < kMaxCivilizations; ++index) {
        classCivilization* other = FindCivilization(index);
        // The loop does not stop at the first survivor, so CheckEliminated runs for each existing
        // civilization and can mark the dead ones.
        if (other && !other->CheckEliminated() && other->QueryClass() == kCivMajorEmpire)
            majorLeft = 1;
    }
    if (!majorLeft)
        return gameOutcome_ = kOutcomeConquest;

    if (QueryVictorySwitch(kSwitchAlliance)) {
        int living = 0;
        int allAllied = 1;
        for (int32_t index = 1; index <= kLastMajorSlot; ++index) {
            const classCivilization* other = FindCivilization(index);
            if (!IsLivingCivilization(other))
                continue;
            ++living;
            if (player->QueryRelation(index) != kRelationAlliance)
                allAllied = 0;
        }
        // Without the count, having nobody alive in slots 1 to 5 would pass as everyone being
        // allied. That can happen when the last major empire sits in a higher slot and so prevents
        // conquest.
        if (living > 0 && allAllied) {
            winner_ = 0;
            return gameOutcome_ = kOutcomeAlliance;
        }
    }

    if (QueryVictorySwitch(kSwitchCultural) && year_ > kLastCulturalYear) {
        // Integer division rounds down: 25 sectors give 225 / 10 = 22, and since the count must
        // exceed that, 23 are needed.
        const int32_t needed = QueryNumSectors() * 9 / 10;
        for (int32_t i = 0; i <= kLastMajorSlot; ++i) {
            classCivilization* leader = FindCivilization(i);
            if (!leader || leader->CountOwnedSectors() <= needed)
                continue;
            // Cleared before the search for wars, so the flag reflects this month's state.
            // FormatCulturalProgress reads it to choose between its two texts.
            leader->SetVictoryFlag(0);
            int alone = 1;
            for (int32_t j = 0; j <= kLastMajorSlot; ++j) {
                if (j != i && leader->QueryRelation(j) == kRelationWar && IsLivingCivilization(FindCivilization(j))) {
                    alone = 0;
                    leader->SetVictoryFlag(1);
                }
            }
            // A war against a living empire holds the countdown: the months already counted are
            // kept but not added to.
            if (!alone)
                continue;
            if (i == 0) {
                // The first month above the threshold only posts the notice and sets the flag;
                // counting starts with the next qualifying call. Twelve counted months bring the
                // counter to 12, and the thirteenth wins.
                if (QueryFirstTimeFlag(kCloseToCulturalWinFlag)) {
                    if (++culturalVictoryMonths_ > kCulturalMonths) {
                        winner_ = 0;
                        return gameOutcome_ = kOutcomeCulturalVictory;
                    }
                } else {
                    EventMessage message;
                    message.text = QueryGameText("EventScreen", "FirstCloseToCWin");
                    message.picture = "Gfx\\Message_RobotNeutral.pcx";
                    PostEventMessage(std::move(message));
                    SetFirstTimeFlag(kCloseToCulturalWinFlag, 1);
                }
                continue;
            }
            // An empire the player has never met cannot take the galaxy from him.
            if (leader->QueryRelation(0) == kRelationNone)
                return gameOutcome_ = kOutcomeNone;
            // A computer empire wins in two stages, each with one chance in ten per month. The
            // warning and the defeat cannot fall in the same call, so the player is always warned
            // at least a month ahead.
            if (culturalDefeatWarned_) {
                if (Random() % 10 == 5) {
                    winner_ = i;
                    return gameOutcome_ = kOutcomeCulturalDefeat;
                }
            } else if (Random() % 10 == 5) {
                WarnCulturalDefeat(i);
                culturalDefeatWarned_ = 1;
            }
        }
    }
    return gameOutcome_ = kOutcomeNone;
}

void classGalaxy::WarnCulturalDefeat(int32_t civilization) {
    const classCivilization* leader = FindCivilization(civilization);
    const char* name = leader ? leader->QueryName() : "";
    const std::string text = FormatText(QueryGameText("SocialNews", "CulturalDefeat_Warning"), {name, name});
    QueryMapLinks().ShowEventPicture("mini_meanwhile", text.c_str());
}

// Only stars with an owner from 0 to 6 enter the total, so unowned stars do not lower the share.
// With 3 of 8 owned stars the result is 300 / 8 = 37 percent.
void classGalaxy::FormatStarShare(char* buffer, uint32_t size) const {
    uint32_t owned = 0;
    uint32_t human = 0;
    for (const classStar* star : stars_) {
        if (!star)
            continue;
        const int32_t owner = QueryMapLinks().QueryStarOwner(star);
        if (owner < 0 || owner > 6)
            continue;
        ++owned;
        if (owner == 0)
            ++human;
    }
    const uint32_t share = owned ? human * 100u / owned : 0u;
    Fill(buffer, size, "%lu%%", {share});
}

void classGalaxy::FormatCulturalProgress(char* buffer, uint32_t size) const {
    const classCivilization* player = FindCivilization(0);
    if (!QueryVictorySwitch(kSwitchCultural) || !player) {
        Fill(buffer, size, QueryGameText("OptionsMenu", "OFF"), {});
        return;
    }
    // One above the limit in CheckVictory, so both agree on when the goal is reached. With 25
    // sectors the target is 23, and 22 owned sectors show 2200 / 23 = 95 percent.
    const int32_t target = QueryNumSectors() * 9 / 10 + 1;
    const int32_t owned = player->CountOwnedSectors();
    if (owned < target) {
        Fill(buffer, size, "%d%%", {owned * 100 / target});
        return;
    }
    const char* key = player->QueryVictoryFlag() ? "War" : "Imminent";
    // The months left before the counter reaches 12; at 0 the next month counted wins.
    Fill(buffer, size, QueryGameText("OptionsMenu", key), {kCulturalMonths - culturalVictoryMonths_});
}

void classGalaxy::FormatAllianceProgress(char* buffer, uint32_t size) const {
    const classCivilization* player = FindCivilization(0);
    if (!QueryVictorySwitch(kSwitchAlliance) || !player) {
        Fill(buffer, size, QueryGameText("OptionsMenu", "OFF"), {});
        return;
    }
    uint32_t counted = 0;
    uint32_t allies = 0;
    for (int32_t index = 1; index <= kLastMajorSlot; ++index) {
        const classCivilization* other = FindCivilization(index);
        // Empires at war with the player are left out of both counts. One ally and one neutral
        // empire give 100 / 2 = 50 percent.
        if (!IsLivingCivilization(other) || other->QueryClass() != kCivMajorEmpire ||
            player->QueryRelation(index) == kRelationWar)
            continue;
        ++counted;
        if (player->QueryRelation(index) == kRelationAlliance)
            ++allies;
    }
    // The divisor falls back to 1 when no empire is counted, which gives 0 percent.
    Fill(buffer, size, "%lu%%", {allies * 100u / (counted ? counted : 1u)});
}

void classGalaxy::FormatTechnologyProgress(char* buffer, uint32_t size) const {
    const classCivilization* player = FindCivilization(0);
    if (!QueryVictorySwitch(kSwitchTechnology) || !player) {
        Fill(buffer, size, QueryGameText("OptionsMenu", "OFF"), {});
        return;
    }
    const classTechType* target = FindTechByName("FinalFrontier");
    // These starting values give 100 percent when the target is already known or does not exist.
    uint32_t known = 1;
    uint32_t missing = 1;
    if (target && !player->HasTech(target->QueryID())) {
        TechnologyGap below(*player, QueryHighestTechID());
        // Marking the target first keeps a prerequisite loop from counting it as a step below
        // itself.
        below.Visit(target->QueryID());
        // The target and its direct prerequisites weigh in by cost, while each unknown technology
        // deeper down adds 1. Costs of 900, 300 and 400 with one shared technology below give 9 +
        // 3 + 4 + 1 = 17.
        missing = player->QueryTechCost(target->QueryID()) / 100u;
        // The direct prerequisites are marked first, so none of them is also counted as a step
        // below another.
        std::vector<const classTechType*> direct;
        for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot) {
            const int32_t id = target->QueryPrerequisite(slot);
            const classTechType* prerequisite = QueryTech(id);
            if (!prerequisite || player->HasTech(id) || !below.Visit(id))
                continue;
            missing += player->QueryTechCost(id) / 100u;
            direct.push_back(prerequisite);
        }
        for (const classTechType* prerequisite : direct)
            missing += CountLacking(below, prerequisite);
        // A second set of marks is needed, because the first walk has already marked the unknown
        // technologies that this one must pass through.
        TechnologyGap done(*player, QueryHighestTechID());
        done.Visit(target->QueryID());
        // The 1 matches the starting value, so progress is not zero even with nothing researched.
        // A known cost of 980 gives 1 + 10 = 11, which over 17 missing shows 64 percent.
        known = 1 + SumKnownCost(done, target);
        // A cheap target with nothing missing below it still counts as one step to go.
        if (missing == 0)
            missing = 1;
    }
    Fill(buffer, size, "%lu%%", {known * 100u / missing});
}
