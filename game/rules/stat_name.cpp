/*
 * Keeps one linked list of stat words per record kind and finds a word's field code and value form
 * in it. Adding goes through ListOf to the head of the kind's list, while searching takes a list
 * head that the caller got from DPQueryStatList. All lists live in one file-wide array, so they
 * are shared by the whole program until DPDeleteStatLists empties them. Entry pointers handed out
 * earlier must not be used after that.
 */
#include "game/rules/stat_name.h"

#include <cstring>
#include <new>

#include "engine/core/name_hash.h"
#include "engine/core/string_utils.h"

namespace {

DPStatName* gStatLists[kRuleKindCount] = {};

// Returns the address of the head, not the head itself, so that AddToList can fill an empty list.
// A kind outside the array gives null, which makes adding do nothing and querying return null.
DPStatName** ListOf(RuleKind kind) {
    const auto index = static_cast<int32_t>(kind);
    return index >= 0 && index < kRuleKindCount ? &gStatLists[index] : nullptr;
}

} // namespace

DPStatName::DPStatName() {
    std::memset(name_, 0, sizeof(name_));
}

void DPStatName::Set(const char* name, int32_t fieldCode, int32_t valueType) {
    SafeStrNCpy(name_, name ? name : "", sizeof(name_));
    // The hash is taken from the stored, possibly shortened name, so hash and text of an entry
    // always agree.
    nameHash_ = NameHash(name_);
    fieldCode_ = fieldCode;
    valueType_ = valueType;
}

DPStatName* DPQueryStatList(RuleKind kind) {
    DPStatName** list = ListOf(kind);
    return list ? *list : nullptr;
}

void DPAddStat(RuleKind kind, const char* name, int32_t fieldCode, int32_t valueType) {
    DPStatName** list = ListOf(kind);
    if (!list)
        return;
    auto* entry = new (std::nothrow) DPStatName();
    if (!entry)
        return;
    entry->Set(name, fieldCode, valueType);
    entry->AddToList(list);
}

DPStatName* DPFindStat(DPStatName* list, const char* name) {
    if (!name)
        return nullptr;
    // The whole word is hashed, so a word longer than a registered name never matches it.
    const uint32_t hash = NameHash(name);
    // Comparing hashes first avoids most string compares; strcmp then settles words that share a
    // hash. If a word was added twice, the earlier entry in the list wins.
    for (DPStatName* entry = list; entry; entry = entry->QueryNextStat()) {
        if (entry->QueryNameHash() == hash && std::strcmp(entry->QueryName(), name) == 0)
            return entry;
    }
    return nullptr;
}

void DPDeleteStatLists() {
    for (DPStatName*& list : gStatLists) {
        if (list)
            list->DeleteList();
        // Clearing the head lets the lists be filled again and makes a second call harmless.
        list = nullptr;
    }
}

// This and the following adders fix the kind, which gives them all one signature, so a registrar
// can pass any of them as a plain function pointer.
void DPAddShipStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kShip, name, fieldCode, valueType);
}
void DPAddImprovementStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kImprovement, name, fieldCode, valueType);
}
void DPAddTechStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kTech, name, fieldCode, valueType);
}
void DPAddAnomalyStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kAnomaly, name, fieldCode, valueType);
}
void DPAddEventStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kEvent, name, fieldCode, valueType);
}
void DPAddUPIssueStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kUPIssue, name, fieldCode, valueType);
}
void DPAddInvTacticStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kInvTactic, name, fieldCode, valueType);
}
void DPAddStarbaseModuleStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kStarbaseModule, name, fieldCode, valueType);
}
void DPAddResourceStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kResource, name, fieldCode, valueType);
}
void DPAddPoliticalPartyStat(const char* name, int32_t fieldCode, int32_t valueType) {
    DPAddStat(RuleKind::kPoliticalParty, name, fieldCode, valueType);
}
