/*
 * Turns the stats of one module record into fields of its object, and answers whether a
 * civilization's technologies allow the module. Each setter switches on a field code and returns 0
 * for a stat it accepts; other codes go to the quiet refusal. Requirements given by name are
 * looked up in the database at once, and a name not found is handed back to it together with this
 * module's id, so the id must be set before any stat arrives.
 */
#include "game/rules/starbase_module_type.h"

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "game/rules/rule_field.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

classStarbaseModuleType::classStarbaseModuleType(const char* recordName, int32_t recordId, TypeDatabase* database)
    : id(recordId), database_(database) {
    SafeStrNCpy(name, recordName, sizeof(name));
}

// A repeated id takes a second slot, and an id of 0 reports success but leaves the slot free. With
// ten slots, the eleventh nonzero id is logged and dropped.
int classStarbaseModuleType::AddRequiredTech(int32_t techId) {
    for (int32_t& slot : requiredTechs) {
        if (slot == 0) {
            slot = techId;
            return 1;
        }
    }
    DebugErrorF("Too many tech requirements for starbase module %.60s.  Unable add ID %d.", name,
                static_cast<int>(techId));
    return 0;
}

// Free slots are skipped, so a module with no requirements is available to everyone. With slots
// {12, 40, 0, ...} both 12 and 40 must be known. The required module is not looked at here.
int classStarbaseModuleType::IsAvailableTo(const std::function<int(int32_t)>& knows) const {
    for (int32_t tech : requiredTechs) {
        if (tech != 0 && !knows(tech))
            return 0;
    }
    return 1;
}

// The count is ignored and values[0] is read at once by the accepting cases, so the caller must
// pass at least one value.
int32_t classStarbaseModuleType::SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t) {
    switch (fieldCode) {
    case 13:
        localAbilityValue = values[0];
        return 0;
    case 14:
        cost = values[0];
        return 0;
    case 6:
        // No "Ability" ever chooses an entry of the per-ability table.
        return RefuseRuleStatQuietly("Unknown ability for starbase module.");
    default:
        return RefuseRuleStatQuietly("Unknown starbase module long stat.");
    }
}

int32_t classStarbaseModuleType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    const uint32_t value = values[0];
    switch (fieldCode) {
    case 7:
        moduleSize = value;
        return 0;
    case 8:
        type = value;
        return 0;
    case 9:
        // The range check comes before the cast to a signed id; a refused value is dropped, yet
        // the stat still counts as handled.
        if (RuleValueInRange("Tech_Requirement_ID", value, 0, kMaxTechID))
            AddRequiredTech(static_cast<int32_t>(value));
        return 0;
    default:
        // "ID" and "Module_Requirement_ID" among them: the header gives the id and
        // "Module_Requirement" the required module.
        return RefuseRuleStatQuietly("Unknown starbase module ulong stat.");
    }
}

int32_t classStarbaseModuleType::SetRealStat(int32_t, const float*, int32_t) {
    return 0;
}

int32_t classStarbaseModuleType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 0:
        CopyRuleText(displayName, text, "Name");
        return 0;
    case 1:
        CopyRuleText(description, text, "Description");
        return 0;
    case 2:
        CopyRuleText(model, text, "Model");
        return 0;
    case 3: {
        // Without a database the name is dropped and no requirement is added.
        const classTechType* tech = database_ ? database_->FindTechByName(text) : nullptr;
        if (tech)
            AddRequiredTech(tech->id);
        else if (database_)
            database_->DeferTechRequirement(id, text);
        return 0;
    }
    case 4: {
        const classStarbaseModuleType* module = database_ ? database_->FindStarbaseModuleByName(text) : nullptr;
        if (module) {
            requiredModule = module->id;
        } else {
            // HasNoRequiredModule reads -1 as none, so until a deferred name is resolved the
            // module looks as if nothing must come first.
            requiredModule = -1;
            if (database_)
                database_->DeferModuleRequirement(id, text);
        }
        return 0;
    }
    case 5:
        // Accepted; no module ability is chosen by name.
        return 0;
    case 12:
        CopyRuleText(localAbility, text, "LocalAbility");
        return 0;
    default:
        return RefuseRuleStatQuietly("Unknown starbase module string stat.");
    }
}
