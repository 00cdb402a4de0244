/*
 * Scores the ship roles of a colony, lets one random draw per role pick a winner, orders it and
 * perhaps buys it at once. PlanProjectsByWeightedDraw reads the empire's figures once and runs a
 * fresh ColonyDraw for each colony that needs a project, while ScoreRoles stops after the scoring.
 * Both styles share the same role blocks and differ in block order, ranges and multipliers. The
 * sequence of random draws is part of the behaviour: adding, removing or reordering a draw shifts
 * the ones after it, and the scripted tests count them.
 */
#include "game/ai/ai_weighted_draw.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/debug_log.h"
#include "game/ai/ai_draw.h"
#include "game/ai/ai_planning_figures.h"
#include "game/ai/ai_project_order.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

namespace {

// Must match the array lengths in RoleScores, since Score copies this many entries into them.
constexpr int32_t kRoles = 15;
// The order fixes which block takes which random draw, and it decides whether block 14 changes
// role 2's score after block 2 has run (Selvarin) or before (Brelith). Roles 0, 6, 9, 12 and 13
// have no block and keep a score of 0.
constexpr int32_t kSelvarinBlocks[] = {1, 11, 7, 5, 10, 8, 2, 14, 4, 3};
constexpr int32_t kBrelithBlocks[] = {1, 11, 7, 14, 5, 10, 8, 2, 4, 3};

int64_t R(int64_t n) {
    return DrawAIBelow(n);
}

// The base must not be negative, as a fractional power of it would be NaN. The fraction is
// dropped: 60^1.3 gives 204.
int64_t PowTrunc(int64_t base, float exponent) {
    return int64_t(std::pow(float(base), exponent));
}

int64_t Scale(int64_t value, float factor) {
    return int64_t(float(value) * factor);
}

// A score's draws in their order: each whose condition holds adds a draw below its range.
struct ScoreDraw {
    bool when;
    int64_t below;
};

// A row whose condition fails takes no random number at all. The conditions are evaluated when the
// list is built, before the first draw.
void AddDraws(int64_t& score, std::initializer_list<ScoreDraw> draws) {
    for (const ScoreDraw& draw : draws)
        if (draw.when)
            score += R(draw.below);
}

// One colony's scores and purchase bonuses.
class ColonyDraw {
public:
    // Keeps only a reference to the empire's figures, so they must outlive this object.
    ColonyDraw(AIP1& civ, classGalaxy& galaxy, classColony& colony, const EmpireFigures& e, DrawStyle style)
        : civ_(civ), o_(civ, galaxy, colony), e_(e), c_(ColonyFigures::Read(colony)), s_(style == DrawStyle::Selvarin) {
    }

    // The blocks add to a_ and b_, which start at zero with the object, so a second call would
    // pile new scores on the old ones.
    RoleScores Score() {
        for (const int32_t role : s_ ? kSelvarinBlocks : kBrelithBlocks)
            RunBlock(role);
        RoleScores scores;
        for (int32_t k = 0; k < kRoles; ++k) {
            scores.score[k] = a_[k];
            scores.bonus[k] = b_[k];
        }
        return scores;
    }

    // Threshold and urge are drawn before the winner is known, so a colony that ends without an
    // order has still used those draws.
    void Run() {
        Score();
        const uint64_t threshold = Threshold();
        uint64_t urge = Urge();
        int32_t winner = -1;
        int64_t best = 0;
        for (int32_t k = 0; k < kRoles; ++k) {
            // Each role draws from 0 up to its score, so a high score makes winning likelier but
            // not certain, and a score of 0 can't win. A role with score 0 still takes its draw.
            // Equal draws stay with the lower role.
            const int64_t x = R(a_[k] + 1);
            if (x > best) {
                best = x;
                winner = k;
            }
        }
        if (winner < 0)
            return;
        OrderWinner(winner);
        Purchase(winner, threshold, urge);
    }

private:
    // Read anew at each use, unlike the figures in e_, because an order for a colony ship lowers
    // the plan while the colonies are being worked through.
    int64_t T() const { return civ_.QueryShipPlan(kShipPlanTargetPlanets); }

