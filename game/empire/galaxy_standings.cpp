// How the empires compare: rankings, the standings the statistics screens show, the leading
// empire and the military rank, and the ordinals they are written with.
#include <cstdio>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

// Standing codes over civilizations 0..count-1 by one measure: 0 out of contact with the player,
// then 5 the strongest, 1 the weakest, 2 / 4 a third below / above the average, else 3.
template <class Measure, class Store>
void UpdateStandings(const classGalaxy& galaxy, int32_t count, Measure measure, Store store) {
    // Without a player there is no contact to judge by, so nothing is stored and the earlier
    // standings remain.
    classCivilization* player = galaxy.FindCivilization(0);
    if (!player)
        return;
    // The two arrays below have kMaxCivilizations entries, so a larger count would run past their
    // ends.
    if (count > kMaxCivilizations)
        count = kMaxCivilizations;
    int64_t value[kMaxCivilizations] = {};
    bool taking[kMaxCivilizations] = {};
    value[0] = measure(player);
    // The player takes part without a test for being alive. This also keeps counted at 1 or more,
    // so the division for the average cannot be by zero.
    taking[0] = true;
    int64_t sum = value[0];
    int64_t counted = 1;
    int64_t highest = value[0];
    int64_t lowest = value[0];
    for (int32_t i = 1; i < count; ++i) {
        classCivilization* c = galaxy.FindCivilization(i);
        // Only living civilizations in contact with the player enter the sum and the extremes. A
        // strong stranger therefore shifts nobody's standing.
        if (!IsLivingCivilization(c) || player->QueryRelation(i) == 0)
            continue;
        taking[i] = true;
        value[i] = measure(c);
        sum += value[i];
        ++counted;
        highest = value[i] > highest ? value[i] : highest;
        lowest = value[i] < lowest ? value[i] : lowest;
    }
    // Both divisions drop the fraction. For 10, 19, 30, 41 and 50 the sum is 150, the average 30
    // and the third 10, which gives the codes 1, 2, 3, 4 and 5.
    const int64_t average = sum / counted;
    const int64_t third = average / 3;
    for (int32_t i = 0; i < count; ++i) {
        classCivilization* c = galaxy.FindCivilization(i);
        if (!c)
            continue;
        int32_t standing = 3;
        // The order of these tests matters. Civilizations left out still hold the value 0 and must
        // be caught first. The highest comes before the lowest, so when all values are equal
        // everyone gets 5.
        if (!taking[i])
            standing = 0;
        else if (value[i] == highest)
            standing = 5;
        else if (value[i] == lowest)
            standing = 1;
        else if (value[i] < average - third)
            standing = 2;
        else if (value[i] > average + third)
            standing = 4;
        // Each civilization found in the range is written, including those left out, so a standing
        // from before contact was lost does not linger.
        store(c, standing);
    }
}

} // namespace

void classGalaxy::FormatOrdinal(uint32_t n, char* text, size_t size) {
    if (!text || size == 0)
        return;
    const uint32_t lastTwo = n % 100;
    const char* suffix = "th";
    // Numbers ending in 11, 12 or 13 keep "th" in every hundred: 112 leaves 12 and stays "112th",
    // while 121 leaves 21 and becomes "121st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    // A text that does not fit is cut short but still ends with a terminator.
    std::snprintf(text, size, "%u%s", n, suffix);
}

void classGalaxy::UpdateCivRankings() {
    auto livingMajor = [this](int32_t i) {
        classCivilization* c = FindCivilization(i);
        return IsLivingCivilization(c) && c->QueryClass() == kCivMajorEmpire ? c : nullptr;
    };
    for (int32_t i = 0; i < 6; ++i) {
        if (classCivilization* c = livingMajor(i))
            c->CalcRankValues();
    }
    // The ranks wait for a second pass so that each living major empire has its values worked out
    // before the first CalcRanks call.
    for (int32_t i = 0; i < 6; ++i) {
        if (classCivilization* c = livingMajor(i))
            c->CalcRanks();
    }
}

void classGalaxy::UpdateEconomicStandings(int32_t count) {
    UpdateStandings(
        *this, count, [](classCivilization* c) { return int64_t(c->CalcEconomicStrength()); },
        [](classCivilization* c, int32_t standing) { c->SetEconomicLevel(standing); });
}

void classGalaxy::UpdateMilitaryStandings(int32_t count) {
    UpdateStandings(
        *this, count, [](classCivilization* c) { return int64_t(c->CalcMilitaryStrength()); },
        [](classCivilization* c, int32_t standing) { c->SetMilitaryLevel(standing); });
}

int32_t classGalaxy::FindLeadingCivilization() const {
    // Slot 0 is also the answer when no living civilization has a share above zero. The strict
    // comparison below keeps the lowest slot on a tie.
    int32_t leader = 0;
    uint32_t best = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const classCivilization* c = FindCivilization(i);
        if (!IsLivingCivilization(c))
            continue;
        const uint32_t power = c->QueryMilitaryShare() + c->QueryEconomicShare();
        if (power > best) {
            best = power;
            leader = i;
        }
    }
    return leader;
}

// The rank is one more than the number of strictly stronger civilizations, so equals share the
// better place. A missing or eliminated civilization is measured as 0 and can get a rank beyond
// the living count. The count pointer may be null.
int32_t classGalaxy::QueryMilitaryRank(int32_t civilization, uint32_t* count) const {
    int32_t own = 0;
    if (const classCivilization* c = FindCivilization(civilization); IsLivingCivilization(c))
        own = c->QueryMilitaryStrength();
    uint32_t living = 0;
    int32_t rank = 1;
    for (const classCivilization* c : civilizations_) {
        const int32_t value = IsLivingCivilization(c) ? c->QueryMilitaryStrength() : 0;
        living += IsLivingCivilization(c) ? 1 : 0;
        rank += value > own ? 1 : 0;
    }
    if (count)
        *count = living;
    return rank;
}

uint32_t classGalaxy::SumStarPopulation() const {
    GalaxyMapLinks& links = QueryMapLinks();
    uint32_t sum = 0;
    for (const classStar* star : stars_) {
        if (star)
            sum += links.QueryStarPopulation(star);
    }
    return sum;
}
