/*
 * Keeps the state of one civilization and the sums drawn from it: relations, abilities, techs,
 * strengths, monthly history and agreements. Base abilities gather what techs and setup add, and
 * RecalcAbility joins them with trade goods, senate and starbases into the totals that
 * QueryAbility reads, so a change to a source shows only after a recalculation. Relation codes are
 * stepped up or down by small helpers that end in one range-checked setter. Setters here that take
 * an index ignore a bad one, and the matching getters answer with 0 or null. The galaxy is looked
 * up at each use and may be absent.
 */
#include "game/empire/civilization.h"

#include <algorithm>
#include <cstring>

#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/senate.h"
#include "game/empire/trade_route.h"
#include "game/rules/tech_type.h"

namespace {
constexpr uint32_t kMidGrey = 0x808080;
constexpr int32_t kPartyChoices = 7;
} // namespace

classCivilization::classCivilization(int32_t index) : index_(index) {
    std::fill(std::begin(projectCache_), std::end(projectCache_), -1);
    party_ = Random() % kPartyChoices;
    classGalaxy* galaxy = QueryGalaxy();
    ResetTechs(galaxy ? galaxy->QueryHighestTechID() : 0);
    // ResetTechs has just marked entry 0 as known; this wipes that mark but keeps the size, so a
    // new civilization starts with no tech state set.
    techState_.assign(techState_.size(), 0);
    // Room for every slot up front, so entries never move; the memory is only touched as slots
    // are taken.
    eventLog_.reserve(kCivEventEntries);
    // The records block starts this field at 0, which could be read as a star's number, so -1 is
    // written over it.
    records_.bestDefendedStar = -1;
    senate_ = new classSenate();
    for (classTradeRoute*& route : tradeRoutes_)
        route = new classTradeRoute();
    SetRelation(index_, kRelationSelf);
    for (int32_t i = 0; i < 5; ++i)
        colour_[i] = kMidGrey;
}

// The civilization owns its senate, its trade routes and both agreement lists, so they end with
// it.
classCivilization::~classCivilization() {
    FreeAgreements();
    for (classTradeRoute*& route : tradeRoutes_) {
        delete route;
        route = nullptr;
    }
    delete senate_;
}

// Clearing both pointers lets this run again without harm, as it does when InitStatistics is
// followed by the destructor.
void classCivilization::FreeAgreements() {
    if (leases_)
        leases_->DeleteList();
    leases_ = nullptr;
    if (tributes_)
        tributes_->DeleteList();
    tributes_ = nullptr;
}

// Only the slot number is stored, so the colony is looked up anew on each call and null comes back
// when there is no target or no galaxy.
classColony* classCivilization::QueryAITargetColony() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && aiTargetColony_ >= 0 ? galaxy->QueryColony(aiTargetColony_) : nullptr;
}

void classCivilization::SetAITargetColonySlot(int32_t slot) {
    aiTargetColony_ = slot >= 0 && slot < kMaxColonies ? slot : -1;
}

// Clears the target only if it is this very slot; a target in another slot stays.
void classCivilization::ForgetAITargetColony(int32_t slot) {
    if (slot == aiTargetColony_)
        aiTargetColony_ = -1;
}

