// Measures by which empires are compared: shares of the galaxy, ranks, history series, tallies.
#include <algorithm>
#include <climits>
#include <cmath>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

namespace {

// Looks the civilization up afresh on each call and yields null both without a galaxy and when the
// lookup finds nothing, so callers test the result before using it.
classCivilization* Find(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(index) : nullptr;
}

// Alive, and not one of the powers outside politics.
bool IsCounted(const classCivilization* c) {
    return c && !c->QueryEliminated() && c->QueryClass() != kCivMonster;
}

// Gives self's percentage of the summed measure, multiplied by the number of counted major empires
// plus one, so the result is no plain percentage and can pass 100. With four majors, a measure of
// 300 and a sum of 399 give 5 * (30000 / 400) = 375. The division truncates before the
// multiplication, so results move in steps of majors + 1. Adding 1 to the sum keeps an all-zero
// field from dividing by zero.
template <class Measure> uint32_t Share(const classCivilization* self, Measure measure, bool positiveOnly) {
    uint32_t majors = 0;
    uint32_t sum = 0;
    for (int32_t i = 0; i < kCivSlots; ++i) {
        const classCivilization* c = Find(i);
        if (!IsCounted(c))
            continue;
        if (c->QueryClass() == kCivMajorEmpire)
            ++majors;
        const int32_t m = measure(c);
        // With positiveOnly set, a measure of zero or below adds nothing, so one empire's debt
        // does not shrink the total that the others are measured against.
        if (!positiveOnly || m > 0)
            sum += static_cast<uint32_t>(m);
    }
    // Self is measured without the IsCounted test, so an eliminated empire still gets a figure
    // although its own measure is not in the sum.
    const uint32_t own = static_cast<uint32_t>(measure(self));
    return (majors + 1) * (own * 100u / (sum + 1u));
}

} // namespace

// Adds up the colonies this empire owns over all colony slots and keeps the result in population_,
// which RecordStatistics later reads without recomputing. Without a galaxy the loop does not run
// and 0 is stored.
int32_t classCivilization::CalcPopulation() {
    classGalaxy* galaxy = QueryGalaxy();
    uint32_t sum = 0;
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy->QueryColony(slot);
        if (colony && colony->QueryOwner() == index_)
            sum += colony->QueryPopulation();
    }
    population_ = static_cast<int32_t>(sum);
    return population_;
}

// Sums the relation codes that the other living empires in the first six slots hold towards this
// one, not the codes it holds towards them. Codes 1, 6 and 2 give 9.
int32_t classCivilization::QueryPopularity() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const classCivilization* c = Find(i);
        if (c && c != this && !c->QueryEliminated())
            sum += c->QueryRelation(index_);
    }
    return sum;
}

int32_t classCivilization::CountOwnedSectors() const {
    classGalaxy* galaxy = QueryGalaxy();
    int32_t count = 0;
    // A side of 0 without a galaxy keeps both loops from running, so the pointer is not
    // dereferenced below.
    const int32_t side = galaxy ? galaxy->QuerySectorsPerSide() : 0;
    for (int32_t x = 0; x < side; ++x) {
        for (int32_t y = 0; y < side; ++y)
            count += galaxy->QuerySectorOwner(x, y) == index_ ? 1 : 0;
    }
    return count;
}

uint32_t classCivilization::QueryMilitaryShare() const {
    return Share(
        this, [](const classCivilization* c) { return c->militaryStrength_; }, false);
}

uint32_t classCivilization::QueryInfluenceShare() const {
    return Share(
        this, [](const classCivilization* c) { return c->influenceTotal_; }, false);
}

uint32_t classCivilization::QueryEconomicShare() const {
    return Share(
        this, [](const classCivilization* c) { return c->economicStrength_; }, false);
}

uint32_t classCivilization::QueryApprovalShare() const {
    return Share(
        this, [](const classCivilization* c) { return c->QueryAverageApproval(); }, false);
}

uint32_t classCivilization::QueryPopularityShare() const {
    return Share(
        this, [](const classCivilization* c) { return c->QueryPopularity(); }, false);
}

uint32_t classCivilization::QueryTreasuryShare() const {
    // A negative treasury has to leave here, because Share casts the own measure to unsigned and a
    // debt would come out as a huge number.
    if (treasury_ < 0)
        return 0;
    return Share(
        this, [](const classCivilization* c) { return c->treasury_; }, true);
}

// Signed counterpart of Share for an ability that may be negative. Negative abilities of others
// count as 0 in the sum, and a negative own ability makes the product negative, which is raised to
// 0 at the end.
int32_t classCivilization::QueryDiplomacyShare() const {
    int32_t majors = 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < kCivSlots; ++i) {
        const classCivilization* c = Find(i);
        if (!IsCounted(c))
            continue;
        majors += c->QueryClass() == kCivMajorEmpire ? 1 : 0;
        sum += c->QueryAbility(11) > 0 ? c->QueryAbility(11) : 0;
    }
    const int32_t share = (majors + 1) * (QueryAbility(11) * 100 / (sum + 1));
    return share < 0 ? 0 : share;
}

