#pragma once
// What the computer players' ship orders and target finders share: the ships filed in a ship's
// sector, the trade-protection law, the mission codes and small tests on ships.
#include <cstdint>
#include <vector>

class OVTileMap;
class classCivilization;
class classGalaxy;
class classStarship;

namespace ai_ships {

enum Mission : int32_t {
    kNoMission = -1,
    kAttackStar = 1,
    kColonise = 2,
    kHuntShips = 3,
    kStayHome = 4,
    kSurvey = 5,
    kTrade = 6,
    kBuildStarbase = 7,
    kFortify = 11,
    kPatrol = 12,
    kEscort = 13,
};

// Ships closer than this (in pixels) are worth attacking even when others already cover them.
inline constexpr int32_t kCloseRange = 320;
inline constexpr uint32_t kFarthest = 0xFFFFFFFFu;

OVTileMap* GameMap();
// The ships filed under the ship's sector key, in filing order.
std::vector<classStarship*> SectorShips(const classStarship* ship);
// While the trade-protection law stands, freighters and decoration ships are never attacked.
bool IsTradeProtected(const classGalaxy* galaxy, const classStarship* target);
bool IsTroopShip(const classStarship* ship);
bool IsBareConstructor(const classStarship* ship);
bool IsDecoration(const classStarship* ship);
// Whether the civilization is at war with the owner of the object (an empire that exists).
bool IsAtWarWithOwner(const classCivilization& civ, int32_t owner);
// A first count of ships sent against stars this month: enemyStarUnguarded from last month's
// counts, then every star's count for the civilization cleared.
void BeginShipOrders(classCivilization& civ);
// A ship of a civilization's own that its orders handle this month.
bool IsOwnLivingShip(const classStarship* ship, int32_t civilization);

} // namespace ai_ships
