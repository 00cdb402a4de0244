// The generic computer player's research: a clever empire follows a fixed order of early
// technologies; the others, and every empire once that order is done, draw among the
// technologies they may research, weighted by each one's AI value and fitting their alignment.
#include <cmath>

#include "engine/core/debug_log.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"

namespace {

constexpr int32_t kFixedOrder[] = {118, 119, 120, 121, 6,  122, 123, 9,  3,  1, 4,  102, 8,   40, 5,
                                   54,  90,  91,  92,  50, 2,   55,  57, 66, 6, 42, 9,   100, 13};
constexpr int32_t kNeutralAlignment = 50;

bool FitsAlignment(int32_t category, int32_t alignment) {
    if (category == kNeutralAlignment)
        return true;
    return category > kNeutralAlignment ? alignment >= category : alignment <= category;
}

} // namespace

void AIP1::ChooseResearch() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    if (DrawAIBelow(int64_t(QueryIntelligence()) + 1) > 25) {
        for (const int32_t id : kFixedOrder) {
            if (HasTech(id))
                continue;
            if (galaxy->QueryTech(id))
                SetResearch(id);
            return;
        }
    }
    int32_t chosen = 0;
    int32_t bestWeight = 0;
    for (int32_t id = 0; id <= galaxy->QueryHighestTechID(); ++id) {
        const classTechType* tech = galaxy->QueryTech(id);
        if (!tech || HasTech(id) || !CanResearchTech(id) || !FitsAlignment(tech->alignmentCategory, QueryAlignment()))
            continue;
        // A weight whose power rounds down to 0 counts as 1: the draw is taken and never wins.
        const int64_t weight = tech->aiValue > 0 ? int64_t(std::floor(std::pow(float(tech->aiValue), 1.3f))) : 0;
        const int32_t w = DrawAIBelow(weight);
        if (w > bestWeight) {
            bestWeight = w;
            chosen = id;
        }
    }
    SetResearch(chosen);
    if (const classTechType* tech = galaxy->QueryTech(chosen))
        DebugMessageF("%s (%d): Researching: %s", QueryName(), int(QueryIndex()), tech->QueryName());
}
