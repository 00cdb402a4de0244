// The computer attacker's choice of an invasion tactic, and small lookups over the colonies.
#include <cmath>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/inv_tactic_type.h"
#include "game/rules/type_database.h"

namespace {

// Marks a tactic that is missing or cannot be paid for. ChooseInvasionTactic tests for this exact
// value and does not draw such a tactic.
constexpr int32_t kUnusable = -9999;

// Adds in 64 bits so that two large values cannot wrap around, and rounds down: 10 and 15 give 12.
int32_t Midpoint(uint32_t low, uint32_t high) {
    return static_cast<int32_t>((static_cast<int64_t>(low) + high) / 2);
}

} // namespace

// The expected bonus minus the price and the damage to the planet, all taken at the middle of
// their ranges. A tactic must leave at least 50 in the treasury: with 2000, a cost of 1950 passes
// and 1951 does not.
int32_t classCivilization::ScoreInvasionTactic(const classInvTacticType& tactic, int32_t attack, int32_t defence,
                                               int32_t defenderTroops, const InvasionTarget& target) const {
    if (static_cast<int64_t>(treasury_) - static_cast<int64_t>(tactic.cost) < 50)
        return kUnusable;
    const int32_t bonusMid = Midpoint(tactic.bonusMin, tactic.bonusMax);
    int32_t bonus = 0;
    switch (tactic.bonusKind) {
    case kTacticAttackerStrength1:
    case kTacticAttackerStrength2:
        bonus = attack * bonusMid / 100;
        break;
    case kTacticDefenderWeakness1:
    case kTacticDefenderWeakness2:
        bonus = defence * bonusMid / 100;
        break;
    case kTacticTurnUnhappy: {
        // Integer steps from left to right, each rounding down: 20 troops at approval 50 and bonus
        // 80 give 10, then 8, and the root is cut to 2.
        const float inner = static_cast<float>(defenderTroops * target.averageApproval / 100 * bonusMid / 100);
        bonus = inner > 0.0f ? static_cast<int32_t>(std::sqrt(inner)) : 0;
        break;
    }
    default:
        break;
    }
    // The price counts as half its square root, so a cost of 400 takes off 10. The quality loss is
    // divided by 100 before it is multiplied by 10 and thus moves in steps of 10: 50 at quality 3
    // gives 1, then 10.
    return bonus - static_cast<int32_t>(std::sqrt(static_cast<float>(tactic.cost)) / 2.0f) -
           10 * (Midpoint(tactic.qualityPenaltyMin, tactic.qualityPenaltyMax) * target.planetQuality / 100) -
           Midpoint(tactic.influencePenaltyMin, tactic.influencePenaltyMax) * target.freeImprovementSlots / 100 -
           Midpoint(tactic.improvementPenaltyMin, tactic.improvementPenaltyMax) * target.defenceValue / 100;
}

// Returns the index of a tactic, where 0 is the fallback for every case without a better choice.
int32_t classCivilization::ChooseInvasionTactic(int32_t attackerTroops, int32_t defenderTroops, int32_t attack,
                                                int32_t defence, const InvasionTarget& target) const {
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t count = galaxy ? galaxy->QueryTypes().QueryInvTacticTypeCount() : 0;
    // With fewer than two tactics there is nothing to choose between.
    if (count < 2)
        return 0;
    // Other tactics are considered only with a treasury of 1000 or more, and when the defender has
    // at least twice the troops or the defence matches the attack.
    if (!(defenderTroops >= 2 * attackerTroops || defence >= attack) || treasury_ <= 999)
        return 0;
    std::vector<int32_t> scores(static_cast<size_t>(count), 0);
    int64_t sum = 0;
    // Tactic 0 is not scored and keeps its 0.
    for (int32_t i = 1; i < count; ++i) {
        const classInvTacticType* tactic = galaxy->QueryTypes().QueryInvTacticType(i);
        scores[i] = tactic ? ScoreInvasionTactic(*tactic, attack, defence, defenderTroops, target) : kUnusable;
        if (tactic)
            sum += scores[i];
    }
    // Divides by all tactics, tactic 0 included: scores of 45 and 230 with a count of 3 give 91,
    // so only the second can be drawn.
    const int64_t average = sum / count;
    // Bounded: when no tactic is drawn in 1000 tries the first one stands.
    for (int32_t tries = 0; tries < 1000; ++tries) {
        // Draws from 1 to count - 1. With a single tactic this would divide by zero, which the
        // early return prevents.
        const int32_t i = 1 + Random() % (count - 1);
        // One in three acceptable draws is passed over at random, so the best tactic is likely but
        // not certain.
        if (scores[i] != kUnusable && scores[i] >= average && Random() % 3 != 1)
            return i;
    }
    return 0;
}

// The planet of the colony in the lowest slot this empire owns, so the answer can change when that
// colony is lost. Null without colonies.
classPlanet* classCivilization::QueryHomePlanet() const {
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy->QueryColony(slot);
        if (colony && colony->QueryOwner() == index_)
            return colony->QueryPlanet();
    }
    return nullptr;
}

classPlanet* classCivilization::PickRandomPlanet() const {
    classGalaxy* galaxy = QueryGalaxy();
    std::vector<const classColony*> own;
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy->QueryColony(slot);
        if (colony && colony->QueryOwner() == index_)
            own.push_back(colony);
    }
    // The empty check also keeps the modulo from dividing by zero.
    return own.empty() ? nullptr : own[static_cast<size_t>(Random()) % own.size()]->QueryPlanet();
}

// Goes by the owner recorded for the star, not by the colonies around it.
int32_t classCivilization::CountOwnedStars() const {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    int32_t count = 0;
    for (int32_t slot = 0; galaxy && slot < kMaxStars; ++slot) {
        const classStar* star = galaxy->QueryStar(slot);
        if (star && links.QueryStarOwner(star) == index_)
            ++count;
    }
    return count;
}
