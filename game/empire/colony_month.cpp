// A colony's month: production, unrest, approval, growth, the three outputs, the tax income and
// the upkeep. The formulas work in single-precision floats and truncate toward zero whenever they
// store an integer; this file is built without floating contraction, so every machine gives the
// same figures. A colony without an owning civilization computes nothing (0).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_words.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/rules/ability_code.h"
#include "game/rules/improvement_type.h"

namespace {

// The distribution shares.
enum Share : int32_t { kShareSocial = 0, kShareMilitary = 1, kShareResearch = 2 };

// United Planets laws read here.
enum ColonyLaw : int32_t {
    kLawMonsterPark = 13,
    kLawAlliedStarbases = 17,
    kLawProductionCentre = 20,
    kLawApproval = 26,
};

// These numbers are the column indexes SumImprovementStat takes, so they must keep matching its
// bonus table, gaps included.
enum Column : int32_t { kManufacturing = 0, kMorale = 1, kEconomic = 2, kResearch = 6 };

// Caps the counter that CalcApproval raises, and with it the loss: at 30 months a colony of 100000
// loses 1 + 12.9 * 38.1 / 100, cut to 5 a month.
constexpr uint32_t kMaxUnrestMonths = 30;
constexpr uint32_t kMinPopulation = 5;
constexpr uint32_t kMaxPopulation = 100000;

// Without a galaxy the word reads 0, which every event test in this file takes as no event.
int32_t EventWord(int32_t word) {
    const classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryGameSetting(word) : 0;
}

int32_t LawParameter(int32_t kind) {
    classGalaxy* galaxy = QueryGalaxy();
    const UPResolution* law = galaxy ? galaxy->QueryLaw(kind) : nullptr;
    return law ? law->parameter : 0;
}

} // namespace

classCivilization* classColony::QueryOwnerCivilization() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(owner_) : nullptr;
}

// The law must be in force before its parameter counts: LawParameter also gives 0 when there is no
// law, and 0 is a valid colony index.
int classColony::LawNamesColony(int32_t kind) const {
    return LawInForce(kind) && LawParameter(kind) == index_ ? 1 : 0;
}

// The order matters. Production uses the approval stored last month, because CalcApproval runs
// later; growth and tax use the new one. The outputs and CalcManufacturing read production_, so
// CalcProduction has to come first.
void classColony::UpdateMonth() {
    classCivilization* owner = QueryOwnerCivilization();
    classGalaxy* galaxy = QueryGalaxy();
    if (!owner || !galaxy)
        return;
    CalcProduction();
    ApplyUnrest();

    approvalThisMonth_ = CalcApproval();
    CivRecordsBlock& records = owner->QueryRecords();
    // Slot 0 is a colony like any other (often the home world), so a record names no colony only
    // when its slot holds none of this owner's; only then, or when outdone, is it taken over.
    const classColony* happiest = galaxy->QueryColony(records.happiestColony);
    if (!happiest || happiest->QueryOwner() != owner_ || happiest->QueryApproval() <= approvalThisMonth_)
        records.happiestColony = index_;

    // The sum is done in 64 bits because population_ is unsigned and the change may be negative. A
    // colony of 3 with a change of -12 is cut to 0 here and then raised to the minimum of 5, so
    // the monthly update never empties a colony.
    int64_t change = CalcGrowth();
    if (change < 0 && -change > int64_t(population_))
        change = -int64_t(population_);
    int64_t grown = int64_t(population_) + change;
    if (grown < kMinPopulation)
        grown = kMinPopulation;
    if (grown > kMaxPopulation)
        grown = kMaxPopulation;
    population_ = static_cast<uint32_t>(grown);

    const classColony* populous = galaxy->QueryColony(records.mostPopulousColony);
    // An index above 1000 counts as no record. A tie passes the record to the colony updated
    // later, and the current holder simply renews its own entry.
    if (records.mostPopulousColony > 1000 || !populous || populous->QueryOwner() != owner_ ||
        populous->QueryPopulation() <= population_)
        records.mostPopulousColony = index_;

    // Manufacturing comes on top of the outputs and is split by the same shares, each cut to a
    // whole number: 14 points at a military share of 40 add 14 * 40 / 100 = 5 to the military
    // project.
    const int32_t manufacturing = CalcManufacturing();
    militaryOutput_ = CalcMilitaryOutput();
    AddMilitaryProduction(militaryOutput_ + manufacturing * owner->QueryDistribution(kShareMilitary) / 100);

    // CalcResearchBonus works from the stored researchOutput_, so the output has to be set first.
    // The civilization receives output and bonus together, while the colony's own total counts the
    // output alone.
    researchOutput_ = CalcResearchOutput();
    const int32_t bonus = CalcResearchBonus();
    owner->AddResearch(researchOutput_ + bonus);
    owner->AddBonusResearch(bonus);
    researchTotal_ += researchOutput_;
    const classColony* best = galaxy->QueryColony(records.bestResearchColony);
    if (records.bestResearchColony == 0 || !best || researchTotal_ > best->QueryResearchTotal())
        records.bestResearchColony = index_;

    socialOutput_ = CalcSocialOutput();
    AddSocialProduction(socialOutput_ + CalcManufacturing() * owner->QueryDistribution(kShareSocial) / 100);

    // Tax comes after the social points, so an improvement completed just above already counts in
    // this month's tax, though not in its production or research.
    CalcTaxIncome();
}

