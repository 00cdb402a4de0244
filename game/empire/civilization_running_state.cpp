// What a running civilization holds besides its save files: the month's sums, the research
// clock, the computer player's plans, caches and diplomacy memory. A save keeps them in its
// resume file, so a loaded game plays on as the saved one would have.
//
// The list only grows at its end: a new running value is appended to QueryRunningValues, read
// back in the same place of RestoreRunningValues with its range, and counted in
// RunningValueCount. A save of the earlier layout then loads with the value as a new
// civilization has it.
#include <algorithm>
#include <limits>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/pending_talks.h"
#include "game/empire/running_values.h"
#include "game/empire/senate.h"
#include "game/empire/trade_route.h"

namespace {

// Ship-type ids and plan counts above this are not ones a game makes.
constexpr int32_t kMostRunningCount = 1000000;
constexpr int32_t kMostInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeastInt = std::numeric_limits<int32_t>::min();
// The values of the layout that format 2 of the resume file holds.
constexpr size_t kFirstLayoutValues = 16 + 5 + kBestDesignSlots + 9 + 9;
constexpr size_t kDiplomacyMemoryValues = DiplomacyMemory::kSlots + 3;
constexpr size_t kPendingTalkValues = 2;
constexpr size_t kTradeRouteCountValues = 1;
// Which end each route's freighter runs towards: none, the home star or the partner star.
constexpr size_t kRouteEndValues = kCivTradeRoutes;
enum RouteEnd : int32_t { kNoEnd = 0, kHomeEnd = 1, kPartnerEnd = 2 };

int32_t EndOf(const classTradeRoute* route) {
    const classStar* end = route ? route->QueryCurrentEnd() : nullptr;
    if (!end)
        return kNoEnd;
    if (end == route->QueryHomeStar())
        return kHomeEnd;
    return end == route->QueryPartnerStar() ? kPartnerEnd : kNoEnd;
}
// Above every talk mode the computer players ask for.
constexpr int32_t kMostTalkMode = 255;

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
    const DiplomacyMemory& memory = diplomacyMemory_;
    values.insert(values.end(), std::begin(memory.lastHelpRequestYear), std::end(memory.lastHelpRequestYear));
    values.push_back(memory.lastIncidentYear);
    values.push_back(memory.lastIncidentObject);
    values.push_back(int32_t(std::clamp<int64_t>(memory.lastIncidentSector, -1, kMostInt)));
    // The talk it asked to hold with the player and the screen has not taken yet.
    values.push_back(QueryPendingTalkMode(index_));
    values.push_back(QueryPendingTalkSubject(index_));
    // The routes the last count found with a value: the computer player plans freighters by it
    // until the next count, and the route records alone cannot give it back (a route whose
    // freighter was lost keeps its home star but no longer counts).
    values.push_back(tradeRouteCount_);
    // The end a route's freighter runs towards, which a freighter knocked off the map resumes
    // its run to; the route records do not hold it.
    for (const classTradeRoute* route : tradeRoutes_)
        values.push_back(EndOf(route));
    return values;
}

size_t classCivilization::RunningValueCount() {
    return kFirstLayoutValues + kDiplomacyMemoryValues + kPendingTalkValues + kTradeRouteCountValues + kRouteEndValues;
}

void classCivilization::RestoreRunningValues(const std::vector<int32_t>& values) {
    // A list of none (an older save) leaves the civilization as its records made it.
    if (values.empty())
        return;
    if (values.size() < kFirstLayoutValues || values.size() > RunningValueCount()) {
        DebugMessageF("Resume: %s holds %u running values; none are restored", name_, unsigned(values.size()));
        return;
    }
    RunningValueReader v(values);
    for (int32_t* field : {&researchMonths_, &bonusResearch_, &planValue_, &enemyStrength_, &colonyIncome_,
                           &totalIncome_, &otherIncome_, &payments_, &influence_, &destabilizeSpending_,
                           &espionageSpending_, &enemyStarUnguarded_, &aiMood_})
        v.Read(field, kLeastInt, kMostInt);
    SetAITargetColonySlot(v.Next(-1, kLeastInt, kMostInt));
    // The senate counts the party it held: a new computer empire's keeps the one it was made
    // with while the empire favours another, and one never set up (a minor race's) has none
    // and no ruling party until its first election, whatever the seats say.
    const int32_t senateParty = v.Next(-1, kLeastInt, kMostInt), rulingParty = v.Next(-1, kLeastInt, kMostInt);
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
        v.Read(&plan, 0, kMostRunningCount);
    for (int32_t& design : bestDesign_)
        v.Read(&design, -1, kMostRunningCount);
    for (int32_t& value : rankValue_)
        v.Read(&value, kLeastInt, kMostInt);
    for (int32_t& rank : rank_)
        v.Read(&rank, 0, kMaxCivilizations);
    DiplomacyMemory& memory = diplomacyMemory_;
    for (int32_t& year : memory.lastHelpRequestYear)
        v.Read(&year, 0, kMostInt);
    v.Read(&memory.lastIncidentYear, 0, kMostInt);
    v.Read(&memory.lastIncidentObject, kLeastInt, kMostInt);
    memory.lastIncidentSector = v.Next(int32_t(memory.lastIncidentSector), -1, kMostInt);
    if (v.HasNext()) {
        const int32_t mode = v.Next(0, 0, kMostTalkMode);
        PostPendingTalk(index_, mode, v.Next(-1, -1, kMostInt));
    }
    // An earlier layout keeps the count the route records gave.
    v.Read(&tradeRouteCount_, 0, kCivTradeRoutes);
    // An earlier layout leaves the ends the records gave (none).
    for (classTradeRoute* route : tradeRoutes_) {
        const int32_t end = v.Next(EndOf(route), kNoEnd, kPartnerEnd);
        if (route)
            route->SetCurrentEnd(end == kHomeEnd      ? route->QueryHomeStar()
                                 : end == kPartnerEnd ? route->QueryPartnerStar()
                                                      : nullptr);
    }
    if (v.QueryCut() > 0)
        DebugMessageF("Resume: %d running values of %s lay outside their range and are cut to it", int(v.QueryCut()),
                      name_);
}
