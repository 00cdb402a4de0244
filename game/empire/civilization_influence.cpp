// How far an empire's influence reaches: a sector's share of the empire's influence points,
// weakening with the distance to its nearest star or starbase.
#include <cmath>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

float classCivilization::CalcInfluenceInSector(int32_t x, int32_t y) const {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0.0f;
    int32_t distance =
        (galaxy->QueryRangeDistance(index_, x, y) + galaxy->QueryStarRangeDistance(index_, x, y) + 1) / 2;
    if (distance == 0)
        distance = 1;
    const double sectors = galaxy->QueryNumSectors();
    int64_t k = static_cast<int64_t>(influence_ / (std::pow(sectors, 0.35) + 4.0));
    if (k > 20)
        k = static_cast<int64_t>(std::pow(static_cast<double>(k - 20), 0.35) + 20.0);
    k = static_cast<int64_t>(static_cast<double>(k) / std::pow(static_cast<double>(distance), 1.1));
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    k += links.SumStarInfluenceInSector(index_, x, y);
    k += k * links.SumStarbaseCultureInSector(index_, x, y) / 100;
    k += k * QueryAbility(9) / 100;
    return k < 0 ? 0.0f : static_cast<float>(k);
}