    // A and B refer straight to this role's entries, so an early return at a gate leaves whatever
    // is there, which is 0 except where block 14 has already raised role 2 for the Brelith.
    void RunBlock(int32_t role) {
        const int64_t I = e_.intelligence, m = e_.militaryShare, M = e_.militaryStrength, E = e_.enemyStrength;
        const int64_t FREE = c_.freeSlots, UP = e_.maintenanceShare, RES = e_.freeResources;
        const int64_t SPS = e_.sectors, CONS = e_.constructors, FRT = e_.freighters, TROOPS = e_.troopShips;
        const int64_t FOREIGN = e_.foreignUnguarded, YEAR = e_.year, ROUTES = e_.routes, MAXR = e_.allowedRoutes;
        const bool HASDEF = c_.hasDefenders, DEF = c_.defended;
        int64_t& A = a_[role];
        int64_t& B = b_[role];
        switch (role) {
        case 1:
            if (!(o_.Has(1) && FREE > 12))
                return;
            A += R(5);
            if (!HASDEF) {
                if (YEAR >= 2185) {
                    A += 200;
                    B += s_ ? I * 10 : I * 3;
                } else {
                    A += R(50);
                    B += R(100);
                }
            }
            // Comes after the additions so that it scales all of them: 3 + 20 with bonus 40
            // becomes 46 with bonus 400.
            if (E != 0) {
                A *= 2;
                B *= 10;
            }
            return;
        case 11:
            if (!(!DEF && FREE > 11 && o_.Has(11)))
                return;
            if (RES != 0) {
                A += R(20);
                B += R(I + 5);
            } else if (E < 51) {
                A += R(10);
                B += R(I + 5);
            } else {
                A += R(30);
                B += R(2 * I + 5);
            }
            return;
        case 7:
            // The ship count is a snapshot while the target count falls with each order: with 2
            // targets and no colony ships, two orders close this gate for the colonies that
            // follow.
            if (!(e_.colonyShips < T() && c_.colonyShipsHere < 2))
                return;
            if (YEAR < 2182 && T() != 0) {
                A += R(50);
                B += R(PowTrunc(I + 1, 1.3f) + 5);
            }
            if (E < 10)
                A += R(100);
            A += R(I + 1);
            return;
        case 5: {
            if (!(o_.Has(5) && UP < 60 && FREE > 3))
                return;
            const int64_t w = o_.Months(5);
            // The rows add up rather than exclude each other: m 198 passes three of them, for up
            // to 19 + 4 + 9 in the Selvarin's case.
            AddDraws(A, {{m > 200, 20}, {m > 150, s_ ? 20 : 30}, {m > 100, 5}, {m > 40, 10}});
            // A long build raises only the purchase bonus, while 19 months or fewer raises the
            // score itself.
            if (w > 19)
                B += R(I + 5);
            else
                A += R(25);
            if (s_ && w < 10)
                A *= 2;
            B += R(I / 3 + 5);
            if (!s_ && M < E)
                A *= 5;
            return;
        }
        case 10:
            // This block has no gate on designs or free slots, so role 10 can score in any colony.
            if (RES != 0 && HASDEF) {
                A += R(10);
                B += R(PowTrunc(I / 2, 1.4f) + 1);
            }
            if (CONS < SPS) {
                A += R(10);
                B += s_ ? R(I + 1) : R(2 * I + 10);
            }
            if (CONS < 2) {
                A += R(10);
                B += 5;
            }
            AddDraws(A, {{m > 100, 5}, {m > 50, 5}, {m > 150, 10}});
            if (s_) {
                AddDraws(A, {{m > 150 && E < 20, 20}, {m > 250 && E < 100, 200}});
                if (m > 200) {
                    A += R(100);
                    B += 5;
                }
                if (ROUTES + FRT / 2 < MAXR)
                    A += R(5);
                // Where both this test and the next hold, the factors compound with truncation in
                // between: 4 becomes 6, then 9.
                if (E < 10 && T() == 0 && HASDEF) {
                    A = Scale(A, 1.5f);
                    B += R(I + 1);
                }
                if (E < 10 && T() == 0 && DEF)
                    A = Scale(A, 1.5f);
                if (M < E)
                    A /= 2;
            } else {
                AddDraws(A, {{m > 200, 10}, {m > 250, 20}, {m > 400, 50}});
                // The division is in whole numbers: with five sectors SPS / 3 is 1, so only an
                // empire without constructors qualifies.
                if (E < 10 && m > 50 && CONS < SPS / 3 && T() == 0 && HASDEF) {
                    A *= 4;
                    B += R(I + 1);
                }
                if (M < E)
                    A /= 5;
            }
            if (SPS < CONS)
                B /= 5;
            if (o_.NamesLast(10))
                A /= 2;
            return;
        case 8:
            if (!o_.Has(8))
                return;
            // Two freighters count as one future route and an odd one is dropped: 3 freighters and
            // no routes count as 1.
            if (ROUTES + FRT / 2 < MAXR)
                A += R(20);
            // The factors from here on only scale the draw above, so once the routes are filled
            // the score stays 0 whatever else holds.
            if (RES == 0)
                A = Scale(A, 1.5f);
            if (E < 10)
                A *= 2;
            if (s_ && ROUTES < 2) {
                A = Scale(A, 1.5f);
                B += R(2 * I + 1);
            } else if (!s_ && ROUTES < 2 && FRT == 0) {
                A *= 5;
                B += R(2 * I + 1);
            }
            if (E < 10 && T() == 0 && HASDEF)
                A = Scale(A, 1.2f);
            if (m > 120 && E < 10 && T() == 0 && HASDEF)
                A = Scale(A, 1.5f);
            return;
        case 2: {
            if (!(o_.Has(2) && FREE > 5))
                return;
            const int64_t w = o_.Months(2);
            const bool calm = T() == 0 && HASDEF && M < 50;
            if (s_) {
                AddDraws(A, {{m < 50, 20},
                             {calm, 20},
                             {!o_.Has(5), 10},
                             {m < 50, 10},
                             {m < 80, 10},
                             {m < 80, 5},
                             {RES == 0, 10},
                             {YEAR > 2185, 6},
                             {true, 3}});
            } else {
                AddDraws(A, {{m < 50, 4}, {calm, 4}, {m < 80, 3}, {m > 80, 8}});
                // Triples only what the rows above gave; the two rows below are added unscaled.
                // Moving it would change the score.
                if (RES == 0)
                    A *= 3;
                AddDraws(A, {{YEAR > 2185, 6}, {true, 3}});
            }
            if (w > 9)
                B += R(2 * I + 1);
            else
                A += R(3);
            if (!s_ && !o_.Has(5))
                A *= 3;
            // The test for 30 also keeps the divisor from being 0. Whole-number division makes the
            // effect stepwise: upkeep 31 divides by 1, 40 by 2 and 100 by 5.
            if (UP > 30 && o_.Has(5))
                A /= UP / 20;
            return;
        }
        case 14: {
            if (!(o_.Has(14) && FREE > 1))
                return;
            const int64_t w = o_.Months(14);
            if (s_) {
                A += R(5);
                if (w < 10)
                    A += R(5);
            } else {
                A += R(2);
                if (w < 10 && m > 100 && E > 50)
                    A += R(10);
            }
            // Strong empires favour the plain attacker over the special weapon.
            if (m > 150)
                a_[2] += R(5);
            // For the Selvarin this doubles a finished role 2 score, 6 + 2 = 8 becoming 16. For
            // the Brelith role 2 holds only the draw just added, so 2 becomes 3 and block 2 then
            // builds on it.
            if (m > 300 && E > 50)
                a_[2] = s_ ? a_[2] * 2 : Scale(a_[2], 1.5f);
            return;
        }
        case 4: {
            if (!(o_.Has(4) && FREE > 11))
                return;
            const int64_t w = o_.Months(4);
            const bool calm = T() == 0 && HASDEF && M < 50;
            if (s_) {
                AddDraws(A, {{m < 50, 10},
                             {calm, 10},
                             {!o_.Has(5), 5},
                             {m < 50, 5},
                             {m < 80, 5},
                             {m < 80, 2},
                             {RES == 0, 10},
                             {m > 200, 10},
                             {YEAR > 2185, 3},
                             {true, 6}});
            } else {
                AddDraws(A, {{m < 40, 20}, {calm, 10}, {!o_.Has(5), 5}, {m < 50, 5}, {m < 80, 5}});
                if (m < 80)
                    B = R(PowTrunc(I, 1.3f) + 5);
                AddDraws(A, {{m < 80, 2}, {RES == 0, 10}, {m > 200, 10}, {YEAR > 2185, 3}, {true, 8}});
            }
            if (w > 9)
                B += R(2 * I + 1);
            else
                A *= 2;
            // Unlike role 2, the cut for upkeep applies here whether or not the empire has a
            // design for role 5.
            if (UP > 30)
                A /= UP / 20;
            return;
        }
        case 3:
            if (!o_.Has(3))
                return;
            // One unguarded foreign star keeps the Selvarin adding until they have 4 troop ships,
            // the Brelith until 2.
            if (s_ && TROOPS < 4 * FOREIGN) {
                A += R(25);
                B += R(2 * I + 1);
            } else if (!s_ && TROOPS < 2 * FOREIGN) {
                A += R(25);
                B += R(I + 1);
            }
            if (FOREIGN != 0 && m > 100 && TROOPS < SPS)
                A += R(5);
            if (TROOPS < SPS / 2 && YEAR > 2183)
                A += R(20);
            if (YEAR > 2185 && TROOPS < 3) {
                if (s_) {
                    A += R(50);
                } else {
                    A += R(80);
                    B += R(I + 8);
                }
            }
            return;
        default:
            return;
        }
    }

