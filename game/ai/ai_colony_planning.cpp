// The generic computer player's monthly colony planning: the count of planets worth a colony
// ship, of its ships by kind and of free resources in reach; the abandoning of poor colonies; and
// the improvement each idle colony builds next.
#include <algorithm>

#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/ai/income_share.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"

namespace {

// Gathers the figures production is planned from, then has the projects chosen. PlanProduction
// clears the ship plan and this empire's claims, walks its ships to set them again, and only then
// counts target planets, since that count leaves out claimed ones. Military and social planning
// follow. PlanSocialProjects hands fixed factors to PlanImprovements, which picks a project for
// each idle colony by weighted draws. The remaining methods answer single questions about
// maintenance, star defence and colony ships in orbit.
constexpr int32_t kColonyShipRole = 7;
// A colony on a planet of lower quality is given up; planets above the bar are worth settling.
constexpr uint32_t kKeepQuality = 14;
// The mark a computer player leaves on a unique improvement once one of its colonies started it.
constexpr int32_t kStartedMark = 1232;
// The mark lists by improvement kind.
constexpr int32_t kTradeGoodMarks = 0;
constexpr int32_t kWonderMarks = 1;
constexpr int32_t kAchievementMarks = 2;
constexpr int32_t kSectorPixels = 768;

// Returns -1 for kinds that keep no marks, so callers must test the result before using it as a
// list number.
int32_t MarkListOf(int32_t kind) {
    switch (kind) {
    case kImprovementAchievement:
        return kAchievementMarks;
    case kImprovementWonder:
        return kWonderMarks;
    case kImprovementTradeGood:
        return kTradeGoodMarks;
    default:
        return -1;
    }
}

} // namespace

int32_t AIP1::QueryMaintenanceShare() {
    // The product is formed in 64 bits and the share clamped, so the narrowing cast cannot wrap.
    const int64_t share =
        PerIncomePlusOne(int64_t(classGalaxy::QueryMapLinks().CalcShipMaintenance(QueryIndex())) * 100, QueryIncome());
    return static_cast<int32_t>(std::clamp<int64_t>(share, INT32_MIN, INT32_MAX));
}

bool AIP1::IsStarDefended(const classColony& colony) {
    const classStar* star = colony.QueryStar();
    if (!star)
        return false;
    const int32_t defence = star->QueryOrbitDefense();
    const uint32_t people = star->QueryPopulation();
    // Must come before the division below, which it keeps from a zero divisor and from a negative
    // defence turned into a huge unsigned one.
    if (defence <= 0)
        return false;
    // Small populations pass on defence alone: 4999 people with defence 6 count as defended,
    // though 833 people per point would fail the test below.
    if (people == 0 || (people < 5000 && defence > 5))
        return true;
    // At 5000 people defence 7 gives 714 and is too little, while 8 gives 625 and is enough.
    return people / uint32_t(defence) < 700;
}

int32_t AIP1::CountColonyShipsInOrbit(const classColony& colony) {
    const classStar* star = colony.QueryStar();
    int32_t count = 0;
    // The star is tested in the loop condition, so a colony without one yields 0.
    for (int32_t slot = 0; star && slot < 16; ++slot) {
        const classStarship* ship = star->QueryOrbitingShip(slot);
        count += ship && ship->HasAbility(kShipColonize) ? 1 : 0;
    }
    return count;
}

void AIP1::PlanProduction() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || QueryClass() == kCivMonster)
        return;
    const int32_t self = QueryIndex();
    // The lower bar admits quality 14, which is just enough not to be given up further down.
    const uint32_t bar = galaxy->QueryYear() > 2200 && QueryIntelligence() > 50 ? 13 : 14;
    // Relies on the plan entries being numbered in a row between these two.
    for (int32_t entry = kShipPlanTargetPlanets; entry <= kShipPlanFreeResources; ++entry)
        SetShipPlan(entry, 0);

    const int32_t sectors = galaxy->QuerySectorsPerSide();
    int32_t freeResources = 0;
    for (int32_t slot = 0; slot < galaxy->QueryResourceCount(); ++slot) {
        const classResource* resource = galaxy->QueryResource(slot);
        // Positions are in pixels, so x = 1600 lies in sector column 2. With 12 sectors a side the
        // resource may be up to 6 away.
        if (resource && resource->QueryOwner() < 0 &&
            galaxy->QueryRangeDistance(self, int32_t(resource->QueryX()) / kSectorPixels,
                                       int32_t(resource->QueryY()) / kSectorPixels) <= sectors / 3 + 2)
            ++freeResources;
    }
    SetShipPlan(kShipPlanFreeResources, freeResources);

    // Claims must be zero before the ship walk adds to them, or those of the last plan would count
    // again.
    for (int32_t slot = 0; slot < galaxy->QueryPlanetCount(); ++slot)
        if (classPlanet* planet = galaxy->QueryPlanet(slot))
            planet->SetClaim(self, 0);
    int32_t idleColonyShips = 0, constructors = 0, freighters = 0, colonyShips = 0;
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() != self || ship->IsDestroyed())
            continue;
        if (ship->HasAbility(kShipColonize)) {
            ++colonyShips;
            if (classPlanet* planet = ship->QueryTargetPlanet())
                planet->SetClaim(self, planet->QueryClaim(self) + 1);
            else
                ++idleColonyShips;
        }
        // A ship already turned into a starbase is no constructor. The ability tests are
        // independent, so one ship can add to several counts.
        if (ship->HasAbility(kShipStarbase) && !ship->QueryStarbase())
            ++constructors;
        if (ship->HasAbility(kShipTrade))
            ++freighters;
        // The counters were cleared with the month: the chases already under way count again, so
        // the target finders' caps hold.
        if (classStarship* target = ship->QueryTargetShip(); target && target->IsActive())
            target->AddPursuer(self);
    }
    SetShipPlan(kShipPlanConstructors, constructors);
    SetShipPlan(kShipPlanFreighters, freighters);
    SetShipPlan(kShipPlanColonyShips, colonyShips);

    const classShipType* colonyShip = galaxy->FindShipTypeByName(ChooseProjectForRole(kColonyShipRole));
    // Without a colony ship type the target count keeps the 0 set at the start, and no colony is
    // given up.
    if (colonyShip) {
        const int32_t reach = int32_t(colonyShip->QueryRange(sectors)) + 2;
        int32_t targets = 0;
        for (int32_t slot = 0; slot < galaxy->QueryPlanetCount(); ++slot) {
            const classPlanet* planet = galaxy->QueryPlanet(slot);
            const classStar* star = planet ? galaxy->QueryStar(planet->QueryStarIndex()) : nullptr;
            if (!star)
                continue;
            const int32_t owner = star->QueryOwner();
            if (!planet->QueryColonized()) {
                // A planet that one of this empire's colony ships is heading for has a claim and
                // is not counted again.
                if (planet->QueryQuality() > bar && (owner < 0 || owner == self) && planet->QueryClaim(self) == 0 &&
                    galaxy->QueryRangeDistance(self, star->QuerySectorX(), star->QuerySectorY()) < reach)
                    ++targets;
                continue;
            }
            // Only its own colonies are given up: a colony of another empire on its star is not
            // this empire's to destroy.
            const classColony* colony = galaxy->QueryColony(slot);
            if (owner == self && colony && colony->QueryOwner() == self && planet->QueryQuality() < kKeepQuality)
                DestroyColony(*galaxy, slot);
        }
        SetShipPlan(kShipPlanTargetPlanets, targets);
    }
    // Three targets with three idle ships become 0, but five targets stay 5: the idle ships are
    // not subtracted.
    if (QueryShipPlan(kShipPlanTargetPlanets) <= idleColonyShips)
        SetShipPlan(kShipPlanTargetPlanets, 0);
    if (QueryBestDesign(kColonyShipRole) < 0) {
        ChooseShipyardColony();
        CacheBestProjects();
    }
    PlanMilitaryProjects();
    PlanSocialProjects();
}

