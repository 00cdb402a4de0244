// The generic computer player's ship projects: an ordered list of rules gives every colony that
// needs one a cached design of a role, with the role code the finished ship carries, and may buy
// it outright or finance it with a lease.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/ai/ai_draw.h"
#include "game/ai/ai_ship_roles.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/map/star.h"
#include "game/rules/ship_type.h"

namespace {

using namespace ai_ship_role;

constexpr int32_t kLastEarlyYear = 2184;
// The lease offer the computer players finance purchases with.
constexpr int32_t kLeaseOffer = 1;

const classShipType* DesignOf(const classGalaxy& galaxy, int32_t typeId) {
    // A negative id, such as a role without a design might hold, matches nothing and gives null.
    for (const classShipType* type = galaxy.QueryFirstShipType(); type && typeId >= 0; type = type->QueryNext())
        if (type->QueryID() == typeId)
            return type;
    return nullptr;
}

// One colony's visit: what the rules read, and the orders and purchases they give.
class ColonyVisit {
public:
    ColonyVisit(AIP1& civ, classGalaxy& galaxy, classColony& colony) : civ_(civ), galaxy_(galaxy), colony_(colony) {}

    bool Has(int32_t role) const { return DesignOf(galaxy_, civ_.QueryBestDesign(role)) != nullptr; }
    // Orders the cached design of a role; nothing without one, or while the star's orbit is full.
    void Order(int32_t role, int32_t code) {
        if (const classShipType* type = DesignOf(galaxy_, civ_.QueryBestDesign(role)))
            colony_.SetMilitaryProject(type->QueryRecordName(), code);
    }
    // Months to build the cached design of a role here.
    int32_t MonthsFor(int32_t role) const {
        const classShipType* type = DesignOf(galaxy_, civ_.QueryBestDesign(role));
        // Without a design the answer is 0 months, which looks like an instant build, so callers
        // have to ask Has first.
        return type ? colony_.QueryTurnsToBuild(1, type->QueryCost()) : 0;
    }
    bool IsDesign(const char* name, int32_t role) const {
        const classShipType* type = DesignOf(galaxy_, civ_.QueryBestDesign(role));
        return type && name && std::strcmp(name, type->QueryRecordName()) == 0;
    }
    int32_t Cost() const { return colony_.QueryMilitaryProjectCost(); }
    int32_t Progress() const { return colony_.QueryMilitaryProgress(); }
    // What is left to build, never below 0, so that no purchase pays a negative price.
    int64_t Remaining() const { return std::max<int64_t>(0, int64_t(Cost()) - Progress()); }
    int64_t Treasury() const { return civ_.QueryTreasury(); }
    void Pay(int64_t amount) {
        // Amounts of 0 or less are ignored. The treasury may go below zero, and the lower bound
        // keeps the conversion to 32 bits from wrapping.
        if (amount > 0)
            civ_.SetTreasury(int32_t(std::max<int64_t>(INT32_MIN, Treasury() - amount)));
    }
    void Complete() { colony_.SetMilitaryProgress(Cost()); }
    // Purchases act only on a project that stands: a full orbit leaves none to pay for.
    bool Ordered() const { return colony_.HasMilitaryProject() != 0; }
    void SetProgress(int64_t points) {
        if (Ordered())
            colony_.SetMilitaryProgress(int32_t(std::min<int64_t>(points, INT32_MAX)));
    }
    void Lease(int32_t amount) {
        if (Ordered())
            civ_.TakeLease(kLeaseOffer, amount);
    }
    // The troop ship purchase: two thirds of the cost added, three times the progress paid.
    void BuyTroopShip() {
        if (Ordered() && Treasury() > 1000) {
            // The price is read after the raise. With a cost of 150 and no progress, progress
            // becomes 100 and 300 is paid.
            SetProgress(Progress() + int64_t(float(Cost()) / 1.5f));
            Pay(3 * int64_t(Progress()));
        }
    }
    void BuyFreighter() {
        // An intelligence of 21 or less can't draw above 30 and so does not buy; at 50 the chance
        // is 29 in 60.
        if (DrawAIBelow(int64_t(civ_.QueryIntelligence()) + 10) > 30 && Remaining() < Treasury() && Remaining() > 0) {
            // Payment comes before completion because completing changes the progress that the
            // price depends on. A cost of 100 with 40 done costs 160.
            Pay(2 * int64_t(Cost()) - Progress());
            Complete();
        }
    }
    // Margin is how many times the remaining cost the treasury must exceed, price how many times
    // it is paid. With 8 and 3, 50 remaining needs more than 400 and costs 150. An intelligence
    // below chance does not buy.
    void BuyWarship(int32_t chance, int32_t margin, int32_t price) {
        if (DrawAIBelow(int64_t(civ_.QueryIntelligence()) + 1) >= chance && margin * Remaining() < Treasury() &&
            Remaining() > 0) {
            // Paying first is essential: after completion nothing remains and the price would be
            // 0.
            Pay(price * Remaining());
            Complete();
        }
    }

private:
    AIP1& civ_;
    classGalaxy& galaxy_;
    classColony& colony_;
};

} // namespace

