// The generic computer player's economy: the spending rate follows the treasury and the balance
// of income and expenses; the distribution of production follows the enemies' strength and the
// idle colonies; the tax rate follows the colonies' approval; once a year, in the month of its
// own number, grudges fade or grow and spies are sent to unsettle the other major empires.
#include <algorithm>

#include "engine/core/text_formatter.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"

namespace {

constexpr int32_t kCensusSlots = 1000;
constexpr int32_t kMajorEmpires = 6;
constexpr int32_t kMaxRate = 100;
constexpr const char* kIntelPicture = "gfx/intel.pcx";

// The fields stand in a different order from the slots of SetDistribution, which takes social as
// 0, military as 1 and research as 2.
struct Distribution {
    int32_t military, social, research;
};

} // namespace

void AIP1::ManageEconomy() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t self = QueryIndex();
    int32_t colonies = 0, idle = 0;
    for (int32_t slot = 0; slot < kCensusSlots; ++slot) {
        const classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != self)
            continue;
        ++colonies;
        idle += colony->QuerySocialProject() < 0 ? 1 : 0;
    }
    // The added 1 avoids a division by zero without colonies and lowers the result a little: 3
    // idle of 5 give 300 / 6 = 50.
    const int32_t idleShare = idle * 100 / (colonies + 1);

    const int64_t income = int64_t(CalcColonyIncome()) + CalcTradeIncome();
    const int64_t expenses = CalcExpenses();
    const int64_t treasury = QueryTreasury();
    const int64_t intelligence = QueryIntelligence();
    int32_t r = std::clamp(QuerySpendingRate(), 0, kMaxRate);
    // The rules below add up instead of excluding one another. From a rate of 50, a surplus with a
    // treasury of 5000 gives 53; a deficit with a treasury below 10 loses 1, 1 and 5 and gives 43,
    // so the brake is stronger than the push.
    if (expenses < income && treasury > 200 && r < 100)
        ++r;
    else if (income < expenses && r != 0 && treasury < 3000)
        --r;
    if (treasury < 500 && r != 0)
        --r;
    if (treasury > 10000 && r < 98)
        r += 2;
    if (treasury > 1000 && r < 98)
        ++r;
    if (expenses < income && treasury > 1000 && r < 98)
        ++r;
    if (treasury > 8000 && intelligence > 45)
        r = 100;
    if (income < expenses && r > 5 && treasury < 10)
        r -= 5;

    const int32_t elapsed = galaxy->QueryElapsedMonths();
    const int64_t strength = QueryMilitaryStrength();
    const int64_t enemy = QueryEnemyStrength();
    const uint32_t militaryShare = QueryMilitaryShare();
    const uint32_t techShare = QueryTechShare();
    // This split stands when no case below applies, for example when enemies exist but are not
    // stronger. Each split adds up to 100, and a new one has to do the same.
    Distribution share{33, 33, 34};
    if (elapsed < 50) {
        share = {35, 25, 40};
        // This can carry the rate to 101, which the clamp further down brings back.
        ++r;
    } else if (strength < enemy) {
        if (militaryShare <= 100)
            share = techShare <= 100 ? Distribution{40, 20, 40} : Distribution{45, 25, 30};
        else
            share = {40, 25, 35};
    } else if (enemy == 0 && militaryShare > 100) {
        if ((techShare < 120 && idleShare < 25) || colonies < 5)
            share = {10, 40, 50};
        else if (idleShare <= 25)
            share = militaryShare < 200 ? Distribution{30, 30, 40} : Distribution{35, 30, 35};
        else
            share = {30, 10, 60};
    } else if (enemy == 0 && militaryShare < 70) {
        share = {40, 25, 35};
    }
    // The rate is a percentage; the threat moves production from social to military projects,
    // never more than the social share holds.
    SetSpendingRate(std::clamp(r, 0, kMaxRate));
    // A threat of 45 against a social share of 20 moves just 20, so the social share stops at 0
    // and the sum stays at 100.
    const int32_t threat = std::min(std::max(QueryThreatLevel(), 0), share.social);
    share.military += threat;
    share.social -= threat;
    SetDistribution(0, share.social);
    SetDistribution(1, share.military);
    SetDistribution(2, share.research);

    const int32_t approval = QueryAverageApproval();
    int32_t tax = QueryTaxRate();
    // One branch at most acts, so the tax moves by a single point per call. High approval lifts it
    // as far as 40, low approval lowers it as far as 33.
    if (approval >= 71 && tax < 40 && treasury < 5000)
        ++tax;
    else if (approval < 50 && tax > 33)
        --tax;
    else if (treasury > 20000 && tax >= 11)
        --tax;
    else if (tax < 33)
        ++tax;
    SetTaxRate(tax);

    if (galaxy->QueryMonth() != self)
        return;
    const int64_t net = income - expenses;
    for (int32_t j = 0; j < kMajorEmpires; ++j) {
        classCivilization* other = galaxy->FindCivilization(j);
        if (!IsLivingCivilization(other))
            continue;
        const int32_t relation = QueryRelation(j);
        float grudge = QueryGrudge(j);
        // A negative war month below -10 marks the wars that feed a grudge, and growth stops once
        // 1.8 is reached.
        if (relation == kRelationWar && QueryWarMonth(j) < -10 && grudge < 1.8f)
            grudge += 0.0025f;
        if (relation > 6 && grudge > 0.5f)
            grudge -= 0.003f;
        // This adds to the fading above: at relation 7 a grudge of 1.5 loses 0.005 in one pass.
        if (relation > 2 && grudge > 1.25f)
            grudge -= 0.002f;
        SetGrudge(j, grudge);
        int32_t effort = QueryDestabilizeShare(j);
        if (net > 0 && QueryTreasury() > 1000) {
            const int32_t theirs = other->QueryRelation(self);
            if (theirs > 4 || theirs == 0) {
                // A good relation, or one of 0, ends the effort at once, while building it up goes
                // one point at a time.
                effort = 0;
            } else if (DrawAIBelow(10 * intelligence + 400) > 500) {
                // The draw must exceed 500 out of 10 * intelligence + 400. At intelligence 10 or
                // less that is impossible; at 50 it succeeds with 399 of 900 values.
                ++effort;
                if (j == 0 && DrawAIBelow(20) == 1)
                    PostEventMessage(kIntelPicture,
                                     FormatText(QueryGameText("Diplomacy", "AlienDestabilize"), {QueryName()}).c_str(),
                                     nullptr, -1, -1, 1, -1);
                else if (j > 0 && DrawAIBelow(50) == 1)
                    PostEventMessage(
                        kIntelPicture,
                        FormatText(QueryGameText("Diplomacy", "AlienDestabilize2"), {QueryName(), other->QueryName()})
                            .c_str(),
                        nullptr, -1, -1, 1, -1);
            }
        } else if (effort != 0 && net < 0 && QueryTreasury() < 1000) {
            --effort;
        }
        // The clamp comes before the narrowing to 16 bits, so the cast can't change the value.
        SetDestabilizeShare(j, int16_t(std::clamp(effort, 0, 100)));
    }
}
