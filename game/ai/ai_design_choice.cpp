// The generic computer player's choice of a ship design for a role: every known type that meets
// the role's conditions is scored by its stats and by the months the shipyard colony needs to
// build it; colony ships and constructors go by the lowest cost.
#include <cmath>

#include "engine/core/debug_log.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/rules/ship_type.h"

namespace {

float Pow(float value, float power) {
    return std::pow(value, power);
}

// The score of a type for a role, or a negative value when the type does not meet the role's
// conditions. The random terms are drawn only for a type that qualifies.
float ScoreDesign(int32_t role, const classShipType& type, int32_t months) {
    const float a = float(type.QueryAttack()), d = float(type.QueryDefense()), h = float(type.QueryHitPoints());
    const float c = float(type.QueryCost()), m = float(type.QueryMaintenance()), k = float(type.QueryMaxCapacity());
    const int32_t attack = type.QueryAttack(), defence = type.QueryDefense(), hits = type.QueryHitPoints();
    uint32_t abilities = 0;
    type.QueryAbilities(&abilities);
    switch (role) {
    case 1:
        if (months < 20 && attack != 0 && defence > 1)
            return (h + Pow(d, 4) * a) / (c * c + Pow(m, 3));
        return -1;
    case 2:
        if (months < 50 && attack > 1 && hits > 5) {
            const float r = float(DrawAIBelow(5));
            return (r + Pow(a, 3) + d * d + h) / c;
        }
        return -1;
    case 3:
        return (abilities & kShipTroops) ? (d + 1 + k) / c : -1;
    case 4:
        return months < 20 && attack > 1 ? (Pow(a, 1.4f) + d + h) / Pow(c, 3) : -1;
    case 5:
        return attack > 3 && hits > 5 ? (Pow(a, 3) + Pow(d, 3) + h) / c + 10 * m : -1;
    case 8:
        return (abilities & kShipTrade) ? (d + h + 1) / (c + float(months)) : -1;
    case 11:
        return months < 50 && attack > 2 && defence > 3 ? (h + Pow(d, 3) * a * a) / (Pow(c, 1.2f) + m * m) : -1;
    case 14:
        if ((abilities & kShipMissile) && attack > 10) {
            const float r = float(DrawAIBelow(20));
            return (r + a * a + d + h) / c;
        }
        return -1;
    default:
        return -1;
    }
}

bool IsCheapestRole(int32_t role) {
    return role == 7 || role == 10;
}

} // namespace

const char* AIP1::ChooseProjectForRole(int32_t role) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return nullptr;
    const classColony* yard = QueryAITargetColony();
    if (!yard && QueryClass() != kCivMonster) {
        const classPlanet* planet = PickRandomPlanet();
        yard = planet ? galaxy->QueryColony(planet->QueryIndex()) : nullptr;
    }
    if (!yard) {
        DebugMessageF("AI Error: %s has no colony.", QueryName());
        return nullptr;
    }
    const bool cheapest = IsCheapestRole(role);
    const uint32_t cheapAbility = role == 7 ? kShipColonize : kShipStarbase;
    const classShipType* best = nullptr;
    float bestScore = 0;
    for (const classShipType* type = galaxy->QueryFirstShipType(); type; type = type->QueryNext()) {
        // Every score divides by the cost: a type that costs nothing is never a candidate.
        if (type->QueryCost() <= 0)
            continue;
        if (cheapest) {
            uint32_t abilities = 0;
            type->QueryAbilities(&abilities);
            if ((abilities & cheapAbility) && (!best || type->QueryCost() < best->QueryCost()))
                best = type;
            continue;
        }
        if (!HasTech(type->QueryTechRequirement()))
            continue;
        const int32_t months = yard->QueryTurnsToBuild(1, type->QueryCost());
        const float score = ScoreDesign(role, *type, months);
        if (score > bestScore) {
            bestScore = score;
            best = type;
        }
    }
    if (best && (role == 2 || role == 4 || role == 14) && best->QueryAttack() == 0)
        best = nullptr;
    return best ? best->QueryRecordName() : nullptr;
}