// For a colony the first rule that fits ends the visit, so the order of rules is their priority.
// It also fixes the order of random draws; moving a rule changes both.
void AIP1::PlanMilitaryProjects() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t self = QueryIndex();
    const int64_t intelligence = QueryIntelligence();
    const int64_t m = QueryMilitaryShare();
    const int64_t enemy = QueryEnemyStrength();
    // Own strength as a percentage of the enemies', where the added 1 avoids a division by zero. A
    // strength of 200 against 99 gives 200; with no enemies a strength of 50 gives 5000.
    const uint32_t d = uint32_t(int64_t(QueryMilitaryStrength()) * 100 / (enemy + 1));
    const int32_t year = galaxy->QueryYear();
    const int32_t sectors = galaxy->QuerySectorsPerSide();
    const float difficultyRoot = std::sqrt(float(std::max(0, 120 - galaxy->QueryDifficulty())));
    const int32_t maintenance = QueryMaintenanceShare();
    const int32_t allowedRoutes = QueryMaxTradeRoutes();
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != self)
            continue;
        const bool defended = colony->HasOrbitDefense() >= 1;
        // A colony without orbit defense is still visited while it builds something, because a
        // defender may replace that project.
        if (colony->HasMilitaryProject() && defended)
            continue;
        ColonyVisit v(*this, *galaxy, *colony);
        const bool project = colony->HasMilitaryProject();
        // Read again for each colony, since colony ship orders below lower the count and later
        // colonies must see what is left.
        const int32_t targets = QueryShipPlan(kShipPlanTargetPlanets);
        const int32_t colonyShipsHere = CountColonyShipsInOrbit(*colony);
        const classStar* star = colony->QueryStar();
        // A colony without a star counts as having no free slots, which rules out the orders that
        // need room in orbit.
        const int32_t freeSlots = star ? star->QueryNumFreeOrbitSlots() : 0;
        const bool guarded = IsStarDefended(*colony);
        const int32_t troopShips = QueryTroopShipCount();
        const int32_t freighters = QueryShipPlan(kShipPlanFreighters);
        const int32_t constructors = QueryShipPlan(kShipPlanConstructors);

        if (targets != 0 && year <= kLastEarlyYear && enemy != 0 && v.Has(kDefender) && !defended) {
            v.Order(kDefender, kDefender);
            if (4 * v.Remaining() < v.Treasury() && v.Remaining() > 0) {
                v.Pay(v.Remaining());
                v.Complete();
                v.Lease(50);
            }
            continue;
        }
        if (!project && targets != 0 && year <= kLastEarlyYear && colonyShipsHere <= 1) {
            v.Order(kColonyShip, kColonyShip);
            // One target is taken off the plan for this ship, so that later colonies do not send
            // another after it.
            SetShipPlan(kShipPlanTargetPlanets, targets - 1);
            // An intelligence of 40 or less lands in this branch with certainty, where at best
            // part of the ship is bought; a cleverer one may finish it outright below.
            if (DrawAIBelow(intelligence + 1) < 41) {
                if (DrawAIBelow(intelligence + 1) > 20 && 10 * v.Remaining() < v.Treasury() && v.Remaining() > 0) {
                    // The price has to be taken before the progress rises, because it is based on
                    // what remains.
                    v.Pay(3 * v.Remaining());
                    v.SetProgress(int64_t(float(v.Cost()) / 1.5f));
                    v.Lease(20);
                }
            } else if (3 * v.Remaining() < v.Treasury() && v.Remaining() > 0) {
                v.Pay(3 * v.Remaining());
                v.Complete();
            }
            continue;
        }
        if (!project && targets != 0 && defended && colonyShipsHere < 2) {
            v.Order(kColonyShip, kColonyShip);
            continue;
        }
        // Only undefended colonies get this far with targets open and fewer than two colony ships,
        // as the rule above took the defended ones. Without a defender design there is nothing
        // better to wait for.
        if (!project && !v.Has(kDefender) && colonyShipsHere < 2 && targets != 0) {
            v.Order(kColonyShip, kColonyShip);
            SetShipPlan(kShipPlanTargetPlanets, targets - 1);
            continue;
        }
        if (!defended && v.Has(kDefender)) {
            v.Order(kDefender, kDefender);
            if (3 * v.Remaining() < v.Treasury() && v.Remaining() > 0) {
                v.Pay(10 * v.Remaining());
                v.Complete();
            }
            continue;
        }
        // An undefended colony can still arrive here with a project when no defender design
        // exists. From this point on the rules may assume an empty yard.
        if (colony->HasMilitaryProject())
            continue;

        // The tests stop at the first failure, so later draws are not taken. A military share of
        // 149 passes the last one with 99 of 150 values.
        if (v.Has(kTroopShip) && DrawAIBelow(2) == 1 && m > 100 && troopShips < 3 && DrawAIBelow(m + 1) > 50) {
            v.Order(kTroopShip, kTroopShip);
            v.BuyTroopShip();
            continue;
        }
        // Read the other way round: a heavy warship is ordered unless the empire is already far
        // ahead, upkeep is 50 or more, the draw of one half fails, or building takes 100 months or
        // longer.
        if (!((d > 399 && m > 119) || !v.Has(kHeavyWarship) || maintenance > 49 || DrawAIBelow(10) > 4 ||
              v.MonthsFor(kHeavyWarship) > 99)) {
            // The design and the role code are separate: this ship is a heavy warship that will
            // act as an attacker.
            v.Order(kHeavyWarship, kAttacker);
            if (DrawAIBelow(intelligence + 1) >= 21 && v.Remaining() > 0) {
                // A difficulty of 20 makes the price ten times the remaining cost; at 120 or more
                // the factor is 0 and a positive treasury gets the ship free.
                const float price = difficultyRoot * float(v.Remaining());
                if (price < float(v.Treasury())) {
                    v.Pay(int64_t(price));
                    v.Complete();
                } else if (intelligence > 90 && 2 * v.Remaining() < v.Treasury()) {
                    // When the full price is out of reach, a very clever empire pays the bare
                    // remainder and takes a lease along with it.
                    v.Pay(v.Remaining());
                    v.Complete();
                    v.Lease(200);
                }
            }
            continue;
        }
        // Planned freighters count together with existing routes, so ships on order do not exceed
        // the routes allowed.
        if (DrawAIBelow(4) == 2 && v.Has(kFreighter) && QueryTradeRouteCount() + freighters < allowedRoutes) {
            v.Order(kFreighter, kFreighter);
            v.BuyFreighter();
            continue;
        }
        if (QueryShipPlan(kShipPlanFreeResources) != 0 && (intelligence > 40 || year > 2190) && DrawAIBelow(4) == 1 &&
            constructors < sectors && QueryClass() == kCivMajorEmpire) {
            v.Order(kConstructor, kConstructor);
            if (intelligence > 20)
                v.SetProgress(int64_t(float(v.Cost()) / 1.5f));
            // This draw needs an intelligence of at least 26, so the head start above has already
            // been given. A cost of 90 goes from 60 to 150 points, and 300 is paid.
            if (v.Treasury() > 600 && DrawAIBelow(intelligence + 1) >= 26 && v.Ordered()) {
                v.SetProgress(int64_t(v.Progress()) + v.Cost());
                v.Pay(2 * int64_t(v.Progress()));
            }
            continue;
        }
        if ((d < 300 || m < 100) && v.Has(kAttacker) && maintenance < 60 && DrawAIBelow(6) == 1) {
            v.Order(kAttacker, kAttacker);
            continue;
        }
        if ((d < 300 || m < 100) && v.Has(kAttacker) && maintenance < 70 && freeSlots > 4 && DrawAIBelow(8) == 1) {
            v.Order(kLightWarship, kAttacker);
            v.BuyWarship(21, 8, 3);
            continue;
        }
        if (DrawAIBelow(4) == 2 && v.Has(kFortifier) && !guarded && freeSlots > 4) {
            v.Order(kFortifier, kFortifier);
            continue;
        }
        // With enemies about, the fortifier no longer depends on the draw of the rule above, and
        // it starts with two thirds of its cost done.
        if (!guarded && v.Has(kFortifier) && enemy != 0 && freeSlots > 4) {
            v.Order(kFortifier, kFortifier);
            v.SetProgress(int64_t(float(v.Cost()) / 1.5f));
            continue;
        }
        if ((d > 50 || m >= 91) && maintenance <= 69 && freeSlots >= 9 && DrawAIBelow(10) == 1) {
            // The same design as in the rules above, but with a code of its own that sets its
            // later role apart.
            v.Order(kFortifier, kPatrolFortifier);
            continue;
        }
        // A second chance for troop ships: an unguarded enemy star replaces the demand for a
        // military share above 100, though a share of 50 or less still fails the last draw.
        if (v.Has(kTroopShip) && QueryEnemyStarUnguarded() && DrawAIBelow(2) == 1 && troopShips <= 4 &&
            DrawAIBelow(m + 1) > 50) {
            v.Order(kTroopShip, kTroopShip);
            v.BuyTroopShip();
            continue;
        }
        if (enemy != 0 && v.Has(kFortifier) && int64_t(d) < enemy && freeSlots > 10 && DrawAIBelow(3) == 1) {
            v.Order(kFortifier, kFortifier);
            v.SetProgress(int64_t(float(v.Cost()) / 1.5f));
            continue;
        }
        // Comparing with the last project keeps a colony from building one constructor straight
        // after another.
        if (v.Has(kConstructor) && !v.IsDesign(colony->QueryLastMilitaryProject(), kConstructor) &&
            DrawAIBelow(3) == 1 && constructors < sectors && QueryClass() == kCivMajorEmpire) {
            v.Order(kConstructor, kConstructor);
            if (intelligence > 20)
                v.SetProgress(int64_t(float(v.Cost()) / 1.5f));
            if (v.Treasury() > 500 && intelligence > 40 && v.Ordered()) {
                // Here the raise is added to the head start: a cost of 90 goes from 60 to 120, and
                // 240 is paid.
                v.SetProgress(int64_t(v.Progress()) + int64_t(float(v.Cost()) / 1.5f));
                v.Pay(2 * int64_t(v.Progress()));
            }
            continue;
        }
        // From here on the rules are fallbacks that mostly need no luck to place an order, so that
        // a colony with money does not stay idle.
        if (v.Treasury() > 500 && m > 90 && v.Has(kHeavyWarship)) {
            v.Order(kHeavyWarship, kAttacker);
            if (DrawAIBelow(intelligence + 1) >= 21 && v.Remaining() > 0) {
                if (5 * v.Remaining() < v.Treasury()) {
                    v.Pay(5 * v.Remaining());
                    v.Complete();
                } else if (intelligence > 90 && 3 * v.Remaining() < v.Treasury()) {
                    v.Pay(v.Remaining());
                    v.Complete();
                    v.Lease(50);
                }
            }
            continue;
        }
        if (v.Treasury() >= 1 && m <= 119 && v.Has(kLightWarship)) {
            v.Order(kLightWarship, kAttacker);
            if (DrawAIBelow(intelligence + 1) >= 21 && 4 * v.Remaining() < v.Treasury() && v.Remaining() > 0) {
                // The ship is bought at the bare remaining cost, with a small lease added, once
                // the treasury holds more than four times that sum.
                v.Pay(v.Remaining());
                v.Complete();
                v.Lease(10);
            }
            continue;
        }
        // Reaching this rule means that the military share is above 119 or that no light warship
        // design exists.
        if (v.Treasury() > 500 && v.Has(kAttacker)) {
            v.Order(kAttacker, kAttacker);
            v.BuyWarship(41, 8, 4);
            continue;
        }
        // The draw stands before the strength test, so it is taken even when the empire turns out
        // to be strong enough.
        if (v.Treasury() >= 1 && v.Has(kLightWarship) && DrawAIBelow(3) == 0 && d <= 99) {
            v.Order(kLightWarship, kAttacker);
            v.BuyWarship(41, 8, 4);
            continue;
        }
        // The last resort repeats the freighter rule without its draw, so a free trade route is
        // filled when nothing else was ordered.
        if (v.Has(kFreighter) && QueryTradeRouteCount() + freighters < allowedRoutes) {
            v.Order(kFreighter, kFreighter);
            v.BuyFreighter();
        }
    }
}