// Returns the running figures to their starting values but leaves name, colours, party, techs,
// senate and trade routes alone. It also reaches outside this object, since it clears the claims
// on the galaxy's planets.
void classCivilization::InitStatistics() {
    aiTargetColony_ = -1;
    for (int32_t series = kHistoryEconomic; series <= kHistoryManufacturing; ++series)
        history_[series].clear();
    // Only the base values are cleared here; the totals in ability_ keep their old numbers until
    // RecalcAbilities runs.
    std::memset(baseAbility_, 0, sizeof baseAbility_);
    for (TradeGoodRecord& good : tradeGoods_)
        good = TradeGoodRecord{};
    for (int32_t& design : bestDesign_)
        design = -1;
    for (int32_t i = 0; i < kCivSlots; ++i) {
        // The own slot is skipped so that the self code set by the constructor survives.
        if (i != index_)
            SetRelation(i, 0);
        espionageShare_[i] = 0;
        destabilizeShare_[i] = 0;
        espionagePoints_[i] = 0;
        destabilizePoints_[i] = 0;
        tradeBan_[i] = 0;
        aiThreat_[i] = 0;
        grudge_[i] = 1.0f;
    }
    std::memset(achievement_, 0, sizeof achievement_);
    std::memset(economyBonus_, 0, sizeof economyBonus_);
    std::memset(tally_, 0, sizeof tally_);
    intelligence_ = 1;
    government_ = 0;
    monthsInDebt_ = 0;
    FreeAgreements();
    leasePayments_ = 0;
    influence_ = 0;
    if (classGalaxy* galaxy = QueryGalaxy()) {
        for (int32_t slot = 0; slot < kMaxPlanets; ++slot) {
            if (classPlanet* planet = galaxy->QueryPlanet(slot))
                planet->ClearClaims();
        }
    }
    records_ = CivRecordsBlock{};
    researchMonths_ = 0;
    nextElection_ = -1;
    // Has to follow the block reset above, which puts 0 back into this field.
    records_.bestDefendedStar = -1;
}

void classCivilization::SetName(const char* name) {
    SafeStrNCpy(name_, name, sizeof name_);
}

void classCivilization::SetLeaderName(const char* name) {
    SafeStrNCpy(raceName_, name, sizeof raceName_);
}

void classCivilization::SetDescription(const char* text) {
    SafeStrNCpy(description_, text ? text : "", sizeof description_);
}

void classCivilization::CopyDescription(char* buffer, uint32_t size) const {
    if (buffer && size)
        SafeStrNCpy(buffer, description_, size);
}

// Colours are numbered from 1, so number 1 reads colour_[0]; a number out of range gives 0.
uint32_t classCivilization::QueryColour(int32_t number) const {
    return number >= 1 && number <= kCivColourCount ? colour_[number - 1] : 0;
}

void classCivilization::SetColour(int32_t number, uint32_t colour) {
    if (number >= 1 && number <= kCivColourCount)
        colour_[number - 1] = colour;
}

int32_t classCivilization::CalcEconomicStrength() {
    economicStrength_ = colonyIncome_ + tradeIncome_;
    return economicStrength_;
}

int32_t classCivilization::CalcMilitaryStrength() {
    militaryStrength_ = classGalaxy::QueryMapLinks().CalcMilitaryStrength(index_);
    return militaryStrength_;
}

// War is judged by the other side's relation to this civilization, not by its own table. Monsters
// and eliminated civilizations don't count. Two enemies of strength 120 and 80 give 200, and
// without a galaxy the result is 0.
int32_t classCivilization::CalcEnemyStrength() {
    enemyStrength_ = 0;
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t c = 0; galaxy && c < kCivSlots; ++c) {
        const classCivilization* other = galaxy->FindCivilization(c);
        if (other && other != this && other->QueryClass() != kCivMonster && !other->QueryEliminated() &&
            other->QueryRelation(index_) == kRelationWar)
            enemyStrength_ += other->QueryMilitaryStrength();
    }
    return enemyStrength_;
}

void classCivilization::SetDistribution(int32_t i, int32_t value) {
    if (i >= 0 && i < 3)
        distribution_[i] = value;
}

// The new lease becomes the head of the list, and FreeAgreements later deletes it with the list,
// so the caller must not delete it too.
void classCivilization::AddLease(LeaseRecord* lease) {
    if (lease)
        lease->AddToListHead(&leases_);
}

void classCivilization::AddTribute(LeaseRecord* tribute) {
    if (tribute)
        tribute->AddToListHead(&tributes_);
}

// An empty slot still yields a record, with kind 0, so a caller has to check the kind as well as
// the pointer.
const TradeGoodRecord* classCivilization::QueryTradeGood(int32_t slot) const {
    return slot >= 0 && slot < kCivTradeGoods ? &tradeGoods_[slot] : nullptr;
}

