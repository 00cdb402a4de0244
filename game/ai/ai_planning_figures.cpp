/*
 * Gathers the numbers the ship planning rules decide on into two plain structs, one for the empire
 * and one for a colony. Both are snapshots: orders given and plans changed after the reading do
 * not show in them. A rule that must see such changes has to ask the civilization or the colony
 * again, as the Quorin do for their target planets.
 */
#include "game/ai/ai_planning_figures.h"

#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

EmpireFigures EmpireFigures::Read(AIP1& civ, const classGalaxy& galaxy) {
    EmpireFigures f;
    f.intelligence = civ.QueryIntelligence();
    f.militaryShare = civ.QueryMilitaryShare();
    f.militaryStrength = civ.QueryMilitaryStrength();
    f.enemyStrength = civ.QueryEnemyStrength();
    f.maintenanceShare = civ.QueryMaintenanceShare();
    f.routes = civ.CountTradeRoutes();
    f.allowedRoutes = civ.QueryMaxTradeRoutes();
    f.constructors = civ.QueryShipPlan(kShipPlanConstructors);
    f.freighters = civ.QueryShipPlan(kShipPlanFreighters);
    f.colonyShips = civ.QueryShipPlan(kShipPlanColonyShips);
    f.freeResources = civ.QueryShipPlan(kShipPlanFreeResources);
    f.troopShips = civ.QueryTroopShipCount();
    f.foreignUnguarded = civ.QueryEnemyStarUnguarded();
    f.civClass = civ.QueryClass();
    f.year = galaxy.QueryYear();
    f.sectors = galaxy.QuerySectorsPerSide();
    f.difficulty = galaxy.QueryDifficulty();
    return f;
}

ColonyFigures ColonyFigures::Read(const classColony& colony) {
    ColonyFigures f;
    const classStar* star = colony.QueryStar();
    // The defence query returns a number, and anything from 1 up counts as having defenders.
    f.hasDefenders = colony.HasOrbitDefense() >= 1;
    f.defended = AIP1::IsStarDefended(colony);
    // The free slots belong to the star, not the colony, and come from the galaxy's map links,
    // which are reached without a galaxy object.
    f.freeSlots = classGalaxy::QueryMapLinks().QueryNumFreeOrbitSlots(star);
    f.colonyShipsHere = AIP1::CountColonyShipsInOrbit(colony);
    f.project = colony.HasMilitaryProject() != 0;
    return f;
}
