#include "tools/galaxy/automatic_player.h"

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"

namespace {

constexpr int32_t kNewImprovements = 0;
constexpr int32_t kFirstGovernor = 1;
constexpr int32_t kPlayer = 0;

int IsListed(const classGalaxy& galaxy, int32_t list, uint16_t type) {
    for (int32_t entry = 0; entry < kImprovementListLength; ++entry)
        if (galaxy.QueryImprovementListEntry(list, entry) == type)
            return 1;
    return 0;
}

// A technology the player can research now on the road to `target` (the target itself when its
// prerequisites are known), -1 for none; the road is walked no deeper than the rules can be.
int32_t NextOnRoadTo(const classGalaxy& galaxy, const classCivilization& player, int32_t target, int32_t depth) {
    const classTechType* tech = galaxy.QueryTech(target);
    if (!tech || player.HasTech(target) || depth > 32)
        return -1;
    if (player.CanResearchTech(target))
        return target;
    for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot) {
        const int32_t need = tech->QueryPrerequisite(slot);
        const int32_t next = need >= 0 ? NextOnRoadTo(galaxy, player, need, depth + 1) : -1;
        if (next >= 0)
            return next;
    }
    return -1;
}

void ChooseResearch(classGalaxy& galaxy) {
    classCivilization* player = galaxy.FindCivilization(kPlayer);
    if (!player || player->QueryCurrentResearch() >= 0)
        return;
    const classTechType* translator = galaxy.FindTechByName("UniversalTranslator");
    int32_t choice = translator ? NextOnRoadTo(galaxy, *player, translator->QueryID(), 0) : -1;
    const bool onRoad = choice >= 0;
    int32_t cheapest = 0;
    for (int32_t id = 1; !onRoad && id <= galaxy.QueryHighestTechID(); ++id) {
        const classTechType* tech = galaxy.QueryTech(id);
        if (!tech || player->HasTech(id) || !player->CanResearchTech(id))
            continue;
        const int32_t cost = tech->QueryResearchCost(galaxy.QuerySectorsPerSide(), 0);
        if (choice < 0 || cost < cheapest)
            cheapest = cost, choice = id;
    }
    if (choice >= 0)
        player->SetResearch(choice);
}

} // namespace

void RunAutomaticGovernor(classGalaxy& galaxy) {
    ChooseResearch(galaxy);
    int32_t free = 0;
    while (free < kImprovementListLength &&
           galaxy.QueryImprovementListEntry(kFirstGovernor, free) != kFreeImprovementEntry)
        ++free;
    for (int32_t entry = 0; entry < kImprovementListLength && free < kImprovementListLength; ++entry) {
        const uint16_t type = galaxy.QueryImprovementListEntry(kNewImprovements, entry);
        if (type != kFreeImprovementEntry && !IsListed(galaxy, kFirstGovernor, type))
            galaxy.SetImprovementListEntry(kFirstGovernor, free++, type);
    }
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy.QueryColony(slot);
        if (colony && colony->QueryOwner() == kPlayer && colony->QueryBuildList() == kFirstGovernor &&
            colony->QuerySocialProject() < 0)
            colony->SetSocialProject(colony->FindNextSocialProject());
    }
}