// Builds a base from population, government level and planet quality, scales it by bonuses,
// approval and spending rate, then flattens high values. Example for civilization 0: population
// 1000, level 1, quality 15 give sqrt(7.95 * 15) = 10.9; approval 50 makes it 135 percent, 14.8;
// at spending rate 100 without other bonuses the extra point gives 15.8, stored as 15.
int32_t classColony::CalcProduction() {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner) {
        production_ = 0;
        return 0;
    }
    const float q = static_cast<float>(QueryPlanetQuality());
    float f = sqrtf(powf(static_cast<float>(population_) + 1.0f, 0.3f) *
                    static_cast<float>(owner->QueryGovernmentLevel()) * q);
    f += static_cast<float>(owner->QueryEconomyBonus(6)) * f / 10.0f;
    // Only 70 percent of the manufacturing column works here; CalcManufacturing applies a further
    // 40 percent of it to the finished production. A column of 50 adds 35 percent to f now.
    f += static_cast<float>(SumImprovementStat(kManufacturing)) * (0.7f * f) / 100.0f;
    f = (6.0f * powf(static_cast<float>(approval_) + 1.0f, 0.45f) + 100.0f) * f / 100.0f;
    f = static_cast<float>(owner->QuerySpendingRate()) * f / 100.0f;
    // Half of the starbase help goes into production; CalcManufacturing takes its own half later.
    f += 0.5f * static_cast<float>(CalcStarbaseAssist(static_cast<int32_t>(f)));
    if (planet_)
        f += static_cast<float>(PlanetModifier(kPlanetModifierProduction)) * f / 100.0f;
    if (LawNamesColony(kLawProductionCentre))
        f += 50.0f * f / 100.0f;
    f += 1.0f;
    // Tested after the extra point is added, so a treasury below -500 stops production entirely
    // instead of leaving 1.
    if (owner->QueryTreasury() < -500)
        f = 0.0f;
    // Two soft limits in sequence, the second working on the result of the first. On a planet of
    // quality 10, 180 becomes 100^0.7 + 80 = 105.1, and then 5.1^0.4 + 100 = 101.9.
    if (f > 80.0f)
        f = powf(f - 80.0f, 0.7f) + 80.0f;
    if (f > 10.0f * q)
        f = powf(f - 10.0f * q, 0.4f) + 10.0f * q;
    // Computer players are scaled by intelligence: at 14 they get just under 100 percent, at 15
    // just over it, at 100 about 240 percent.
    if (owner->QueryIndex() != 0)
        f = (powf(static_cast<float>(owner->QueryIntelligence()) + 1.0f, 1.1f) + 80.0f) / 100.0f * f;
    production_ = static_cast<int32_t>(f);
    return production_;
}

