// The list of improvements the player has newly become able to build.
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

constexpr int32_t kNewImprovementList = 0;
constexpr int32_t kPlayer = 0;

} // namespace

// Returns the length of the list after appending, not the number of improvements added; without a
// player it is 0. Entries already present stay, so starting afresh takes a reset of the list
// first.
int32_t classGalaxy::BuildNewImprovementList(int32_t tech) {
    const classCivilization* player = FindCivilization(kPlayer);
    if (!player)
        return 0;
    int32_t next = 0;
    while (next < kImprovementListLength &&
           QueryImprovementListEntry(kNewImprovementList, next) != kFreeImprovementEntry)
        ++next;
    // A full list ends the loop at once, and the types not yet looked at are left out.
    for (int32_t id = 0; id < kColonyImprovementTypes && next < kImprovementListLength; ++id) {
        const classImprovementType* type = QueryImprovement(id);
        if (!type || type->kind != kImprovementNormal || !player->HasTech(type->QueryTechRequirement()))
            continue;
        // With a tech given, an improvement must require exactly that tech; kNoTech leaves this
        // filter out.
        if (tech != kNoTech && type->QueryTechRequirement() != tech)
            continue;
        SetImprovementListEntry(kNewImprovementList, next++, uint16_t(id));
    }
    return next;
}
