/*
 * Builds the linked list of ship types and fills each one from the fields of its record. AddToList
 * creates a type under the next free id; the stat setters then store one field per call, chosen by
 * a field code, and the lookups walk the list from the type they are called on. The integer and
 * text setters return 0 for a code they know and pass any other to RefuseRuleStat.
 */
#include "game/rules/ship_type.h"

#include <cstdio>
#include <cstring>

#include "engine/core/string_utils.h"
#include "game/rules/rule_field.h"
#include "game/rules/script_error.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

// -1 means that no such type has been added. Being static, both ids are shared by all lists and
// must be reset before another set of types is loaded.
int32_t classShipType::decorationId_ = -1;
int32_t classShipType::starbaseId_ = -1;

namespace {

struct AbilityBit {
    const char* text;
    uint32_t bit;
};

constexpr AbilityBit kAbilityBits[] = {
    {"Colonize", kShipColonize},
    {"Trade", kShipTrade},
    {"Troops", kShipTroops},
    {"Stealth", kShipStealth},
    {"DetectStealth", kShipDetectStealth},
    {"Survey", kShipSurvey},
    {"Starbase", kShipStarbase},
    {"Attack", kShipAttack},
    {"Detonate", kShipDetonate},
    {"Bombard", kShipBombard},
    {"Missile", kShipMissile},
};

} // namespace

classShipType::classShipType(TypeDatabase* database) : database_(database) {}

void classShipType::ResetSpecialIDs() {
    decorationId_ = -1;
    starbaseId_ = -1;
}

classShipType* classShipType::AddToList(const char* recordName, classShipType** list, TypeDatabase* database) {
    if (!list)
        return nullptr;
    auto* type = new classShipType(database);
    // The special names below are compared with this stored copy, exactly and with regard to case.
    SafeStrNCpy(type->recordName, recordName, sizeof(type->recordName));
    // The first type is 1: an id of 0 is never a ship type.
    type->id = (*list ? (*list)->QueryHighestID() : 0) + 1;
    if (std::strcmp(type->recordName, "Decoration") == 0)
        decorationId_ = type->id;
    else if (std::strcmp(type->recordName, "Starbase") == 0)
        starbaseId_ = type->id;
    // Linked in only after its id is worked out from the types already there: ids 1, 2 and 5 give
    // the new one 6.
    type->ListNode::AddToList(list);
    return type;
}

// Matches the record's name or the name set by its Name field; a null text matches nothing.
int classShipType::HasName(const char* text) const {
    return text && (std::strcmp(text, recordName) == 0 || std::strcmp(text, name) == 0);
}

// Types ahead of this one are not searched, so call it on the head of the list. The first match
// wins.
classShipType* classShipType::FindInList(const char* text) {
    for (classShipType* type = this; type; type = type->QueryNext()) {
        if (type->HasName(text))
            return type;
    }
    return nullptr;
}

int32_t classShipType::FindIDByName(const char* text) {
    classShipType* type = FindInList(text);
    return type ? type->id : -1;
}

classShipType* classShipType::FindByID(int32_t wanted) {
    for (classShipType* type = this; type; type = type->QueryNext()) {
        if (type->id == wanted)
            return type;
    }
    return nullptr;
}

int32_t classShipType::QueryHighestID() const {
    int32_t highest = 0;
    for (const classShipType* type = this; type; type = type->QueryNext()) {
        if (type->id > highest)
            highest = type->id;
    }
    return highest;
}

// Adds one sector of range for each full ten sectors of map side: a range of 3 on a side of 45
// gives 3 + 4 = 7. A side of zero or less adds nothing.
uint32_t classShipType::QueryRange(int32_t sectorsPerSide) const {
    return range + static_cast<uint32_t>(sectorsPerSide > 0 ? sectorsPerSide / 10 : 0);
}

// The setters share one numbering of field codes, and each handles only the codes of its own value
// type. The first value is read before the code is looked at, so there must be at least one.
int32_t classShipType::SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t) {
    const int32_t value = values[0];
    switch (fieldCode) {
    case 2:
        hitPoints = value;
        return 0;
    case 3:
        attack = value;
        // A positive attack grants the ability without the word "Attack" in the record. A later
        // value of 0 does not take it away.
        if (value > 0)
            abilities |= kShipAttack;
        return 0;
    case 4:
        defense = value;
        return 0;
    case 5:
        speed = value;
        return 0;
    case 6:
        cost = value;
        return 0;
    case 7:
        sensorRange = value;
        return 0;
    case 9:
        maxCapacity = value;
        return 0;
    case 12:
        maintenance = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown signed integer ship type stat");
    }
}

int32_t classShipType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    const uint32_t value = values[0];
    switch (fieldCode) {
    case 11:
        // A refused value leaves the requirement as it was, and the field still counts as handled.
        if (RuleValueInRange("Tech_Requirement_ID", value, 0, kMaxTechID))
            techRequirement = static_cast<int32_t>(value);
        return 0;
    case 13:
        range = value;
        return 0;
    case 16:
        detonateRadius = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned integer ship type stat");
    }
}

// No ship field is real, so any such value is accepted and ignored.
int32_t classShipType::SetRealStat(int32_t, const float*, int32_t) {
    return 0;
}

int32_t classShipType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 0:
        CopyRuleText(name, text, "Name");
        return 0;
    case 1:
        CopyRuleText(model, text, "Model");
        return 0;
    case 8:
        // Handles one word per call and adds its bit to those already set, so several calls build
        // up the flags. A word found in neither place changes nothing.
        if (std::strcmp(text, "GoodOnly") == 0)
            alignmentFlags |= kShipGoodOnly;
        else if (std::strcmp(text, "EvilOnly") == 0)
            alignmentFlags |= kShipEvilOnly;
        for (const AbilityBit& entry : kAbilityBits) {
            if (std::strcmp(text, entry.text) == 0)
                abilities |= entry.bit;
        }
        return 0;
    case 10: {
        // The tech must already be in the database when this field is read. With no database the
        // name counts as not found. Field 11 sets the same requirement by number, so whichever
        // comes later holds.
        const classTechType* tech = database_ ? database_->FindTechByName(text) : nullptr;
        if (tech) {
            techRequirement = tech->id;
        } else {
            char message[200];
            // The tech name is limited to 60 characters to leave room for the ship's record name.
            std::snprintf(message, sizeof(message), "Unable to find required tech %.60s for ship type %s.", text,
                          recordName);
            DPScriptError(message);
        }
        return 0;
    }
    case 14:
        CopyRuleText(weapon, text, "Weapon");
        return 0;
    case 15:
        CopyRuleText(description, text, "Description");
        return 0;
    default:
        return RefuseRuleStat("Unknown string ship type stat");
    }
}