// Adds up the percentage each counting starbase in the star's sector gives on the amount.
// Starbases count when they are the owner's own or, under the allied starbases law, an ally's.
int32_t classColony::CalcStarbaseAssist(int32_t amount) const {
    const classCivilization* owner = QueryOwnerCivilization();
    const classStar* star = QueryStar();
    if (!owner || !star)
        return 0;
    std::vector<StarbaseAssist> starbases;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    links.CollectSectorStarbases(links.QueryStarSectorX(star), links.QueryStarSectorY(star), starbases);
    const int alliesToo = LawInForce(kLawAlliedStarbases) ? 1 : 0;
    int32_t sum = 0;
    int somePositive = 0;
    for (const StarbaseAssist& starbase : starbases) {
        // The test for owner >= 0 keeps an unowned starbase from reaching QueryRelation with a
        // negative index.
        const int counts = starbase.owner == owner_ || (alliesToo && starbase.owner >= 0 &&
                                                        owner->QueryRelation(starbase.owner) == kRelationAlliance);
        if (!counts)
            continue;
        // Each share is cut to a whole number before it is added, so an amount of 7 with three
        // starbases at 10 percent sums to 0, not 2; the check after the loop then returns 1.
        sum += amount * starbase.productionAssist / 100;
        if (starbase.productionAssist > 0)
            somePositive = 1;
    }
    // A small amount still earns a point from a helping starbase.
    if (somePositive && sum == 0 && amount != 0)
        return 1;
    return sum;
}

// The leading 1 makes even the first month of unrest cost something, and zero months cost nothing.
// Population 2000 after 10 months: 1 + 101^0.3 * 10^1.07 / 100 = 1.47, so 1.
int32_t classColony::CalcUnrestLoss() const {
    const float months = static_cast<float>(unrestMonths_);
    const float people = static_cast<float>(population_ / 20u) + 1.0f;
    return static_cast<int32_t>((unrestMonths_ > 0 ? 1.0f : 0.0f) + powf(people, 0.3f) * powf(months, 1.07f) / 100.0f);
}

void classColony::ApplyUnrest() {
    const int32_t loss = CalcUnrestLoss();
    if (loss != 0) {
        unrestTotal_ += static_cast<uint32_t>(loss);
        taxIncome_ -= loss;
    } else if (unrestTotal_ > 3) {
        // The total is at least 4 here and at most 2 is taken off, so the unsigned value cannot
        // wrap below zero.
        unrestTotal_ -= static_cast<uint32_t>(Random() % 3);
    } else {
        unrestTotal_ = 0;
    }
}

