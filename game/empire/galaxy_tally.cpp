// The battle tallies that ships, invasions and research add to a civilization's records.
#include <cstdint>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

void classGalaxy::AddToTally(int32_t civilization, int32_t code, int32_t amount) {
    classCivilization* target = FindCivilization(civilization);
    if (!target)
        return;
    // A reference to the civilization's own block, so the additions below need no writing back.
    CivRecordsBlock& records = target->QueryRecords();
    switch (code) {
    case 10:
        records.techsResearched = static_cast<int16_t>(records.techsResearched + amount);
        break;
    case 11:
        records.techsAcquired = static_cast<int16_t>(records.techsAcquired + amount);
        break;
    case 20:
        records.alienShipsDestroyed += amount;
        break;
    case 21:
        records.ownShipsLost += amount;
        break;
    case 23:
        records.soldiersKilled += amount;
        break;
    // Unknown codes change nothing, just as an unknown civilization does.
    default:
        break;
    }
}

int32_t classGalaxy::SumTradeIncome() {
    // The sum is kept in 64 bits so that a large total can be capped at the end instead of
    // wrapping: two incomes of 1500000000 return 2147483647.
    int64_t sum = 0;
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        if (classCivilization* civilization = QueryCivilizationSlot(slot))
            sum += civilization->CalcTradeIncome();
    }
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}
