// The Quorin's ship projects: an ordered list of rules per colony, with an early drive for colony
// ships while the galaxy is young, troop ships against unguarded stars and constructors, and heavy
// warships bought with leases.
#include <cmath>

#include "game/ai/ai_draw.h"
#include "game/ai/ai_planning_figures.h"
#include "game/ai/ai_project_order.h"
#include "game/ai/ai_ship_roles.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

namespace {

using namespace ai_ship_role;

constexpr int64_t kHumanPlayer = 0;

} // namespace

// Runs each colony through the rules from top to bottom; the first rule that matches gives the
// order and returns, so their sequence is their priority. The empire's figures are read once, but
// the treasury is asked anew through o.TR() and reflects what earlier colonies spent. Draws are
// made inside the conditions, so moving an operand changes how many draws take place.
void AIQuorin::PlanMilitaryProjects() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const EmpireFigures e = EmpireFigures::Read(*this, *galaxy);
    const int64_t I = e.intelligence, m = e.militaryShare, M = e.militaryStrength, E = e.enemyStrength;
    const int64_t SPS = e.sectors, UP = e.maintenanceShare, TROOPS = e.troopShips, FOREIGN = e.foreignUnguarded;
    const int64_t CONS = e.constructors, FRT = e.freighters, RES = e.freeResources;
    const classCivilization* human = galaxy->FindCivilization(int32_t(kHumanPlayer));
    const bool humanAtWar = human && human->QueryRelation(QueryIndex()) == kRelationWar;
    // The factor shrinks as the difficulty rises: 20 gives the root of 100, which is 10, and 104
    // gives 4. The difficulty must not exceed 120, or the root is not a number.
    const float difficultyRoot = std::sqrt(float(120 - e.difficulty));
    ForEachColonyToPlan(*this, *galaxy, [&](const ColonyFigures& c, ProjectOrder& o) {
        // Read again for each colony, because lowerTargets may have reduced it for an earlier one.
        // Within one colony T keeps its first value.
        const int64_t T = QueryShipPlan(kShipPlanTargetPlanets);
        const int64_t FREE = c.freeSlots, CSO = c.colonyShipsHere;
        auto lowerTargets = [this] { SetShipPlan(kShipPlanTargetPlanets, QueryShipPlan(kShipPlanTargetPlanets) - 1); };
        // Rules 14 and 21: a heavy warship leased when the price fits, else bought by a clever empire.
        auto buyHeavyWarship = [&] {
            if (DrawAIBelow(I) < 21)
                return;
            // The price only tests whether the empire is rich enough; it is not paid here. With
            // factor 10 and 50 points remaining, a treasury above 500 completes the ship and takes
            // a lease with base 200.
            const float price = difficultyRoot * float(o.Rem());
            if (price < float(o.TR())) {
                o.Complete();
                o.Lease(1, 200);
            } else if (I > 90 && 2 * o.Rem() < o.TR()) {
                o.Pay(2 * o.Rem());
                o.Complete();
            }
        };
        // Rules 27 and 29: buy 4/3, else a very clever empire buys 3/2.
        auto buyOrStretch = [&] {
            if (DrawAIBelow(I) < 11)
                return;
            // With 100 points remaining, a treasury of 450 passes the test of 400 and pays 300. At
            // 350 it fails, and only an empire with intelligence above 90 goes on to Buy(3, 2),
            // which needs more than 300 and pays 200.
            if (4 * o.Rem() < o.TR()) {
                o.Pay(3 * o.Rem());
                o.Complete();
            } else if (I > 90) {
                o.Buy(3, 2);
            }
        };
        auto buyFreighter = [&] {
            if (DrawAIBelow(I + 10) > 20 && o.Rem() < o.TR()) {
                // Charges the full cost on top of what remains, though the test looks only at the
                // remainder. With cost 100 and progress 40 the treasury must exceed 60, and 160 is
                // paid.
                o.Pay(2 * o.C() - o.P());
                o.Complete();
            }
        };

        // This rule does not look at c.project, so an undefended colony may drop a running project
        // for a defender. Order comes before Buy, which works on the cost and progress of the
        // colony's project.
        if (T != 0 && e.year < 2185 && E != 0 && o.Has(kDefender) && !c.hasDefenders) {
            o.Order(kDefender, kDefender);
            o.Buy(4, 4);
            return;
        }
        // The drive for colony ships lasts half as many years as the galaxy has sectors per side:
        // with 10 sectors, the first five years. Each order uses up one target planet, so later
        // colonies see fewer.
        if (!c.project && T != 0 && e.year < kFirstYear + SPS / 2 && CSO <= 1) {
            o.Order(kColonyShip, kColonyShip);
            lowerTargets();
            // Intelligence of 71 or more, or a first draw above 30, leads to Buy(3, 3). Otherwise
            // a second draw decides between the more cautious Buy(5, 4) and building at the normal
            // pace.
            if (DrawAIBelow(I + 1) <= 30 && I < 71) {
                if (DrawAIBelow(I + 1) >= 21)
                    o.Buy(5, 4);
            } else {
                o.Buy(3, 3);
            }
            return;
        }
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
        // An undefended colony never gets past this rule while a defender design exists. Further
        // down, a colony either has defenders or belongs to an empire without such a design.
        if (!c.hasDefenders && o.Has(kDefender)) {
            o.Order(kDefender, kDefender);
            o.Buy(3, 10);
            return;
        }
        // The colonies stopped here are undefended ones whose project is still running. All rules
        // below can rely on the colony being idle, so they do not test c.project again.
        if (c.project)
            return;
        // Two troop ships per unguarded star plus a reserve: with 3 such stars the rule holds up
        // to 8 ships. TROOPS is from the snapshot, so orders given to earlier colonies in this run
        // do not raise it.
        if (o.Has(kTroopShip) && FOREIGN && 2 * FOREIGN + 2 >= TROOPS && DrawAIBelow(m + 1) > 50) {
            o.Order(kTroopShip, kTroopShip);
            if (o.TR() >= 501)
                o.TopUp(1);
            return;
        }
        // While at war with civilization 0 the empire needs more than twice the enemy's strength.
        // Against an enemy strength of 40, a strength of 60 is enough only without that war, and
        // 81 is enough either way. NamesLast keeps a colony from ordering two constructors in a
        // row.
        if (!o.NamesLast(kConstructor) && RES != 0 && DrawAIBelow(I + 1) > 6 && CONS < SPS &&
            (2 * E < M || (E < M && !humanAtWar)) && DrawAIBelow(100) > 20 && e.majorEmpire()) {
            o.Order(kConstructor, kConstructor);
            o.AddP(o.C() / 2);
            if (!(DrawAIBelow(I + 1) < 11 || o.TR() < 201))
                o.TopUp(1);
            return;
        }
        if (DrawAIBelow(3) == 1 && FREE > 6 && e.year > 2190 && o.Has(kFortifier) && !c.defended) {
            o.Order(kFortifier, kFortifier);
            return;
        }
        // Strength blocks this rule only when both limits are passed; a strong empire with a
        // military share of 149 or less still builds attackers.
        if (!(M > 99 && m > 149) && o.Has(kAttacker) && UP <= 59 && FREE >= 9 && DrawAIBelow(20) >= 9) {
            o.Order(kAttacker, kAttacker);
            return;
        }
        // Planned freighters count half, rounded down, against the allowed routes: 3 routes and 3
        // freighters make 4, which still leaves room if 5 are allowed.
        if (DrawAIBelow(3) == 1 && o.Has(kFreighter) && e.routes + FRT / 2 < e.allowedRoutes) {
            o.Order(kFreighter, kFreighter);
            buyFreighter();
            return;
        }
        if (!o.NamesLast(kConstructor) && DrawAIBelow(I + 1) > 20 && CONS < SPS / 2 && m >= 81 && 2 * E < M &&
            DrawAIBelow(5) > 1 && M > 50 && DrawAIBelow(100) > 5 && e.majorEmpire()) {
            o.Order(kConstructor, kConstructor);
            o.AddP(o.C() / 2);
            // The half cost added above is charged as well, since TopUp pays for the whole new
            // progress. At cost 100 from zero, progress goes from 50 to 150 and 450 is paid.
            if (I > 30 && o.TR() > 500)
                o.TopUp(3);
            return;
        }
        if (DrawAIBelow(10) == 1 && FREE >= 9 && e.year >= 2191 && o.Has(kAttacker) && !c.defended) {
            // The ship has the attacker's design but carries the fortifier's role code.
            o.Order(kAttacker, kFortifier);
            return;
        }
        // The division rounds down: with 10 sectors per side the limit is 2, so the rule holds for
        // 0 to 2 troop ships.
        if (o.Has(kTroopShip) && SPS / 4 >= TROOPS && DrawAIBelow(m + 1) > 50) {
            o.Order(kTroopShip, kTroopShip);
            if (o.TR() >= 501)
                o.TopUp(1);
            return;
        }
        // Turns returns 0 without a design, which would pass the limit of 100, so Has must be
        // tested as well.
        if (o.Has(kHeavyWarship) && !o.NamesLast(kHeavyWarship) && m >= 81 && UP < 50 && DrawAIBelow(m + 1) < 200 &&
            o.Turns(kHeavyWarship) < 100 && FREE > 3) {
            o.Order(kHeavyWarship, kAttacker);
            buyHeavyWarship();
            return;
        }
        // Gives freighters a second chance in the same run; with none planned, the draw does not
        // matter.
        if ((DrawAIBelow(5) == 3 || FRT == 0) && o.Has(kFreighter) && e.routes + FRT / 2 < e.allowedRoutes) {
            o.Order(kFreighter, kFreighter);
            buyFreighter();
            return;
        }
        if (!c.defended && FREE > 5 && o.Has(kFortifier) && E != 0) {
            o.Order(kFortifier, kFortifier);
            if (o.TR() >= 1001) {
                o.HeadStart();
                // Pays for the progress just set, so HeadStart must come first. A cost of 150
                // gives progress 100 and a payment of 300.
                o.Pay(3 * o.P());
            }
            return;
        }
        if (m >= 81 && FREE > 4 && o.Has(kSpecialWeapon) && DrawAIBelow(15) == 1) {
            o.Order(kSpecialWeapon, kAttacker);
            if (!(DrawAIBelow(I + 1) < 21) && 8 * o.Rem() < o.TR()) {
                o.Complete();
                // After Complete nothing remains, so the payment is based on the full cost and
                // earlier progress brings no discount.
                o.Pay(o.C());
            }
            return;
        }
        if (RES != 0 && DrawAIBelow(I + 1) > 10 && CONS < SPS && m > 50 && E < M && DrawAIBelow(100) > 10 &&
            e.majorEmpire()) {
            o.Order(kConstructor, kConstructor);
            if (DrawAIBelow(I + 1) > 20)
                o.HeadStart();
            // Works on top of the head start if that was granted: at cost 90, progress goes from
            // 60 to 150 and 300 is paid.
            if (o.TR() > 500 && DrawAIBelow(I + 1) > 25)
                o.TopUp(2);
            return;
        }
        if (E < M && DrawAIBelow(30) >= 6 && CONS < SPS && m >= 71 && e.majorEmpire()) {
            o.Order(kConstructor, kConstructor);
            if (I > 20)
                o.HeadStart();
            if (o.TR() > 100 && DrawAIBelow(I + 1) > 10) {
                o.Complete();
                o.Pay(2 * o.C());
            }
            return;
        }
        if (o.Has(kTroopShip) && TROOPS <= 2 && DrawAIBelow(m + 1) > 50) {
            o.Order(kTroopShip, kTroopShip);
            if (o.TR() >= 501)
                o.TopUp(1);
            return;
        }
        // Has the same limits as the earlier heavy warship rule, written the other way round, but
        // leaves out NamesLast. A colony whose last order was a heavy warship can therefore order
        // another one here.
        if (m >= 81 && o.Has(kHeavyWarship) && UP <= 49 && DrawAIBelow(m + 1) <= 199 && o.Turns(kHeavyWarship) <= 99 &&
            FREE >= 4) {
            o.Order(kHeavyWarship, kAttacker);
            buyHeavyWarship();
            return;
        }
        if (!(M > 299 && m > 149) && o.Has(kAttacker) && UP <= 59 && FREE >= 9 && DrawAIBelow(20) >= 11) {
            o.Order(kAttacker, kAttacker);
            return;
        }
        if (!(M > 199 && m > 99) && FREE >= 9 && o.Has(kAttacker) && DrawAIBelow(7) == 1) {
            o.Order(kLightWarship, kAttacker);
            if (!(DrawAIBelow(I + 1) < 21) && 8 * o.Rem() < o.TR()) {
                o.Complete();
                o.Pay(3 * o.C());
            }
            return;
        }
        if (DrawAIBelow(15) == 2 && FREE >= 9 && o.Has(kFortifier) && !c.defended) {
            o.Order(kFortifier, kFortifier);
            return;
        }
        if (o.Has(kTroopShip) && SPS / 3 >= TROOPS && DrawAIBelow(5) == 3 && DrawAIBelow(m + 1) > 10) {
            o.Order(kTroopShip, kTroopShip);
            if (o.TR() >= 501)
                o.TopUp(1);
            return;
        }
        // A weak empire is kept out only if its strength is at most 50 and its military share is
        // below 91; either one above its limit opens the rule.
        if (o.Has(kFortifier) && !(M <= 50 && m < 91) && UP <= 69 && FREE >= 7 && DrawAIBelow(20) == 1) {
            o.Order(kFortifier, kPatrolFortifier);
            return;
        }
        if (o.TR() > 100 && m >= 81 && o.Has(kHeavyWarship) && DrawAIBelow(3) == 1 && UP < 60 && FREE > 4) {
            o.Order(kHeavyWarship, kAttacker);
            buyOrStretch();
            return;
        }
        if (o.TR() > 500 && o.Has(kAttacker) && DrawAIBelow(5) == 2 && FREE >= 9 && UP < 60) {
            o.Order(kAttacker, kAttacker);
            if (DrawAIBelow(I + 1) >= 41)
                o.Buy(4, 2);
            return;
        }
        // A stronger empire tries a constructor and, if that fails, goes on to the last rules. One
        // that is equal or weaker builds a heavy warship if it can. With 10 sectors per side the
        // constructor limit is 15, so up to 14 may already be planned.
        if (E < M) {
            if (DrawAIBelow(I + 1) > 10 && 1.5f * float(SPS) > float(CONS) && DrawAIBelow(100) > 10 &&
                e.majorEmpire()) {
                o.Order(kConstructor, kConstructor);
                if (I > 20)
                    o.HeadStart();
                if (o.TR() > 0 && DrawAIBelow(I + 1) > 30)
                    o.AddP(o.C());
                return;
            }
        } else if (o.Has(kHeavyWarship) && FREE > 2) {
            o.Order(kHeavyWarship, kAttacker);
            buyOrStretch();
            return;
        }
        // The last attacker needs a treasury of at least 501, the design, 9 free slots and a
        // maintenance share of at most 59. If one is lacking, a stronger major empire orders a
        // constructor and the others leave the colony idle.
        if (o.TR() < 501 || !o.Has(kAttacker) || FREE < 9 || UP > 59) {
            if (E < M && e.majorEmpire()) {
                o.Order(kConstructor, kConstructor);
                if (I > 50)
                    o.HeadStart();
                if (o.TR() >= 801 && DrawAIBelow(I + 1) >= 11) {
                    o.Complete();
                    o.Pay(2 * o.C());
                }
            }
            return;
        }
        o.Order(kAttacker, kAttacker);
        if (DrawAIBelow(I + 1) >= 31)
            o.Buy(4, 2);
    });
}
