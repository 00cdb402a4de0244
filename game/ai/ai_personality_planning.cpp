// The planning steps the Selvarin and the Brelith replace: their ship projects come from the
// weighted draw, and the Selvarin choose improvements more sparingly than the generic player.
#include "engine/core/debug_log.h"
#include "game/ai/ai_weighted_draw.h"
#include "game/ai/computer_players.h"

void AISelvarin::PlanMilitaryProjects() {
    PlanProjectsByWeightedDraw(*this, DrawStyle::Selvarin);
}

void AISelvarin::PlanSocialProjects() {
    DebugTrace("AI:Selvarin - social project begin \n");
    PlanImprovements(1, 7);
    DebugTrace("AI:Selvarin - social project end \n");
}

void AIBrelith::PlanMilitaryProjects() {
    PlanProjectsByWeightedDraw(*this, DrawStyle::Brelith);
}
