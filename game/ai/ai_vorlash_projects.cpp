// The Vorlash's ship projects: an ordered list of rules per colony with an early drive for
// defenders and freighters, and heavy warships bought outright or with leases.
#include "game/ai/ai_draw.h"
#include "game/ai/ai_planning_figures.h"
#include "game/ai/ai_project_order.h"
#include "game/ai/ai_ship_roles.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

namespace {

using namespace ai_ship_role;

// The defender rule below tests the same limit as a year under 2185, so the two must be changed
// together.
constexpr int32_t kLastEarlyYear = 2184;

} // namespace

// Each colony runs down the rules from top to bottom, and the first that matches places its order
// and returns, which ends that colony only. The order of the rules is thus their priority. Draws
// mostly stand among the conditions and are made only if those before them hold, so moving one
// changes the odds of later rules.
void AIVorlash::PlanMilitaryProjects() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // Read once before the colonies are visited, so orders placed during this pass do not change
    // these figures for later colonies.
    const EmpireFigures e = EmpireFigures::Read(*this, *galaxy);
    const int64_t I = e.intelligence, m = e.militaryShare, M = e.militaryStrength, E = e.enemyStrength;
    const int64_t SPS = e.sectors, UP = e.maintenanceShare, TROOPS = e.troopShips, FOREIGN = e.foreignUnguarded;
    const int64_t CONS = e.constructors, FRT = e.freighters, RES = e.freeResources;
    ForEachColonyToPlan(*this, *galaxy, [&](const ColonyFigures& c, ProjectOrder& o) {
        // Read anew for each colony, because lowerTargets may have reduced the plan for a colony
        // before it.
        const int64_t T = QueryShipPlan(kShipPlanTargetPlanets);
        const int64_t FREE = c.freeSlots, CSO = c.colonyShipsHere;
        auto lowerTargets = [this] { SetShipPlan(kShipPlanTargetPlanets, QueryShipPlan(kShipPlanTargetPlanets) - 1); };
        auto orderFreighter = [&] {
            o.Order(kFreighter, kFreighter);
            // The draw reaches at most I + 9, so an intelligence of 21 or less never pays to
            // finish the freighter.
            if (DrawAIBelow(I + 10) > 30 && o.Rem() < o.TR()) {
                o.Pay(2 * o.C() - o.P());
                o.Complete();
            }
        };

        // Tested even if the colony already has a project, as is the later defender rule; the
        // others apply to idle colonies only.
        if (T != 0 && e.year < 2185 && E != 0 && o.Has(kDefender) && !c.hasDefenders) {
            o.Order(kDefender, kDefender);
            o.Buy(4, 4);
            return;
        }
        // Each order here takes one off the target plan, so the early drive ends by itself when
        // the plan reaches 0.
        if (!c.project && T != 0 && e.year <= kLastEarlyYear && CSO <= 1) {
            o.Order(kColonyShip, kColonyShip);
            lowerTargets();
            // Up to intelligence 40 this branch is certain, and the payment inside it needs at
            // least 21. Higher values may draw 41 or more and buy instead.
            if (DrawAIBelow(I + 1) < 41) {
                if (DrawAIBelow(I + 1) > 20 && 10 * o.C() < o.TR()) {
                    o.Pay(4 * o.C());
                    o.Complete();
                }
            } else {
                o.Buy(5, 3);
            }
            return;
        }
        // Matters only after the early years, since until then the rule above has taken every idle
        // colony with a target left and fewer than two colony ships. A colony that could build
        // defenders but has none falls through to the defender rule.
        if (!c.project) {
            if (T != 0 && c.hasDefenders && CSO < 2) {
                o.Order(kColonyShip, kColonyShip);
                return;
            }
            if (!o.Has(kDefender) && CSO < 2 && T != 0) {
                o.Order(kColonyShip, kColonyShip);
                lowerTargets();
                return;
            }
        }
        if (!c.hasDefenders && o.Has(kDefender)) {
            o.Order(kDefender, kDefender);
            o.Buy(3, 10);
            return;
        }
        // From here on only idle colonies are planned.
        if (c.project)
            return;
        if (!o.NamesLast(kConstructor) && DrawAIBelow(I + 1) > 10 && CONS < SPS && M > 100 && m > 150 &&
            1.5f * float(E) < float(M) && DrawAIBelow(3) > 0 && e.majorEmpire()) {
            o.Order(kConstructor, kConstructor);
            if (I > 20)
                o.HeadStart();
            if (o.TR() > 500 && I > 40) {
                o.AddP(o.C());
                // The amount is 1.5 times P(), taken after AddP() and rounded up by the
                // truncation: with TR() 1000 and P() 201, 698.5 becomes 698 and 302 is paid.
                o.Pay(o.TR() - int64_t(float(o.TR()) - 1.5f * float(o.P())));
            }
            return;
        }
        // Every two freighters count as one route already provided for: 3 routes and 5 freighters
        // make 5, so at least 6 must be allowed. This first chance also needs more than twice the
        // enemy's strength; the same rule returns after the heavy warships without that condition.
        if (DrawAIBelow(5) > 2 && o.Has(kFreighter) && e.routes + FRT / 2 < e.allowedRoutes && 2 * E < M) {
            orderFreighter();
            return;
        }
        if (m > 80 && o.Has(kHeavyWarship) && UP < 50 && DrawAIBelow(15) < 10 && o.Turns(kHeavyWarship) < 100) {
            o.Order(kHeavyWarship, kAttacker);
            if (DrawAIBelow(I) > 20) {
                // With C() at 100, a TR() of 2500 pays 400 and one of 1500 leases with 20. At 900
                // neither applies, and only an intelligence above 80 with Rem() under 450 finishes
                // the ship.
                if (10 * o.C() < o.TR()) {
                    if (20 * o.C() < o.TR())
                        o.Pay(4 * o.C());
                    else
                        o.Lease(1, o.C() / 5);
                    o.Complete();
                } else if (I > 80 && 2 * o.Rem() < o.TR()) {
                    o.Pay(2 * o.Rem());
                    o.Complete();
                }
            }
            return;
        }
        if (DrawAIBelow(5) > 2 && o.Has(kFreighter) && e.routes + FRT / 2 < e.allowedRoutes) {
            orderFreighter();
            return;
        }
        // A second chance for constructors with a lower military share, but only while free
        // resources remain. It drops the comparison with the enemy's strength.
        if (!o.NamesLast(kConstructor) && RES != 0 && DrawAIBelow(I + 1) > 30 && CONS < SPS && m > 50 &&
            DrawAIBelow(3) > 0 && e.majorEmpire()) {
            o.Order(kConstructor, kConstructor);
            if (I > 20)
                o.HeadStart();
            if (o.TR() > 200 && DrawAIBelow(I + 1) > 30)
                o.TopUp(1);
            return;
        }
        // Falling short on either figure is enough: strength 500 with a share of 80 still passes.
        if (!(M > 299 && m > 99) && o.Has(kAttacker) && UP <= 59 && DrawAIBelow(4) == 1 && FREE >= 11) {
            o.Order(kAttacker, kAttacker);
            return;
        }
        if (!(M > 299 && m > 99) && o.Has(kAttacker) && DrawAIBelow(20) == 1) {
            o.Order(kLightWarship, kAttacker);
            if (DrawAIBelow(I + 1) > 20 && 8 * o.Rem() < o.TR()) {
                o.Complete();
                o.Pay(5 * o.C());
            }
            return;
        }
        if (DrawAIBelow(8) == 2 && o.Has(kFortifier) && !c.defended && FREE > 8) {
            o.Order(kFortifier, kFortifier);
            return;
        }
        // Unlike the one in eight chance above, this is certain for an undefended colony once
        // there is enemy strength, and it accepts 7 or 8 free slots too.
        if (!c.defended && o.Has(kFortifier) && E != 0 && FREE > 6) {
            o.Order(kFortifier, kFortifier);
            o.HeadStart();
            o.Lease(1, 20);
            return;
        }
        // Troop ships are ordered until they outnumber twice the targets plus two: 3 targets allow
        // orders up to a count of 8. A military share of 50 or less never passes the draw.
        if (o.Has(kTroopShip) && FOREIGN && 2 * FOREIGN + 2 >= TROOPS && DrawAIBelow(m + 1) > 50) {
            o.Order(kTroopShip, kTroopShip);
            if (o.TR() > 500)
                o.TopUp(1);
            return;
        }
        if (!o.NamesLast(kConstructor) && DrawAIBelow(3) == 1 && CONS < SPS && m > 50 && e.majorEmpire()) {
            o.Order(kConstructor, kConstructor);
            if (I > 20)
                o.HeadStart();
            if (o.TR() > 500 && DrawAIBelow(I + 1) > 40) {
                o.Complete();
                o.Pay(2 * o.C());
            }
            return;
        }
        // Heavy warships again, with a looser upkeep limit and no limit on turns, but a higher
        // military share.
        if (o.Has(kHeavyWarship) && o.TR() > 100 && m > 100 && UP < 60 && DrawAIBelow(3) == 1) {
            o.Order(kHeavyWarship, kAttacker);
            if (DrawAIBelow(I) > 30 && 3 * o.Rem() < o.TR()) {
                o.Complete();
                o.Lease(1, 100);
            }
            return;
        }
        if (o.Has(kSpecialWeapon) && m > 200 && DrawAIBelow(4) == 1) {
            o.Order(kSpecialWeapon, kAttacker);
            return;
        }
        if (o.Has(kLightWarship) && !(M > 99 && m > 49) && UP <= 69 && FREE >= 11 && DrawAIBelow(4) == 1) {
            o.Order(kLightWarship, kAttacker);
            return;
        }
        // Here one sufficient figure is enough, strength above 50 or a share of 71 and more, so
        // these patrol and escort rules leave out only empires weak in both.
        if (o.Has(kLightWarship) && !(M <= 50 && m < 71) && UP <= 69 && FREE >= 7 && DrawAIBelow(12) == 1) {
            o.Order(kLightWarship, kPatrolFortifier);
            return;
        }
        if (o.Has(kFortifier) && !(M <= 50 && m < 91) && UP <= 69 && FREE >= 7 && DrawAIBelow(4) == 1) {
            o.Order(kFortifier, kPatrolFortifier);
            return;
        }
        // The same test as the light patrol rule with less room needed, so colonies with 5 or 6
        // free slots can still get an escort.
        if (o.Has(kLightWarship) && !(M <= 50 && m < 71) && UP <= 69 && FREE >= 5 && DrawAIBelow(4) == 1) {
            o.Order(kLightWarship, kEscortWarship);
            return;
        }
        if (o.TR() > 500 && o.Has(kAttacker) && UP < 60 && FREE >= 11 && DrawAIBelow(4) == 1) {
            o.Order(kAttacker, kAttacker);
            if (DrawAIBelow(I + 1) > 40)
                o.Buy(4, 2);
            return;
        }
        // Whatever fails the attacker's conditions, or draws 0 or 1, gets a last chance at a
        // constructor and otherwise stays without an order.
        if (!o.Has(kAttacker) || FREE < 11 || UP > 59 || DrawAIBelow(5) < 2) {
            if (DrawAIBelow(I + 1) > 20 && CONS < SPS && DrawAIBelow(4) > 0 && e.majorEmpire()) {
                o.Order(kConstructor, kConstructor);
                if (I > 20)
                    o.HeadStart();
                if (o.TR() > 800 && DrawAIBelow(I + 1) > 30)
                    o.TopUp(2);
            }
            return;
        }
        // Reached only with the attacker available, 11 or more free slots and upkeep of 59 or
        // less, so nothing needs testing again.
        o.Order(kAttacker, kAttacker);
    });
}