TradeGoodRecord* classCivilization::QueryTradeGood(int32_t slot) {
    return slot >= 0 && slot < kCivTradeGoods ? &tradeGoods_[slot] : nullptr;
}

classTradeRoute* classCivilization::QueryTradeRoute(int32_t slot) const {
    return slot >= 0 && slot < kCivTradeRoutes ? tradeRoutes_[slot] : nullptr;
}

int32_t classCivilization::QueryRelation(int32_t civilization) const {
    return civilization >= 0 && civilization < kCivSlots ? relation_[civilization] : 0;
}

// Every change of a relation code comes through here, so a code never leaves 0..9.
void classCivilization::SetRelation(int32_t civilization, int32_t code) {
    // A code out of range is dropped, not limited: asking for 12 leaves the old code in place.
    if (civilization >= 0 && civilization < kCivSlots && code >= 0 && code <= 9)
        relation_[civilization] = code;
}

// Climbs one code and stops at 8. Unlike StepRelation, it also lifts code 0, to 1.
void classCivilization::ImproveRelation(int32_t civilization) {
    const int32_t code = QueryRelation(civilization);
    if (code < 8)
        SetRelation(civilization, code + 1);
}

// Codes 0 and 1 stay as they are, while 9 drops to 8.
void classCivilization::WorsenRelation(int32_t civilization) {
    const int32_t code = QueryRelation(civilization);
    if (code > 1)
        SetRelation(civilization, code - 1);
}

// Moves an existing relation by several steps at once; code 0 is left untouched whatever the
// steps.
void classCivilization::StepRelation(int32_t civilization, int32_t steps) {
    const int32_t code = QueryRelation(civilization);
    if (code == 0)
        return;
    // Steps reach 8 at most: an alliance (9) is made, never drifted into; an ally that falls a
    // step leaves the alliance.
    const int32_t top = code >= kRelationAlliance ? kRelationAlliance : kRelationAlliance - 1;
    const int32_t moved = code + steps;
    // The limits are applied before the call because SetRelation would discard a code that is too
    // high or too low. From 7, three steps up make 10, which is held at 8; from 9, one step down
    // gives 8.
    SetRelation(civilization, moved < kRelationWar ? kRelationWar : moved > top ? top : moved);
}

// Gives the civilization's party the rule and 100 seats before the bonuses are worked out. The
// ability totals take in the senate's modifiers only when RecalcAbility next runs.
void classCivilization::ApplyParty() {
    senate_->SetOwnParty(party_);
    senate_->SetRulingParty(party_);
    senate_->SetSeats(party_, 100);
    senate_->CalcPartyBonuses();
    senate_->SetOwner(index_);
}

void classCivilization::SetStartValue(int32_t i, int32_t value) {
    if (i >= 0 && i < kCivStartValues)
        startValues_[i] = value;
}

int32_t classCivilization::QueryWarMonth(int32_t civilization) const {
    return civilization >= 0 && civilization < kCivSlots ? warMonth_[civilization] : 0;
}

int32_t classCivilization::QueryTradeBan(int32_t civilization) const {
    return civilization >= 0 && civilization < kCivSlots ? tradeBan_[civilization] : 0;
}

int32_t classCivilization::QueryAbility(int32_t ability) const {
    return ability >= 0 && ability < kCivAbilityCount ? ability_[ability] : 0;
}

int32_t classCivilization::QueryBaseAbility(int32_t ability) const {
    return ability >= 0 && ability < kCivAbilityCount ? baseAbility_[ability] : 0;
}

void classCivilization::SetBaseAbility(int32_t ability, int32_t value) {
    if (ability >= 0 && ability < kCivAbilityCount)
        baseAbility_[ability] = value;
}

void classCivilization::AddBaseAbility(int32_t ability, int32_t value) {
    if (ability >= 0 && ability < kCivAbilityCount)
        baseAbility_[ability] += value;
}