// The factor here is the number of all counted civilizations, not majors + 1 as in Share, so
// living minor powers raise it too.
uint32_t classCivilization::QueryTechShare() const {
    uint32_t counted = 0;
    uint32_t sum = 0;
    for (int32_t i = 0; i < kCivSlots; ++i) {
        const classCivilization* c = Find(i);
        if (!IsCounted(c))
            continue;
        ++counted;
        sum += static_cast<uint32_t>(c->QueryTechScore());
    }
    return counted * (static_cast<uint32_t>(QueryTechScore()) * 100u / (sum + 1u));
}

// A plain percentage without the scaling of the other shares: 30 out of 120 gives 25. The sum
// takes in every civilization found, eliminated ones included, and 64 bits keep the sum and the
// product by 100 from overflowing.
int32_t classCivilization::QueryResearchShare() const {
    int64_t sum = 0;
    for (int32_t i = 0; i < kCivSlots; ++i) {
        if (const classCivilization* c = Find(i))
            sum += c->researchOutput_;
    }
    return sum == 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(researchOutput_) * 100 / sum);
}

uint32_t classCivilization::QueryPowerShare() const {
    return QueryMilitaryShare() + QueryEconomicShare();
}

// Looks for living civilizations from slot 1 up whose relation towards this empire is 1, and
// weighs military share twice as heavily as economic share. Returns -1 when there is none.
int32_t classCivilization::FindStrongestEnemy() const {
    int32_t best = -1;
    uint32_t bestValue = 0;
    for (int32_t i = 1; i < kCivSlots; ++i) {
        const classCivilization* c = Find(i);
        if (!c || c->QueryEliminated() || c->QueryRelation(index_) != 1)
            continue;
        const uint32_t value = 2 * c->QueryMilitaryShare() + c->QueryEconomicShare();
        // The test for best < 0 lets an enemy of value 0 be chosen, and the strict comparison
        // keeps the lower slot on a tie.
        if (best < 0 || value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

// The offset of 100 makes equal abilities come out as 1.0 and reads the ability as a percentage:
// 20 against 0 gives 1.2. A null other gives 0.
float classCivilization::QueryDiplomacyRatio(const classCivilization* other) const {
    return other ? static_cast<float>(QueryAbility(11) + 100) / static_cast<float>(other->QueryAbility(11) + 100)
                 : 0.0f;
}

// With an offset of only 10 the same ability gap weighs far more than in QueryDiplomacyRatio: 10
// against 0 gives 2.0.
float classCivilization::QueryInfluenceRatio(const classCivilization* other) const {
    return other ? static_cast<float>(QueryAbility(9) + 10) / static_cast<float>(other->QueryAbility(9) + 10) : 0.0f;
}

// Military strength, population, research and influence are written as last stored, so whatever
// updates them has to run first if the month is to show current figures. Economic strength is
// recomputed here, even for a month that is then refused.
void classCivilization::RecordStatistics(int32_t month) {
    // Months past the end of the series are refused by SetHistory.
    SetHistory(kHistoryMilitary, month, militaryStrength_);
    SetHistory(kHistoryEconomic, month, CalcEconomicStrength());
    SetHistory(kHistoryPopulation, month, population_);
    SetHistory(kHistoryManufacturing, month, QueryManufacturing());
    SetHistory(kHistoryResearch, month, researchOutput_);
    SetHistory(kHistoryInfluence, month, influence_);
    SetHistory(kHistoryApprovalShare, month, static_cast<int32_t>(QueryApprovalShare()));
    SetHistory(kHistoryTreasuryShare, month, static_cast<int32_t>(QueryTreasuryShare()));
    SetHistory(kHistoryPopularityShare, month, static_cast<int32_t>(QueryPopularityShare()));
    SetHistory(kHistoryDiplomacyShare, month, QueryDiplomacyShare());
}

// Has to run for every empire before CalcRanks runs for any, since CalcRanks compares these stored
// values across empires.
void classCivilization::CalcRankValues() {
    rankValue_[0] = CalcMilitaryStrength();
    rankValue_[1] = CalcPopulation();
    rankValue_[2] = static_cast<int32_t>(QueryApprovalShare());
    rankValue_[3] = static_cast<int32_t>(QueryPopularityShare());
    rankValue_[4] = CalcEconomicStrength();
    rankValue_[5] = static_cast<int32_t>(QueryTreasuryShare());
    // Reads the stored total. Calling UpdateInfluence here would add another round of influence
    // each time the ranks are shown.
    rankValue_[6] = influenceTotal_;
    rankValue_[7] = QueryManufacturing();
    rankValue_[8] = QueryTechScore();
}

// A rank is the number of living empires less those with a smaller value, so ties share the worse
// rank. Values 50, 50, 10 and 90 give ranks 3, 3, 4 and 1.
void classCivilization::CalcRanks() {
    int32_t living = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const classCivilization* c = Find(i);
        living += c && !c->QueryEliminated() ? 1 : 0;
    }
    for (int32_t s = 0; s < 9; ++s) {
        int32_t smaller = 0;
        for (int32_t i = 0; i < 6; ++i) {
            const classCivilization* c = Find(i);
            if (c && !c->QueryEliminated() &&
                static_cast<uint32_t>(c->rankValue_[s]) < static_cast<uint32_t>(rankValue_[s]))
                ++smaller;
        }
        rank_[s] = living - smaller;
    }
}

// A percentage from 0 to 125: each living empire adds 20 to the divisor but up to 25 points to the
// sum. The empire itself takes part with its own relation. Codes 5, 1, 6 and 2 give 20 + 0 + 25 +
// 15 = 60 of 80, so 75.
int32_t classCivilization::ReputationFactor() const {
    int32_t divisor = 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const classCivilization* c = Find(i);
        if (!c || c->QueryEliminated())
            continue;
        divisor += 20;
        const int32_t code = c->QueryRelation(index_);
        sum += (code >= 2 ? 15 : 0) + (code >= 5 ? 5 : 0) + (code >= 6 ? 5 : 0);
    }
    return divisor == 0 ? 0 : sum * 100 / divisor;
}

// Adds to influenceTotal_ on every call, so it belongs once in each round and not in display code.
// A star of influence 30 with ability 9 at 50 counts 45, and a reputation of 75 turns that into
// 33.
int32_t classCivilization::UpdateInfluence() {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    int64_t sum = 0;
    for (int32_t slot = 0; galaxy && slot < kMaxStars; ++slot) {
        const classStar* star = galaxy->QueryStar(slot);
        if (!star || !links.IsStarActive(star) || links.QueryStarOwner(star) != index_)
            continue;
        const int64_t base = links.QueryStarInfluence(star);
        const int64_t b = base + base * QueryAbility(9) / 100;
        // Stars at or below zero are left out, so they do not eat into what the others bring.
        if (b > 0)
            sum += b;
    }
    sum = ReputationFactor() * sum / 100;
    // Negative stars were skipped and the reputation factor is not negative, so only the upper
    // bound needs a clamp.
    influence_ = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    influenceTotal_ += influence_;
    return influenceTotal_;
}

void classCivilization::UpdateTallies() {
    const int32_t approval = QueryAverageApproval();
    // An average of 0 means none has been taken yet, so the first approval seeds it. After that
    // each call halves the distance to the current approval: 60 followed by 80 gives 70.
    if (records_.averageApproval == 0)
        records_.averageApproval = static_cast<int16_t>(approval);
    records_.averageApproval = static_cast<int16_t>(
        static_cast<uint16_t>((static_cast<uint16_t>(records_.averageApproval) + static_cast<uint32_t>(approval)) / 2));
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    int32_t bestDefence = 0;
    // Reset on each call so that a star since lost does not linger. The strict comparison below
    // keeps the lowest slot on a tie and leaves -1 when no own star has any defence.
    records_.bestDefendedStar = -1;
    for (int32_t slot = 0; galaxy && slot < kMaxStars; ++slot) {
        const classStar* star = galaxy->QueryStar(slot);
        const int32_t defence = star && links.QueryStarOwner(star) == index_ ? links.QueryStarDefence(star) : 0;
        if (defence > bestDefence) {
            bestDefence = defence;
            records_.bestDefendedStar = slot;
        }
    }
    const int32_t elapsed = galaxy ? galaxy->QueryElapsedMonths() : 0;
    if (elapsed < 2)
        return;
    // The tallies draw on the history of the month before the current one, so RecordStatistics
    // must have filled that month for it to count.
    const int32_t m = elapsed - 1;
    // The square root damps large values, and the integer division comes first: 4000 / 1000 adds
    // 2, while 999 / 1000 adds nothing. Values of zero or below are skipped, which keeps negatives
    // out of the root.
    auto add = [&](int32_t tally, int32_t value, int32_t divisor) {
        if (value > 0)
            tally_[tally] += static_cast<int32_t>(std::sqrt(static_cast<float>(value / divisor)));
    };
    add(0, QueryPopulationHistory(m), 1000);
    add(5, QueryResearchHistory(m), 10);
    add(2, QueryEconomicHistory(m), 10);
    add(3, QueryMilitaryHistory(m), 20);
}
