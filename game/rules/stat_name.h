#pragma once
// The stat-name registries: for each record kind, a list mapping the words written inside a
// definition ("HitPoints", "Tech_Requirement") to the field code the record's setters take and to
// the form of value the stat expects. Filled once before any definition file is read.
#include <cstdint>

#include "engine/core/list_node.h"
#include "game/rules/rule_kind.h"

class DPStatName : public ListNode {
public:
    static constexpr int32_t kNameSize = 40;

    DPStatName();
    ~DPStatName() override = default;

    // Keeps at most kNameSize - 1 characters of the name.
    void Set(const char* name, int32_t fieldCode, int32_t valueType);

    const char* QueryName() const { return name_; }
    uint32_t QueryNameHash() const { return nameHash_; }
    int32_t QueryFieldCode() const { return fieldCode_; }
    int32_t QueryValueType() const { return valueType_; }
    DPStatName* QueryNextStat() const { return static_cast<DPStatName*>(next_); }

private:
    char name_[kNameSize];
    uint32_t nameHash_ = 0;
    int32_t fieldCode_ = -1;
    int32_t valueType_ = kStatUnset;
};

// The list head of a kind (null before registration and after DPDeleteStatLists).
DPStatName* DPQueryStatList(RuleKind kind);
// Appends an entry to a kind's list; an entry that cannot be allocated is not registered.
void DPAddStat(RuleKind kind, const char* name, int32_t fieldCode, int32_t valueType);
// The first entry of the list whose name equals `name` exactly (case-sensitive), or null.
DPStatName* DPFindStat(DPStatName* list, const char* name);
void DPDeleteStatLists();

void DPAddShipStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddImprovementStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddTechStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddAnomalyStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddEventStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddUPIssueStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddInvTacticStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddStarbaseModuleStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddResourceStat(const char* name, int32_t fieldCode, int32_t valueType);
void DPAddPoliticalPartyStat(const char* name, int32_t fieldCode, int32_t valueType);

// Each registers its kind's words, in the order the records document them.
void RegisterShipStats();
void RegisterImprovementStats();
void RegisterTechStats();
void RegisterAnomalyStats();
void RegisterEventStats();
void RegisterUPIssueStats();
void RegisterInvTacticStats();
void RegisterStarbaseModuleStats();
void RegisterResourceStats();
void RegisterPoliticalPartyStats();
// All ten, in the order game initialisation calls them; lists already filled are emptied first.
void RegisterAllStats();
