/*
 * Fills the list boxes from which a colony's next ship or improvement is chosen. Each filler
 * clears the list, adds a row for every permitted type with the type's id as its key, and hands
 * over to FinishList. The key is what leads from a chosen row back to its type. If the galaxy or
 * the civilization is not found, the list still ends up with the nothing row.
 */
#include "game/screens/planet/project_lists.h"

#include <cstring>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/ui_layer.h"

namespace {

// Compares bytes, not numbers: with the place in front, "10 - Name" sorts before "2 - Name".
int CompareByText(classListBoxEntry* a, classListBoxEntry* b) {
    const int order = std::strcmp(a->QueryText(), b->QueryText());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Sorted, with the nothing row at the head.
void FinishList(EFListBox* list) {
    // The sort comes first; a nothing row added earlier would be sorted in among the others.
    list->Sort(CompareByText, 1);
    list->AddEntryAtTop(QueryUIString("GameScrStrings", "BuildNothing"), kNoProjectKey, 0);
    list->LayOutEntries();
    list->UpdateScrollBar();
}

} // namespace

// Progress is tested first: with a cost of 100, progress 40 passes while 100 fails, and so does
// -1, which is 0xFFFFFFFF when unsigned.
bool MayBuildImprovement(const classGalaxy& galaxy, const classCivilization& civ, const classColony& colony,
                         const classImprovementType& type) {
    const int32_t id = type.QueryID();
    // The built mark -1 reads as the largest progress.
    if (static_cast<uint32_t>(colony.QueryImprovementProgress(id)) >= static_cast<uint32_t>(type.QueryCost()))
        return false;
    // An achievement is barred by the civilization's own record, a wonder or trade good by a flag
    // of the whole galaxy.
    switch (type.kind) {
    case kImprovementAchievement:
        if (civ.QueryAchievement(type.wonderIndex))
            return false;
        break;
    case kImprovementWonder:
        if (galaxy.QueryWonderFlag(type.wonderIndex))
            return false;
        break;
    case kImprovementTradeGood:
        if (galaxy.QueryTradeGoodFlag(type.wonderIndex))
            return false;
        break;
    default:
        break;
    }
    // A negative requirement means that no technology is needed.
    return type.QueryTechRequirement() < 0 || civ.HasTech(type.QueryTechRequirement());
}

void FillShipProjectList(EFListBox* list, const classGalaxy* galaxy, int32_t civilization) {
    if (!list)
        return;
    list->Clear();
    const classCivilization* civ = galaxy ? galaxy->FindCivilization(civilization) : nullptr;
    if (civ)
        for (const classShipType* ship = galaxy->QueryFirstShipType(); ship; ship = ship->QueryNext()) {
            // A match on either the shown name or the record name leaves the type out.
            if (std::strcmp(ship->QueryName(), "Decoration") == 0 ||
                std::strcmp(ship->QueryRecordName(), "Decoration") == 0)
                continue;
            if (civ->HasTech(ship->QueryTechRequirement()))
                list->AddEntry(ship->QueryName(), static_cast<uint32_t>(ship->QueryID()), 0);
        }
    FinishList(list);
}

void FillImprovementProjectList(EFListBox* list, const classGalaxy* galaxy, int32_t civilization,
                                const classColony* colony, BuildOrderMark mark) {
    if (!list)
        return;
    list->Clear();
    const classCivilization* civ = galaxy ? galaxy->FindCivilization(civilization) : nullptr;
    if (civ && colony) {
        int32_t position[kColonyImprovementSlots];
        for (int32_t& p : position)
            p = -1;
        // Turns the build list round, from place to type into type to place. Ids outside the array
        // are skipped, and a type listed twice keeps its later place.
        for (int32_t entry = 0; entry < kImprovementListLength; ++entry) {
            const int32_t type = galaxy->QueryImprovementListEntry(colony->QueryBuildList(), entry);
            if (type >= 0 && type < kColonyImprovementSlots)
                position[type] = entry;
        }
        const int32_t count = galaxy->QueryTypes().QueryImprovementCount();
        for (int32_t i = 0; i < count && i < kColonyImprovementSlots; ++i) {
            const classImprovementType* type = galaxy->QueryImprovement(i);
            if (!type || !MayBuildImprovement(*galaxy, *civ, *colony, *type))
                continue;
            char name[25];
            SafeStrNCpy(name, type->QueryName(), sizeof name);
            char text[64];
            // Places are shown from 1, so entry 2 reads "Name (3)" or "3 - Name "; the 0 of an
            // unlisted type is not printed.
            const auto place = static_cast<unsigned long>(position[i] + 1);
            if (position[i] < 0)
                SafeStrNCpy(text, name, sizeof text);
            else if (mark == BuildOrderMark::kAfterName)
                FormatText(text, sizeof text, "%s (%lu)", {name, place});
            else
                FormatText(text, sizeof text, "%lu - %s ", {place, name});
            list->AddEntry(text, static_cast<uint32_t>(type->QueryID()), 0);
        }
    }
    FinishList(list);
}

const classShipType* FindShipTypeOfKey(const classGalaxy& galaxy, uint32_t key) {
    // Tested before the walk so that the nothing key can't match a type whose id is -1.
    if (key == kNoProjectKey)
        return nullptr;
    for (const classShipType* ship = galaxy.QueryFirstShipType(); ship; ship = ship->QueryNext())
        if (static_cast<uint32_t>(ship->QueryID()) == key)
            return ship;
    return nullptr;
}