    // A very clever empire (250 and above) buys at the lowest threshold instead of wrapping round.
    uint64_t Threshold() const {
        const int64_t I = e_.intelligence, TR = o_.TR();
        // A lower threshold makes buying easier. The lower bound of 1 keeps the range positive
        // from intelligence 250 up.
        uint64_t threshold = uint64_t(R(std::max<int64_t>(1, 250 - I)));
        // Puts any draw but 0 out of practical reach: 1 becomes 10002, while 0 stays 0.
        if (I < 20)
            threshold *= 10002;
        if (I < 50)
            threshold = uint64_t(float(threshold) * 1.5f);
        // The treasury surcharges stack: 400 adds 40 + 20, and a debt adds 1060 in all.
        if (TR < 0)
            threshold += 1000;
        if (TR < 500)
            threshold += 40;
        if (TR < 1000)
            threshold += 20;
        return threshold;
    }

    // Depends on the empire alone; Purchase adds the winner's bonus later. Intelligence 60 with a
    // treasury above 5000 gives 1207 + 20.
    uint64_t Urge() const {
        const int64_t I = e_.intelligence, TR = o_.TR();
        uint64_t urge = 0;
        if (TR > 5000)
            urge = uint64_t(PowTrunc(I + 5, 1.7f));
        if (TR > 1000)
            urge += 20;
        if (I > 80)
            urge += uint64_t(R(10));
        return urge;
    }

