// The Vorlash's research: a clever empire works down a fixed list of technologies by name,
// prerequisites or not; otherwise, and once the list is done, a draw weighted strongly by each
// technology's AI value and against its cost.
#include <cmath>

#include "engine/core/debug_log.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"

namespace {

// Order is priority: the research choice takes the first entry that exists and isn't owned, so
// moving a name changes what is researched next. The strings are lookup keys for FindTechByName,
// and a name it doesn't find is passed over.
constexpr const char* kFixedOrder[] = {"DefenseTheory",
                                       "Deflectors",
                                       "CommunicationTheory",
                                       "UniversalTranslator",
                                       "Diplomacy",
                                       "Trade",
                                       "MedicalTheory",
                                       "IndustrialTheory",
                                       "PropulsionTheory",
                                       "ColdFusion",
                                       "ImpulseDrive",
                                       "Photons",
                                       "Phasers",
                                       "CorvetteTech",
                                       "BasicEnvironments",
                                       "Shields",
                                       "SpaceMilitarization",
                                       "EnergyChanneling",
                                       "TurboPhasers",
                                       "WarpDrive",
                                       "_1DPhasing",
                                       "BistrontAlloy",
                                       "AdvancedEngineering",
                                       "LargeScaleBuilding"};
constexpr int32_t kNeutralAlignment = 50;
constexpr int32_t kListIntelligence = 30;

// A category on either side of 50 is a limit that counts as met when equalled: category 70 admits
// alignment 70 but not 69, and category 30 admits 30 but not 31.
bool FitsAlignment(int32_t category, int32_t alignment) {
    if (category == kNeutralAlignment)
        return true;
    return category > kNeutralAlignment ? alignment >= category : alignment <= category;
}

} // namespace

void AIVorlash::ChooseResearch() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // The comparison is strict, so an intelligence of exactly 30 goes straight to the draw.
    if (QueryIntelligence() > kListIntelligence) {
        for (const char* name : kFixedOrder) {
            const classTechType* tech = galaxy->FindTechByName(name);
            if (tech && !HasTech(tech->QueryID())) {
                SetResearch(tech->QueryID());
                return;
            }
        }
    }
    // An id of 0 stands until some technology scores at least 1, and goes to SetResearch as it is
    // if none does.
    int32_t chosen = 0;
    uint32_t bestScore = 0;
    for (int32_t id = 0; id <= galaxy->QueryHighestTechID(); ++id) {
        const classTechType* tech = galaxy->QueryTech(id);
        // Ineligible technologies are skipped before the draw, so they use up no random number.
        if (!tech || !CanResearchTech(id) || HasTech(id) || !FitsAlignment(tech->alignmentCategory, QueryAlignment()))
            continue;
        // A technology of AI value 0 takes its draw and scores 0.
        const int64_t weight = int64_t(std::pow(float(tech->aiValue), 2.0f) * 1000.0f);
        // The added 1 keeps the divisor above zero for a technology that costs nothing. AI value 3
        // gives a weight of 9000; a draw of 4500 at cost 100 is divided by about 16.85 and scores
        // 267.
        const float score = float(DrawAIBelow(weight)) / (std::pow(float(tech->researchCost), 0.6f) + 1.0f);
        const uint32_t value = score > 0.0f ? uint32_t(score) : 0;
        // Scores are compared after truncation and must be strictly higher, so a tie stays with
        // the lower id.
        if (value > bestScore) {
            bestScore = value;
            chosen = id;
        }
    }
    SetResearch(chosen);
    if (const classTechType* tech = galaxy->QueryTech(chosen))
        DebugMessageF("%s (%d): Researching: %s", QueryName(), int(QueryIndex()), tech->QueryName());
}