// Not a plain query: for a computer player's colony each call can also move unrestMonths_ by one
// step. It stores the clamped approval but returns the figure for this month, which the hostile
// leader event may lower.
int32_t classColony::CalcApproval() {
    classCivilization* owner = QueryOwnerCivilization();
    classGalaxy* galaxy = QueryGalaxy();
    if (!owner || !galaxy)
        return 0;
    // Foreign spies' destabilisation pulls the approval down.
    float pull = 0.0f;
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        classCivilization* other = galaxy->QueryCivilizationSlot(slot);
        if (!other || other->QueryEliminated())
            continue;
        pull += static_cast<float>(other->DestabilizeSpendingOn(owner_));
        pull += powf(static_cast<float>(other->QueryDestabilizePoints(owner_)), 0.94f) / 10.0f;
    }
    // Large civilizations dilute the pull. The divisor is a whole number: an owner with 5500
    // people divides by 6, one with fewer than 1000 by 1.
    pull = pull / static_cast<float>((owner->QueryPopulation() + 1000) / 1000);

    const float q = static_cast<float>(QueryPlanetQuality());
    // Example: quality 15 gives 20^1.5 = 89, and a morale column of 10 lifts it to 97. Population
    // 1000 takes 33.9 (63), tax rate 30 takes 12.6 (50), and the debt term takes 1.5 even with no
    // month in debt (48). The value is cut to an integer after every step, so reordering them
    // changes results.
    int32_t base = static_cast<int32_t>(powf(q + 5.0f, 1.5f));
    base = (SumImprovementStat(kMorale) + 100) * base / 100;
    base += PlanetModifier(kPlanetModifierApproval) * base / 100;

    int32_t m = static_cast<int32_t>(static_cast<float>(base) - powf(static_cast<float>(population_), 0.51f));
    m = static_cast<int32_t>(static_cast<float>(m) - powf(static_cast<float>(owner->QueryTaxRate()), 2.1f) / 100.0f);
    m = static_cast<int32_t>(static_cast<float>(m) -
                             1.5f * powf(static_cast<float>(owner->QueryMonthsInDebt()) + 1.0f, 0.6f));
    // Only a positive value is multiplied; the same bonuses would push a negative one further
    // down.
    if (m > 0) {
        m += m * owner->QueryAbility(kAbilityMorale) / 200;
        // With no unrest this term is 100 and doubles m, 48 becoming 96. Months of unrest raise it
        // further: 10 months give 112.6, so 48 becomes 102 before the pull and the clamp.
        const float unrest = powf(static_cast<float>(unrestMonths_), 1.1f) + 100.0f;
        m = static_cast<int32_t>(static_cast<float>(m) + static_cast<float>(m) * unrest / 100.0f);
        if (LawInForce(kLawApproval))
            m += m * LawParameter(kLawApproval) / 100;
    }
    // Beyond 20 only the square root of the whole excess counts: a pull of 45.7 becomes sqrt(25) +
    // 20 = 25.
    if (pull > 20.0f)
        pull = powf(static_cast<float>(static_cast<int32_t>(pull) - 20), 0.5f) + 20.0f;
    m = static_cast<int32_t>(static_cast<float>(m) - pull);
    // Approval stays within 1..100 (0 counts as below the range too).
    if (m < 1)
        m = 1;
    if (m > 100)
        m = 100;
    approval_ = m;

    int32_t result = m;
    // The event lowers only the returned figure, and approval_ stays as stored. The restlessness
    // test below uses the lowered one: 49 becomes 39 and falls under its limit of 40.
    if (EventWord(kEventHostileLeader) == -1)
        result = static_cast<int32_t>(0.8f * static_cast<float>(m));

    // Only the computer players' colonies grow restless.
    if (owner->QueryIndex() != 0) {
        // Unrest builds only while the owner also has more than 1000 in the treasury; otherwise it
        // fades by one month per call, whatever the approval.
        if (result < 40 && owner->QueryTreasury() > 1000) {
            if (unrestMonths_ < kMaxUnrestMonths)
                ++unrestMonths_;
        } else if (unrestMonths_ > 0) {
            --unrestMonths_;
        }
    }
    return result;
}

// Returns the change in population without applying it; UpdateMonth adds it and enforces the
// limits. Approval below 40 shrinks the colony, 40 to 54 leaves the base change at 0, and 55 or
// more makes it grow.
int32_t classColony::CalcGrowth() const {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return 0;
    const int32_t a = approval_;
    const float q = static_cast<float>(QueryPlanetQuality());
    const float pop = static_cast<float>(population_);

    float rate = 0.0f;
    // Example: approval 60, quality 15 and government level 1 give (4 * 21)^0.2 = 2.43 percent, so
    // 1000 people gain 24 before the random part.
    if (a >= 55)
        rate = powf(sqrtf(q + 1.0f) * static_cast<float>(a - 39) * static_cast<float>(owner->QueryGovernmentLevel()),
                    0.2f);
    if (rate != 0.0f)
        rate += static_cast<float>(owner->QueryAbility(kAbilityPopulationGrowth)) * rate / 100.0f;
    const int32_t grown = static_cast<int32_t>(pop * (rate + 100.0f) / 100.0f);

    const float root = sqrtf(pop + 1.0f);
    int32_t d;
    // Losses follow the square root of the population: 10000 people at approval 35 lose 10 here,
    // and the last step of the method takes another 10.
    if (a < 10)
        d = static_cast<int32_t>(-2.0f * root);
    else if (a < 20)
        d = static_cast<int32_t>(-0.5f * root);
    else if (a < 30)
        d = static_cast<int32_t>(-0.3f * root);
    else if (a < 40)
        d = static_cast<int32_t>(-0.1f * root);
    else
        d = grown - static_cast<int32_t>(population_);

    // Only growth is doubled or stopped, so an overfull planet with low approval still loses
    // people. Quality 15 is full above 10 * 16^3 = 40960.
    if (d > 0) {
        if (EventWord(kEventPopulationBoom) == 1)
            d *= 2;
        // A full planet grows no more.
        if (10.0f * powf(q + 1.0f, 3.0f) < pop)
            return 0;
    }
    if (a > 40)
        d += Random() % 3;
    if (a > 80 && population_ > 5000)
        d += Random() % 20;
    if (a == 100)
        d *= 2;
    // The cap follows all the doublings, so no event or perfect approval brings more than 200 a
    // month. Losses have no such limit here.
    if (d > 200)
        d = 200;
    if (a < 40)
        d -= 10;
    return d;
}

