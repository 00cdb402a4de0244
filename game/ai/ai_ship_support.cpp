/*
 * Gathers the questions that the ship orders and target finders share: which ships lie in a ship's
 * sector, and whether a ship is protected, carries troops or belongs to an enemy. BeginShipOrders
 * belongs before an empire's new orders, since it turns the marks left on the stars into one flag
 * and then clears them. The tests on ships accept null and answer false.
 */
#include "game/ai/ai_ship_support.h"

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace ai_ships {

namespace {

// The United Planets law under which trade is protected.
constexpr int32_t kLawTradeFed = 7;
constexpr int32_t kMostAttackers = 4;

} // namespace

OVTileMap* GameMap() {
    return QueryGalaxyMap().QueryGameMap();
}

// A null ship, no map or a negative sector key gives an empty list. The list is a copy of the
// pointers, so a caller may refile ships while walking it.
std::vector<classStarship*> SectorShips(const classStarship* ship) {
    std::vector<classStarship*> ships;
    const OVTileMap* map = ship ? ship->QueryOwnerMap() : nullptr;
    if (!map)
        map = GameMap();
    if (!map || !ship || ship->QuerySectorKey() < 0)
        return ships;
    const auto [first, last] = map->QueryShipIndex().equal_range(uint32_t(ship->QuerySectorKey()));
    for (auto it = first; it != last; ++it)
        ships.push_back(static_cast<classStarship*>(it->second));
    return ships;
}

bool IsTradeProtected(const classGalaxy* galaxy, const classStarship* target) {
    const UPResolution* law = galaxy ? galaxy->QueryLaw(kLawTradeFed) : nullptr;
    return law && law->inForce && target && (target->HasAbility(kShipTrade) || IsDecoration(target));
}

bool IsTroopShip(const classStarship* ship) {
    return ship && ship->HasAbility(kShipTroops);
}

bool IsBareConstructor(const classStarship* ship) {
    return ship && ship->HasAbility(kShipStarbase) && !ship->QueryStarbase();
}

bool IsDecoration(const classStarship* ship) {
    return ship && ship->QueryTypeID() == classShipType::QueryDecorationID();
}

// A negative owner is ruled out before the relation is looked up.
bool IsAtWarWithOwner(const classCivilization& civ, int32_t owner) {
    return owner >= 0 && owner != civ.QueryIndex() && civ.QueryRelation(owner) == kRelationWar;
}

void BeginShipOrders(classCivilization& civ) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    const int32_t self = civ.QueryIndex();
    civ.SetEnemyStarUnguarded(0);
    for (int32_t slot = 0; slot < galaxy->QueryStarCount(); ++slot) {
        classStar* star = galaxy->QueryStar(slot);
        if (!star)
            continue;
        // Must read the mark before it is cleared below. A star with 3 marks still raises the
        // flag, one with 4 does not.
        if (star->QueryOwner() >= 0 && star->QueryOwner() != self && !star->HasDefenders() &&
            star->QueryCivilizationMark(self) < kMostAttackers)
            civ.SetEnemyStarUnguarded(1);
        star->SetCivilizationMark(self, 0);
    }
}

bool IsOwnLivingShip(const classStarship* ship, int32_t civilization) {
    return ship && ship->QueryOwner() == civilization && !ship->IsDestroyed() && ship->QueryHitPoints() > 0;
}

} // namespace ai_ships
