// The monthly galaxy update of the AI-planning thread. It runs in two parts around the month
// advance of the user-interface thread: the first brings the sectors, the event logs and the
// colonies up to date and then asks for the advance; the second, once the calendar has moved,
// runs every civilization's monthly steps. The planning thread waits for the advance between
// the parts, so a month always reads the same calendar whatever the threads' timing.
#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/event_words.h"
#include "game/empire/galaxy.h"

namespace {

constexpr int32_t kAnomalousYear = 2185;
constexpr int32_t kAnomalousTreasury = 10000;
// The law whose entry stays in force through its expiry year.
constexpr int32_t kLawLastingThroughItsYear = 6;

} // namespace

int classGalaxy::UpdateGalaxyBeforeAdvance() {
    DebugTrace("AIPlanning: Begin.\n");
    const classCivilization* player = FindCivilization(0);
    if (year_ < kAnomalousYear && player && player->QueryTreasury() > kAnomalousTreasury)
        anomalousScore_ = 1;
    updatingFirstMonth_ = firstMonth_;
    if (!updatingFirstMonth_) {
        classCivilization* favoured = FindCivilization(QueryGameSetting(kEventFavoured));
        if (QueryGameSetting(kEventFavoured) != 0 && IsLivingCivilization(favoured) &&
            Random() % (favoured->QueryIntelligence() + 100) > 20)
            favoured->AddBaseAbility(Random() % kCivAbilityCount, 1);
        if (turnsBeforeAutoSaving_ == 0)
            turnsBeforeAutoSaving_ = 1;
        if (QueryElapsedMonths() % turnsBeforeAutoSaving_ == 0) {
            pendingAutosave_ = 1;
            DebugTrace("Autosaving.\n");
        }
        DebugTrace("Thread: Begin Updating Galaxy\n");
        for (int32_t kind = 0; kind < kLawSlotCount; ++kind) {
            UPResolution& law = laws_[kind];
            const int expired = kind == kLawLastingThroughItsYear ? year_ > law.expiryYear : year_ == law.expiryYear;
            if (expired) {
                law.inForce = 0;
                law.expiryYear = 0;
                law.parameter = 0;
            }
        }
    }
    for (int32_t x = 0; x < sectorsPerSide_; ++x) {
        for (int32_t y = 0; y < sectorsPerSide_; ++y) {
            SetSectorOwner(x, y, FindSectorOwner(x, y));
            UpdateSectorExploration(x, y);
        }
    }
    MarkExplorationFrontier();
    DebugTrace("Start CivUpdate\n");
    if (updatingFirstMonth_) {
        // The first update of a game only brings the totals up to date.
        for (classCivilization* civilization : civilizations_) {
            if (!IsLivingCivilization(civilization))
                continue;
            civilization->CalcPopulation();
            if (civilization->QueryInfluenceTotal() == 0)
                civilization->UpdateInfluence();
            civilization->CalcIncome();
            civilization->CalcExpenses();
            civilization->UpdateContacts();
            civilization->CalcMilitaryStrength();
            civilization->CalcEnemyStrength();
        }
        return 1;
    }
    for (classCivilization* civilization : civilizations_) {
        if (!IsLivingCivilization(civilization))
            continue;
        civilization->AgeEventLog();
        UpdateColoniesOf(civilization->QueryIndex());
    }
    return 1;
}

void classGalaxy::UpdateGalaxyAfterAdvance() {
    if (!updatingFirstMonth_) {
        for (classCivilization* civilization : civilizations_) {
            if (!IsLivingCivilization(civilization))
                continue;
            civilization->CalcPopulation();
            civilization->UpdateInfluence();
            civilization->CalcMilitaryStrength();
            civilization->CalcEnemyStrength();
            civilization->UpdateLeases();
            civilization->UpdateTributes();
            civilization->UpdateEconomy();
            civilization->TryEspionageTheft();
            civilization->UpdateContacts();
            civilization->UpdateTallies();
            if (QueryElapsedMonths() == civilization->QueryNextElection() &&
                !(civilization->QueryIndex() == 0 && classCivilization::ArePlayerElectionsShown()))
                civilization->HoldElection();
            if (civilization->QueryIndex() == 0)
                civilization->RunPlayerStandingOrders();
            civilization->SetMonthsInDebt(
                civilization->QueryTreasury() < 0
                    ? civilization->QueryMonthsInDebt() + 1
                    : (civilization->QueryMonthsInDebt() > 0 ? civilization->QueryMonthsInDebt() - 1 : 0));
        }
    }
    DebugTrace("End CivUpdate\n");
    DebugTrace("Thread: End Update Galaxy\n");
}