    // The first argument of Order names the role whose design is wanted, the second the role the
    // ship is given, so a design for role 2 can go out as role 12.
    void OrderWinner(int32_t winner) {
        const int64_t m = e_.militaryShare;
        switch (winner) {
        case 1:
            o_.Order(1, 1);
            break;
        case 2:
            // The strength test comes first, so a weaker empire takes no draw. Above it the
            // Selvarin choose 12 once in 100, the Brelith on draws 71 to 99.
            if (s_)
                o_.Order(2, m > 180 && R(100) == 99 ? 12 : 2);
            else
                o_.Order(2, m < 201 || R(100) < 71 ? 2 : 12);
            break;
        case 3:
            o_.Order(3, 3);
            break;
        case 4: {
            const int64_t keep = s_ ? 90 : 91, plain = s_ ? 97 : 91;
            int32_t code = 12;
            // Below m 101 the code is 2 without a draw. Otherwise a first draw of 90 or more
            // (Brelith 91) leaves 12, and a second draw of 97 or more (Brelith 91) gives 13
            // instead of 2.
            if (m < 101 || R(100) < keep)
                code = m < 101 || R(100) < plain ? 2 : 13;
            o_.Order(4, code);
            break;
        }
        case 5:
            o_.Order(5, 2);
            break;
        case 7:
            o_.Order(7, 7);
            // Later colonies in the same run see the lowered count through T(), which keeps them
            // from all answering the same demand.
            civ_.SetShipPlan(kShipPlanTargetPlanets, civ_.QueryShipPlan(kShipPlanTargetPlanets) - 1);
            break;
        case 8:
            o_.Order(8, 8);
            break;
        case 10:
            o_.Order(10, 10);
            if (!s_ && o_.P() == 0)
                o_.AddP(o_.C() / 2);
            break;
        case 11:
            o_.Order(11, 11);
            break;
        case 14:
            if (s_)
                o_.Order(14, 2);
            break;
        default:
            break;
        }
    }