// Each point of economy bonus 7 adds a tenth, for military output alone. Production 50 at share 40
// gives 20, ability 10 makes it 22, and a bonus of 3 makes it 28.6, stored as 28.
int32_t classColony::CalcMilitaryOutput() {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return militaryOutput_ = 0;
    float m = static_cast<float>(production_) * static_cast<float>(owner->QueryDistribution(kShareMilitary)) / 100.0f;
    m += m * static_cast<float>(owner->QueryAbility(kAbilityMilitaryProduction)) / 100.0f;
    m = (static_cast<float>(owner->QueryEconomyBonus(7)) + 10.0f) * m / 10.0f;
    militaryOutput_ = static_cast<int32_t>(m);
    return militaryOutput_;
}

int32_t classColony::CalcSocialOutput() {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return socialOutput_ = 0;
    float s = static_cast<float>(production_) * static_cast<float>(owner->QueryDistribution(kShareSocial)) / 100.0f;
    s += s * static_cast<float>(owner->QueryAbility(kAbilitySocialProduction)) / 100.0f;
    socialOutput_ = static_cast<int32_t>(s);
    return socialOutput_;
}

// Takes 80 percent of the research column and 20 percent of the research ability;
// CalcResearchBonus applies the remaining parts. Production 100 at share 50 gives 50, ability 25
// makes it 52.5, and a column of 50 adds 21, stored as 73.
int32_t classColony::CalcResearchOutput() {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return researchOutput_ = 0;
    float r = static_cast<float>(production_) * static_cast<float>(owner->QueryDistribution(kShareResearch)) / 100.0f;
    r += static_cast<float>(PlanetModifier(kPlanetModifierResearch)) * r / 100.0f;
    r += static_cast<float>(owner->QueryAbility(kAbilityResearch)) * (0.2f * r) / 100.0f;
    r += static_cast<float>(SumImprovementStat(kResearch)) * r / 100.0f * 0.8f;
    researchOutput_ = static_cast<int32_t>(r);
    return researchOutput_;
}

// Needs a current researchOutput_. With output 73, column 50 and ability 25, x grows to 80.3 and
// then 96.4; the gain of 23 gets one more point for having a research column, so 24.
int32_t classColony::CalcResearchBonus() const {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return 0;
    const int32_t research = researchOutput_;
    const int32_t column = SumImprovementStat(kResearch);
    const float r = static_cast<float>(research);
    float x = r + static_cast<float>(column) * r / 100.0f * 0.2f;
    x += static_cast<float>(owner->QueryAbility(kAbilityResearch)) * (0.8f * x) / 100.0f;
    int32_t bonus = static_cast<int32_t>(x - r);
    if (column != 0 && research > 0)
        bonus += 1;
    // A breakthrough adds the whole output once more: 24 + 73 = 97 in the example above.
    if (EventWord(kEventResearchBreakthrough) == 1)
        bonus += research;
    return bonus;
}