void AIP1::PlanSocialProjects() {
    // The weight is drawn up to three times aiValue, and buying needs a treasury of more than
    // eight times the cost.
    PlanImprovements(3, 8);
}

// Gives each colony without a social project the open improvement with the highest drawn weight.
// Colonies are served in slot order, and the marks left for one keep the same unique improvement
// from those after it.
void AIP1::PlanImprovements(int32_t weightFactor, int32_t treasuryFactor) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t self = QueryIndex();
    const int32_t types = galaxy->QueryImprovementTypeCount();
    const int64_t intelligence = QueryIntelligence();
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != self || colony->QuerySocialProject() >= 0)
            continue;
        const classImprovementType* best = nullptr;
        int32_t bestWeight = 0;
        for (int32_t j = 0; j < types; ++j) {
            const classImprovementType* type = galaxy->QueryImprovement(j);
            // A finished improvement holds -1: compared as unsigned it is past any cost.
            if (!type ||
                static_cast<uint32_t>(colony->QueryImprovementProgress(j)) >= static_cast<uint32_t>(type->QueryCost()))
                continue;
            // A negative requirement means that no technology is needed.
            if (type->QueryTechRequirement() >= 0 && !HasTech(type->QueryTechRequirement()))
                continue;
            const int32_t unique = type->wonderIndex;
            if ((type->kind == kImprovementAchievement && QueryAchievement(unique)) ||
                (type->kind == kImprovementWonder && galaxy->QueryWonderFlag(unique)) ||
                (type->kind == kImprovementTradeGood && galaxy->QueryTradeGoodFlag(unique)))
                continue;
            const int32_t marks = MarkListOf(type->kind);
            if (marks >= 0 && QueryAISocialPlan(marks, unique) == kStartedMark)
                continue;
            // The + 1 lets the draw reach the full product and keeps its limit at 1 when aiValue
            // is 0.
            int32_t weight = DrawAIBelow(weightFactor * int64_t(type->aiValue) + 1);
            // The + 1 guards against a colony with no social production.
            const int32_t months = type->QueryCost() / (colony->QuerySocialProduction() + 1);
            // Whole steps only: cost 300 at production 4 takes 60 months and halves the weight,
            // while 31 to 59 months divide by 1 and change nothing.
            if (months > 30)
                weight /= months / 30;
            // A weight of 0 cannot win, so a colony may end up with no project; on a tie the
            // earlier type stays.
            if (weight > bestWeight) {
                bestWeight = weight;
                best = type;
            }
        }
        if (!best)
            continue;
        colony->SetSocialProject(best->QueryID());
        const int32_t cost = best->QueryCost();
        // Up to intelligence 7 the draw stays below 121 and cannot exceed 120, so such an empire
        // does not buy.
        if (best->aiValue > 10 && DrawAIBelow(3 * intelligence + 100) > 120 &&
            treasuryFactor * int64_t(cost) < QueryTreasury()) {
            // Production worth the full cost is bought at four times its price: cost 100 takes a
            // treasury of 900 down to 500.
            SetTreasury(QueryTreasury() - 4 * cost);
            colony->AddSocialProduction(cost);
        }
        const int32_t marks = MarkListOf(best->kind);
        // Marked as soon as it is chosen, so the next colony in this same loop already passes it
        // over.
        if (marks >= 0)
            SetAISocialPlan(marks, best->wonderIndex, kStartedMark);
    }
}