    void Purchase(int32_t winner, uint64_t threshold, uint64_t urge) {
        const int64_t I = e_.intelligence;
        urge += uint64_t(std::max<int64_t>(0, b_[winner]));
        // Halves the bonus along with the urge: a Brelith empire of intelligence 10 whose urge is
        // 30 goes on with 15.
        if (I < (s_ ? 50 : 60))
            urge >>= 1;
        if (s_ && I <= 20)
            return;
        // The cap leaves room for the added 1, so the range can't overflow. The draw runs from 0
        // to the urge inclusive.
        const uint64_t x = uint64_t(R(int64_t(std::min<uint64_t>(urge, INT64_MAX - 1)) + 1));
        // There are two ways to buy. A lucky draw needs a treasury above 4 times C(). Failing
        // that, the urge itself may beat the threshold, but then the treasury must exceed 10 times
        // C(): threshold 10, draw 5 and urge 620 buy at cost 100 with 2000 in hand.
        if (x > threshold && 4 * o_.C() < o_.TR()) {
            // Complete has to run before the payment, because the price is read from P()
            // afterwards: the tests' project starts at 0, stands at 100 once completed and costs
            // 300.
            o_.Complete();
            o_.Pay(3 * o_.P());
            if (R(I + 1) < 5)
                o_.Lease(2, o_.P() / 10 + 1);
            if (!s_ && winner == 1)
                o_.Pay(3 * o_.P());
        } else if (urge > threshold && 10 * o_.C() < o_.TR()) {
            o_.Complete();
            // Here the lease replaces the payment instead of coming on top of it. At intelligence
            // 60 that happens on 11 of 61 draws, and more often for a duller empire.
            if (R(I + 1) < 11) {
                const int32_t offer = int32_t(R(2)) + 1;
                o_.Lease(offer, o_.P() / 5 + 1);
            } else {
                o_.Pay(5 * o_.P());
            }
        }
    }

    AIP1& civ_;
    ProjectOrder o_;
    const EmpireFigures& e_;
    const ColonyFigures c_;
    const bool s_;
    int64_t a_[kRoles] = {};
    int64_t b_[kRoles] = {};
};

} // namespace

// Takes the same scoring draws as the planning but orders and buys nothing. Without a galaxy all
// scores are 0.
RoleScores ScoreRoles(AIP1& civ, classColony& colony, DrawStyle style) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return {};
    const EmpireFigures e = EmpireFigures::Read(civ, *galaxy);
    return ColonyDraw(civ, *galaxy, colony, e, style).Score();
}

void PlanProjectsByWeightedDraw(AIP1& civ, DrawStyle style) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    if (style == DrawStyle::Selvarin) {
        DebugTrace("AI:Selvarin - military project begin \n");
        DebugMessage("AISelvarin: Set Colony Social");
    } else {
        DebugTrace("AI:Brelith - military project begin \n");
    }
    // Read once before the loop, so orders placed for one colony don't alter these figures for the
    // next.
    const EmpireFigures e = EmpireFigures::Read(civ, *galaxy);
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != civ.QueryIndex())
            continue;
        // Keeps a project that is fully paid for, or any project where the colony has orbit
        // defence. An unfinished project without that defence is drawn again and may be replaced.
        if (colony->HasMilitaryProject() &&
            (colony->HasOrbitDefense() >= 1 || colony->QueryMilitaryProgress() >= colony->QueryMilitaryProjectCost()))
            continue;
        ColonyDraw(civ, *galaxy, *colony, e, style).Run();
    }
    if (style == DrawStyle::Selvarin)
        DebugTrace("AI:Selvarin - military project end \n");
}
