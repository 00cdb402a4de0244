#include "tools/galaxy/automatic_player.h"

#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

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

} // namespace

void RunAutomaticGovernor(classGalaxy& galaxy) {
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
