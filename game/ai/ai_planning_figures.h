#pragma once
// The figures the personalities' ship planning reads: the empire's, once when the step starts,
// and the colony's, once when the colony's turn comes.
#include <cstdint>

class AIP1;
class classColony;
class classGalaxy;

struct EmpireFigures {
    int64_t intelligence = 0;     // I
    int64_t militaryShare = 0;    // m
    int64_t militaryStrength = 0; // M
    int64_t enemyStrength = 0;    // E
    int64_t maintenanceShare = 0; // UP
    int64_t routes = 0;           // ROUTES
    int64_t allowedRoutes = 0;    // MAXR
    int64_t constructors = 0;     // CONS
    int64_t freighters = 0;       // FRT
    int64_t colonyShips = 0;      // COLS
    int64_t freeResources = 0;    // RES
    int64_t troopShips = 0;       // TROOPS
    int64_t foreignUnguarded = 0; // FOREIGN
    int64_t civClass = 0;         // CLS
    int64_t year = 0;             // YEAR
    int64_t sectors = 0;          // SPS
    int64_t difficulty = 0;
    bool majorEmpire() const { return civClass == 4; }

    static EmpireFigures Read(AIP1& civ, const classGalaxy& galaxy);
};

struct ColonyFigures {
    bool hasDefenders = false;   // HASDEF
    bool defended = false;       // DEF
    int64_t freeSlots = 0;       // FREE
    int64_t colonyShipsHere = 0; // CSO
    bool project = false;

    static ColonyFigures Read(const classColony& colony);
};
