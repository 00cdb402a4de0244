// The bodies of the computer player's turn steps that only put the other steps in order, and the
// small counts they keep for the next step.
#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/ship_type.h"

namespace {

// The roles whose best designs the planning asks for, in the order they are cached.
constexpr int32_t kCachedRoles[] = {7, 1, 2, 3, 4, 5, 8, 10, 11, 14};
constexpr int32_t kColonyShipRole = 7;
constexpr int32_t kMissionToClear = 2;

} // namespace

void classCivilization::CacheBestProjects() {
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t role : kCachedRoles) {
        const classShipType* type = galaxy ? galaxy->FindShipTypeByName(ChooseProjectForRole(role)) : nullptr;
        SetBestDesign(role, type ? type->QueryID() : -1);
    }
}

int32_t classCivilization::DirectShips() {
    AssignShipMissions();
    OrderShips();
    return 0;
}

void classCivilization::PlanProduction() {
    if (civClass_ == kCivMonster)
        return;
    if (QueryBestDesign(kColonyShipRole) < 0) {
        ChooseShipyardColony();
        CacheBestProjects();
    }
    PlanMilitaryProjects();
    PlanSocialProjects();
}

void classCivilization::PlanEmpire() {
    if (currentResearch_ == -1) {
        ChooseResearch();
        // A choice of nothing (a listed technology the rules lack, or a draw no technology won)
        // would leave the colonies' research output buying nothing until a later month's
        // choice: the cheapest open technology is taken instead.
        if (currentResearch_ == -1)
            SetCheapestOpenResearch();
        ChooseShipyardColony();
        CacheBestProjects();
        ChooseGovernment();
    }
    ManageEconomy();
    CountTroopShips();
}

void classCivilization::ChooseShipyardColony() {
    classGalaxy* galaxy = QueryGalaxy();
    aiTargetColony_ = -1;
    if (!galaxy)
        return;
    int32_t own = 0;
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy->QueryColony(slot);
        own += colony && colony->QueryOwner() == index_ ? 1 : 0;
    }
    const int32_t average = militaryOutput_ / (own > 0 ? own : 1) + 1;
    // A tight band first, then a wide one; the last own colony when none fits.
    for (const int32_t band : {80, 500}) {
        for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
            classColony* colony = galaxy->QueryColony(slot);
            if (!colony || colony->QueryOwner() != index_)
                continue;
            aiTargetColony_ = slot;
            const int32_t p = colony->QueryMilitaryProduction();
            if (p - p * band / 100 <= average && average <= p + p * band / 100)
                return;
        }
    }
}

void classCivilization::ChooseGovernment() {
    if (QueryAverageApproval() <= 29)
        return;
    // The technology that opens each next government.
    static constexpr const char* kNextGovernmentTech[] = {"Diplomacy", "StarDemocracy", "StarFederation"};
    if (government_ >= 0 && government_ < 3 && HasTechNamed(kNextGovernmentTech[government_]))
        ChangeGovernment(government_ + 1);
}

int32_t classCivilization::CountTroopShips() {
    planValue_ = classGalaxy::QueryMapLinks().CountTroopShips(index_);
    return planValue_;
}

void classCivilization::CleanUpShipsInOrbit(classColony* colony) {
    DebugTrace("AI: Cleaning up ships in orbit\n");
    if (colony)
        classGalaxy::QueryMapLinks().DestroyOrbitingShips(colony->QueryStar(), kMissionToClear);
}
