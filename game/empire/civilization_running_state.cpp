// What a running civilization holds besides its save files: the month's sums, the research
// clock, the computer player's plans and caches. A save keeps them in its resume file, so a
// loaded game plays on as the saved one would have.
#include <algorithm>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"

namespace {

// Ship-type ids and plan counts above this are not ones a game makes.
constexpr int32_t kMostRunningCount = 1000000;

} // namespace

std::vector<int32_t> classCivilization::QueryRunningValues() const {
    std::vector<int32_t> values = {researchMonths_,
                                   bonusResearch_,
                                   planValue_,
                                   enemyStrength_,
                                   colonyIncome_,
                                   totalIncome_,
                                   otherIncome_,
                                   payments_,
                                   influence_,
                                   destabilizeSpending_,
                                   espionageSpending_,
                                   enemyStarUnguarded_,
                                   aiMood_,
                                   aiTargetColony_,
                                   senate_ ? senate_->QueryOwnParty() : -1,
                                   senate_ ? senate_->QueryRulingParty() : -1};
    values.insert(values.end(), std::begin(aiShipPlan_), std::end(aiShipPlan_));
    values.insert(values.end(), std::begin(bestDesign_), std::end(bestDesign_));
    values.insert(values.end(), std::begin(rankValue_), std::end(rankValue_));
    values.insert(values.end(), std::begin(rank_), std::end(rank_));
    return values;
}

size_t classCivilization::RunningValueCount() {
    return 16 + 5 + kBestDesignSlots + 9 + 9;
}

void classCivilization::RestoreRunningValues(const std::vector<int32_t>& values) {
    if (values.size() != RunningValueCount())
        return;
    const int32_t* v = values.data();
    for (int32_t* field : {&researchMonths_, &bonusResearch_, &planValue_, &enemyStrength_, &colonyIncome_,
                           &totalIncome_, &otherIncome_, &payments_, &influence_, &destabilizeSpending_,
                           &espionageSpending_, &enemyStarUnguarded_, &aiMood_})
        *field = *v++;
    SetAITargetColonySlot(*v++);
    // The senate counts the party it held: a new computer empire's keeps the one it was made
    // with while the empire favours another, and one never set up (a minor race's) has none
    // and no ruling party until its first election, whatever the seats say.
    const int32_t senateParty = *v++, rulingParty = *v++;
    const auto known = [](int32_t party) { return party >= -1 && party < kSenatePartySlots; };
    if (senate_ && known(senateParty) && known(rulingParty)) {
        senate_->SetOwnParty(senateParty);
        senate_->SetRulingParty(rulingParty);
        senate_->CalcPartyBonuses();
    } else if (senate_) {
        DebugMessageF("Resume: %s names senate parties %d and %d; the senate keeps what the seats give", name_,
                      int(senateParty), int(rulingParty));
    }
    for (int32_t& plan : aiShipPlan_)
        plan = std::clamp(*v++, 0, kMostRunningCount);
    for (int32_t& design : bestDesign_)
        design = std::clamp(*v++, -1, kMostRunningCount);
    for (int32_t& value : rankValue_)
        value = *v++;
    for (int32_t& rank : rank_)
        rank = std::clamp(*v++, 0, kMaxCivilizations);
}