// Extra points beside the three outputs, from improvements and starbases. Production 50 with a
// column of 50 gives b = 10; a starbase at 10 percent of 60 gives 6, halved to 3.5; with the extra
// point 14.5, returned as 14.
int32_t classColony::CalcManufacturing() const {
    if (!QueryOwnerCivilization())
        return 0;
    const float p = static_cast<float>(production_);
    const int32_t column = SumImprovementStat(kManufacturing);
    const float b = static_cast<float>(column) * (0.4f * p) / 100.0f;
    float a = static_cast<float>(CalcStarbaseAssist(static_cast<int32_t>(p + b)));
    // Adding 1 before halving lets the smallest help, a single point, still count as a full point.
    if (a != 0.0f)
        a = (a + 1.0f) * 0.5f;
    float m = b + a;
    if (planet_)
        m += static_cast<float>(PlanetModifier(kPlanetModifierProduction)) * m / 100.0f;
    if (m < 0.0f)
        m = 0.0f;
    if (production_ > 0 && column != 0)
        m += 1.0f;
    // Above three times the quality the excess is flattened: on quality 15 the limit is 45, and 61
    // becomes 16^0.75 + 45 = 53.
    const float limit = 3.0f * static_cast<float>(QueryPlanetQuality());
    if (m > limit)
        m = powf(m - limit, 0.75f) + limit;
    return static_cast<int32_t>(m);
}

// The caller adds this to the tax, so the named colony ends up with three times its tax before the
// soft limits.
float classColony::CalcMonsterParkBonus(float tax) const {
    return LawNamesColony(kLawMonsterPark) ? 2.0f * tax : 0.0f;
}

int32_t classColony::CalcTaxIncome() {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return taxIncome_ = 0;
    const uint32_t quality = QueryPlanetQuality();
    const float q = static_cast<float>(quality);

    float t = powf(static_cast<float>(population_), 0.325f) * static_cast<float>(owner->QueryTaxRate()) / 100.0f;
    t = static_cast<float>(SumImprovementStat(kEconomic) + 100) * t;
    t += static_cast<float>(PlanetModifier(kPlanetModifierTax)) * t / 100.0f;

    // The floor of 1 keeps an ability of -100 or worse from turning the factor below negative.
    int32_t a0 = owner->QueryAbility(kAbilityEconomics) + 100;
    if (a0 < 1)
        a0 = 1;
    // The ability part is added to t, so ability 0 already doubles it; the last division undoes
    // the factor of 100 left by the economic column. Population 1000 at tax rate 30 gives 2.83,
    // then 283, then 5.66.
    t = (static_cast<float>(a0) * t / 100.0f + t) / 100.0f;

    static const float kGovernmentFactor[4] = {1.0f, 1.25f, 1.5f, 1.75f};
    const int32_t government = owner->QueryGovernment();
    // A government outside the table leaves the tax unscaled and protects the array access.
    if (government >= 0 && government < 4)
        t *= kGovernmentFactor[government];

    // These steps add up: quality 18 earns 4, quality 22 earns 7. The additions come before the
    // economy bonus and the events, which therefore scale them too.
    if (quality > 15)
        t += 2.0f;
    if (quality > 17)
        t += 2.0f;
    if (quality > 19)
        t += 2.0f;
    if (quality > 21)
        t += 1.0f;

    if (approval_ < 25) {
        const int32_t root = static_cast<int32_t>(sqrtf(static_cast<float>(100 - approval_)));
        const int32_t k = static_cast<int32_t>(static_cast<float>(root) / 1.7f);
        t = static_cast<float>(k) * t / 17.0f;
    }
    t = (static_cast<float>(owner->QueryEconomyBonus(2)) * 10.0f + 100.0f) * t / 100.0f;

    // Poor worlds pay little or nothing.
    if (quality < 13)
        t = 0.0f;
    else if (quality < 15)
        t /= 4.0f;

    t += CalcMonsterParkBonus(t);
    if (EventWord(kEventBoom) != 0)
        t *= 2.0f;
    if (EventWord(kEventRecession) != 0)
        t /= 2.0f;

    // Two soft limits, the second applied to the result of the first. On quality 20, 140 becomes
    // 100^0.9 + 40 = 103.1 and then sqrt(23.1) + 80 = 84.8.
    if (t > 2.0f * q)
        t = powf(t - 2.0f * q, 0.9f) + 2.0f * q;
    if (t > 4.0f * q)
        t = powf(t - 4.0f * q, 0.5f) + 4.0f * q;
    // Computer players reach the full amount between intelligence 38 and 39; at 50 they get about
    // 129 percent.
    if (owner->QueryIndex() != 0)
        t = (powf(static_cast<float>(owner->QueryIntelligence()), 1.2f) + 20.0f) * t / 100.0f;
    if (owner->QueryTreasury() > 25000)
        t = powf(t, 0.98f);
    taxIncome_ = static_cast<int32_t>(t);
    return taxIncome_;
}

