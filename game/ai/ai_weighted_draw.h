#pragma once
// The ship planning of the Selvarin and the Brelith: per colony a score for each role from random
// increments gated by the empire's and the colony's state, one draw under each score, the best
// design of the winning role, and a purchase when a drawn urge beats a threshold set by the
// intelligence and the treasury.
#include <cstdint>

class AIP1;
class classColony;

enum class DrawStyle { Selvarin, Brelith };

void PlanProjectsByWeightedDraw(AIP1& civ, DrawStyle style);

// The scores and purchase bonuses of roles 0..14 for one colony, as the planning draws them.
struct RoleScores {
    int64_t score[15] = {};
    int64_t bonus[15] = {};
};
RoleScores ScoreRoles(AIP1& civ, classColony& colony, DrawStyle style);