// Builds the total afresh from its sources, so repeated calls don't pile up. A base of 10, a held
// good worth 5, a senate modifier of 3 and starbases worth 2 give 20.
int32_t classCivilization::RecalcAbility(int32_t ability) {
    if (ability < 0 || ability >= kCivAbilityCount)
        return 0;
    int32_t total = baseAbility_[ability];
    for (const TradeGoodRecord& good : tradeGoods_) {
        // Several goods for the same ability add up; a slot whose kind is not held is passed over.
        if (good.kind == TradeGoodRecord::kHeld && good.abilityIndex == ability)
            total += good.abilityBonus;
    }
    total += senate_->QueryAbilityModifier(ability);
    total += classGalaxy::QueryMapLinks().SumStarbaseAbility(index_, ability);
    ability_[ability] = total;
    return total;
}

void classCivilization::RecalcAbilities() {
    for (int32_t ability = 0; ability < kCivAbilityCount; ++ability)
        RecalcAbility(ability);
}

// Adds to the base values with no check for repeats, so a tech passed twice counts twice.
// RecalcAbilities must follow before the totals change.
void classCivilization::AddTechAbilities(const classTechType* tech) {
    if (!tech)
        return;
    for (int32_t ability = 0; ability < kCivAbilityCount; ++ability)
        baseAbility_[ability] += tech->QueryAbility(ability);
}

void classCivilization::ResetTechs(int32_t count) {
    if (count < 0)
        count = 0;
    // One entry more than the count, so that the highest id is itself valid: 40 gives ids 0 to 40.
    // Earlier states are lost.
    techState_.assign(static_cast<size_t>(count) + 1, 0);
    if (count != 0)
        techState_[0] = kTechKnown;
    techBound_ = count;
}

uint32_t classCivilization::QueryTechState(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < techState_.size() ? techState_[id] : 0;
}

void classCivilization::SetTechState(int32_t id, uint32_t state) {
    if (id >= 0 && static_cast<size_t>(id) < techState_.size())
        techState_[id] = state;
}

int32_t classCivilization::QueryHistory(int32_t series, int32_t month) const {
    if (series < 0 || series >= kCivHistorySeries || month < 0 || month >= kCivHistoryMonths)
        return 0;
    const std::vector<int32_t>& values = history_[series];
    return static_cast<size_t>(month) < values.size() ? values[month] : 0;
}

// Returns 1 when the series or month is out of range and 0 otherwise, including when a zero needs
// no storing.
int classCivilization::SetHistory(int32_t series, int32_t month, int32_t value) {
    if (series < 0 || series >= kCivHistorySeries || month < 0 || month >= kCivHistoryMonths)
        return 1;
    std::vector<int32_t>& values = history_[series];
    if (static_cast<size_t>(month) >= values.size()) {
        if (value == 0)
            return 0; // months past the end read as 0 already
        // The gap is filled with zeros: with 3 months stored, writing month 10 grows the series to
        // 11 entries, and months 3 to 9 read 0.
        values.resize(static_cast<size_t>(month) + 1, 0);
    }
    values[month] = value;
    return 0;
}

void classCivilization::SetAchievement(int32_t i, int32_t value) {
    if (i >= 0 && i < 100)
        achievement_[i] = value;
}

const CivEventEntry* classCivilization::QueryEventEntry(int32_t i) const {
    // A slot not made yet reads as a free entry.
    static const CivEventEntry kFreeEntry;
    if (i < 0 || i >= kCivEventEntries)
        return nullptr;
    // The free entry is one constant object shared by all callers, so its address doesn't tell one
    // slot from another.
    return static_cast<size_t>(i) < eventLog_.size() ? &eventLog_[i] : &kFreeEntry;
}

float classCivilization::QueryGrudge(int32_t civilization) const {
    return civilization >= 0 && civilization < kCivSlots ? grudge_[civilization] : 0.0f;
}

void classCivilization::SetGrudge(int32_t civilization, float grudge) {
    if (civilization >= 0 && civilization < kCivSlots)
        grudge_[civilization] = grudge;
}