// Unlike the other formulas this one works without an owner, who then counts as government 0. The
// loop stops at the colony's slot count even if the galaxy knows more types.
int32_t classColony::CalcUpkeep() const {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* owner = QueryOwnerCivilization();
    if (!galaxy)
        return 0;
    const int32_t types = std::min(kColonyImprovementSlots, galaxy->QueryImprovementTypeCount());
    int32_t upkeep = 0;
    for (int32_t type = 0; type < types; ++type) {
        if (HasImprovement(type))
            upkeep += galaxy->QueryImprovement(type)->QueryMaintenance();
    }
    const uint32_t quality = QueryPlanetQuality();
    if (quality < 14)
        upkeep += 5;
    // Comes on top of the 5 above: quality 8 under government 2 costs 5 + 30 = 35 besides
    // maintenance.
    if (quality < 9)
        upkeep += ((owner ? owner->QueryGovernment() : 0) + 1) * 10;
    return upkeep;
}

// Calling this also recomputes and stores the three outputs from the current production_, not only
// the upkeep.
int32_t classColony::CalcColonySpending() {
    upkeep_ = CalcUpkeep() + CalcUnrestLoss() + CalcMilitaryOutput() + CalcSocialOutput() + CalcResearchOutput();
    return upkeep_;
}

int32_t classColony::QueryProductionDisplayBonus() const {
    // An amount of 100 makes CalcStarbaseAssist return the sum of the starbases' percentages, so
    // it can be added to the other two.
    return PlanetModifier(kPlanetModifierProduction) + SumImprovementStat(kManufacturing) + CalcStarbaseAssist(100);
}

int32_t classColony::QueryTurnsToBuild(int32_t kind, int32_t remaining) const {
    const classCivilization* owner = QueryOwnerCivilization();
    if (kind != 1 && kind != 2)
        return 10000;
    const int32_t share = owner ? owner->QueryDistribution(kind == 1 ? kShareMilitary : kShareSocial) : 0;
    // Uses the output stored last, so a change of shares shows up fully only after the matching
    // output has been recalculated. The division below rounds down: 25 points at 10 a month give
    // 2.
    const int32_t output = (kind == 1 ? militaryOutput_ : socialOutput_) + CalcManufacturing() * share / 100;
    if (output <= 0)
        return -1;
    return remaining / output;
}

int32_t classColony::QueryMilitaryTurnsLeft() const {
    if (!HasMilitaryProject())
        return -1;
    if (militaryProgress_ >= militaryCost_)
        return 0;
    return QueryTurnsToBuild(1, militaryCost_ - militaryProgress_);
}

int32_t classColony::QuerySocialTurnsLeft() const {
    classGalaxy* galaxy = QueryGalaxy();
    const classImprovementType* type = galaxy ? galaxy->QueryImprovement(socialProject_) : nullptr;
    // The range test must precede the access to improvementProgress_, since socialProject_ is -1
    // when nothing is being built.
    if (socialProject_ < 0 || socialProject_ >= kColonyImprovementSlots || !type)
        return -1;
    const int32_t progress = improvementProgress_[socialProject_];
    // A progress of -1 is reported as 0 months left, just like a paid improvement.
    if (progress == -1 || progress >= type->QueryCost())
        return 0;
    return QueryTurnsToBuild(2, type->QueryCost() - progress);
}
