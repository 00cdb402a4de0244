// The rank tables the statistics screens show: civilizations by final score, every colony by its
// rank value, and each civilization's colonies among themselves. Rank 1 is the best and equal
// values share a rank (1, 1, 3).
#include <cstring>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

namespace {

// 1 + how many of the values are higher than values[i], over the entries that take part.
template <class Takes>
int32_t RankAmong(const int64_t* values, int32_t count, int32_t i, Takes takes) {
    int32_t rank = 1;
    for (int32_t j = 0; j < count; ++j) {
        // Strictly higher, so ties do not push each other down: with 42, 42 and 12 the first two
        // find nothing above them and get 1, and the third finds two and gets 3.
        if (j != i && takes(j) && values[j] > values[i])
            ++rank;
    }
    return rank;
}

} // namespace

void classCivilization::ClearColonyRatings() {
    std::memset(colonyRating_, 0, sizeof colonyRating_);
}

// 0 means no rank, both for a slot outside the table and for an empty one.
int32_t classGalaxy::QueryColonyRank(int32_t slot) const {
    return slot >= 0 && slot < kRankedColonies ? colonyRanks_[slot] : 0;
}

// Takes all scores first and ranks afterwards, since a rank depends on every other score. Missing
// and eliminated civilizations get rank 0 and do not count against the others.
void classGalaxy::CalcRankings() {
    int64_t score[kMaxCivilizations] = {};
    bool living[kMaxCivilizations] = {};
    for (int32_t i = 0; i < kMaxCivilizations; ++i) {
        living[i] = IsLivingCivilization(FindCivilization(i));
        score[i] = living[i] ? CalcFinalScore(i, 0, nullptr) : 0;
    }
    for (int32_t i = 0; i < kMaxCivilizations; ++i)
        civilizationRanks_[i] =
            living[i] ? RankAmong(score, kMaxCivilizations, i, [&](int32_t j) { return living[j]; }) : 0;
}

// Run this before RankAllColonies or RankColoniesOf: both read the stored rank values and do not
// work them out again.
void classGalaxy::UpdateColonyRankValues() {
    for (int32_t slot = 0; slot < kRankedColonies; ++slot) {
        if (classColony* colony = QueryColony(slot))
            colony->CalcRankValue();
    }
}

void classGalaxy::RankAllColonies() {
    int64_t value[kRankedColonies] = {};
    bool present[kRankedColonies] = {};
    for (int32_t slot = 0; slot < kRankedColonies; ++slot) {
        const classColony* colony = QueryColony(slot);
        // Kept apart from the value, so a colony worth 0 is still ranked while an empty slot is
        // not.
        present[slot] = colony != nullptr;
        value[slot] = colony ? colony->QueryRankValue() : 0;
    }
    for (int32_t slot = 0; slot < kRankedColonies; ++slot)
        colonyRanks_[slot] =
            present[slot] ? RankAmong(value, kRankedColonies, slot, [&](int32_t j) { return present[j]; }) : 0;
}

void classGalaxy::RankColoniesOf(int32_t civilization) {
    classCivilization* c = FindCivilization(civilization);
    // Returns before the clearing below, so an eliminated civilization keeps its last ratings.
    if (!IsLivingCivilization(c))
        return;
    // The loop at the end writes only slots the civilization owns now; without clearing, a colony
    // it has lost would keep its old rating.
    c->ClearColonyRatings();
    int64_t value[kRankedColonies] = {};
    bool own[kRankedColonies] = {};
    for (int32_t slot = 0; slot < kRankedColonies; ++slot) {
        const classColony* colony = QueryColony(slot);
        own[slot] = colony && colony->QueryOwner() == civilization;
        value[slot] = own[slot] ? colony->QueryRankValue() : 0;
    }
    for (int32_t slot = 0; slot < kRankedColonies; ++slot) {
        // Compared with the civilization's own colonies only, so a colony ranked third in the
        // galaxy can be second here.
        if (own[slot])
            c->SetColonyRating(slot, RankAmong(value, kRankedColonies, slot, [&](int32_t j) { return own[j]; }));
    }
}
