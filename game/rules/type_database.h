#pragma once
// The rule database: every type record the definition files define, the add operations through
// which the parser creates them, and the lookups by id and by name the rest of the game uses.
// The galaxy owns one and fills it once, at its initialisation, with LoadTypeDatabase; the
// tables then stay unchanged while it lives. Name lookups are exact and case-sensitive, and
// accept a type's record name (the header's identifier) or its display name where it has one.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/rules/anomaly_type.h"
#include "game/rules/event_type.h"
#include "game/rules/improvement_type.h"
#include "game/rules/inv_tactic_type.h"
#include "game/rules/political_party_type.h"
#include "game/rules/resource_type.h"
#include "game/rules/rule_include.h"
#include "game/rules/rule_record.h"
#include "game/rules/ship_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/up_issue_type.h"

class classTypeRequirement;

class TypeDatabase : public RuleRecordFactory {
public:
    TypeDatabase();
    ~TypeDatabase() override;
    TypeDatabase(const TypeDatabase&) = delete;
    TypeDatabase& operator=(const TypeDatabase&) = delete;

    // Reads every definition file of the game folder in the fixed order (technologies, ships,
    // improvements, anomalies, events, issues, resources, tactics; then the starbase modules),
    // resolving requirements by name once their targets exist. Parties are read first when none
    // are loaded yet. Always starts from empty tables (the parties excepted). Returns 0.
    int32_t LoadTypeDatabase();
    // Reads "Data\*.PARTY" into the party list (emptied first).
    void LoadPoliticalParties();
    // Gives every party the id of the party its "OpposingParty" names.
    void ResolvePartyOpposition();
    // Empties every table but the parties.
    void FreeTypes();
    void FreeTechTypes();
    void FreeImprovementTypes();
    void FreePoliticalParties();

    // Record factory of the parser.
    RuleRecord* AddShipType(const char* name) override;
    RuleRecord* AddImprovementType(const char* name) override;
    RuleRecord* AddTechType(const char* name, int32_t id) override;
    RuleRecord* AddAnomalyType(const char* name) override;
    RuleRecord* AddEventType() override;
    RuleRecord* AddUPIssueType() override;
    RuleRecord* AddInvTacticType(const char* name) override;
    RuleRecord* AddStarbaseModuleType(const char* name, int32_t id) override;
    RuleRecord* AddResourceType(const char* name, int32_t id) override;
    RuleRecord* AddPoliticalPartyType(const char* name) override;

    // Requirements by name whose target is not read yet, resolved by LoadTypeDatabase.
    void DeferTechRequirement(int32_t ownerId, const char* name);
    void DeferModuleRequirement(int32_t ownerId, const char* name);

    // Technologies: a sparse table indexed by id.
    classTechType* QueryTech(int32_t id) const;
    classTechType* FindTechByName(const char* text) const;
    // The highest id in use, -1 with no technologies.
    int32_t QueryHighestTechID() const { return highestTechId_; }
    int32_t QueryTechCount() const;

    // Improvements: ids are their indexes, contiguous from 0.
    classImprovementType* QueryImprovement(int32_t id) const;
    int32_t FindImprovementID(const char* text) const;
    classImprovementType* QueryFirstImprovement() const;
    classImprovementType* QueryNextImprovement(const classImprovementType* improvement) const;
    int32_t QueryImprovementCount() const { return static_cast<int32_t>(improvements_.size()); }

    // Ship types, in the order they were read.
    classShipType* QueryFirstShipType() const { return shipTypes_; }
    classShipType* QueryNextShipType(const classShipType* type) const { return type ? type->QueryNext() : nullptr; }
    classShipType* FindShipTypeByName(const char* text) const;
    classShipType* FindShipType(int32_t id) const;
    int32_t QueryShipTypeCount() const;

    classStarbaseModuleType* QueryFirstStarbaseModule() const { return modules_; }
    classStarbaseModuleType* FindStarbaseModuleByName(const char* text) const;
    classStarbaseModuleType* FindStarbaseModule(int32_t id) const;
    int32_t QueryStarbaseModuleCount() const { return moduleCount_; }

    classResourceType* QueryFirstResourceType() const { return resources_; }
    classResourceType* FindResourceType(int32_t id) const;
    int32_t QueryResourceTypeCount() const { return resourceCount_; }

    classPoliticalPartyType* QueryFirstPoliticalParty() const { return parties_; }
    classPoliticalPartyType* FindPoliticalPartyByName(const char* text) const;
    classPoliticalPartyType* FindPoliticalParty(int32_t id) const;
    int32_t QueryPoliticalPartyCount() const { return partyCount_; }

    // Anomaly types: the id is the slot. The lookups log a miss.
    classAnomalyType* QueryAnomalyType(int32_t slot) const;
    classAnomalyType* FindAnomalyType(uint32_t id) const;
    classAnomalyType* FindAnomalyTypeByName(const char* text) const;
    classAnomalyType* FindAnomalyTypeByType(uint32_t type) const;
    int32_t QueryAnomalyTypeCount() const { return static_cast<int32_t>(anomalies_.size()); }

    classEventType* QueryEventType(int32_t slot) const;
    int32_t QueryEventTypeCount() const { return static_cast<int32_t>(events_.size()); }
    // Draws event types at random until one of that kind comes up; null when none has it.
    classEventType* PickRandomEventType(uint32_t kind) const;

    classUPIssueType* QueryUPIssueType(int32_t slot) const;
    int32_t QueryUPIssueTypeCount() const { return static_cast<int32_t>(issues_.size()); }

    classInvTacticType* QueryInvTacticType(int32_t slot) const;
    int32_t QueryInvTacticTypeCount() const { return static_cast<int32_t>(tactics_.size()); }

    // Problems found across records once everything is read (each logged as an error), and the
    // records refused at their headers.
    int32_t QueryProblemCount() const { return problems_; }

private:
    void ResolveTechRequirements();
    void ResolveModuleTechRequirements();
    void ResolveModuleRequirements();
    void DeleteRequirements(classTypeRequirement** list);
    void CheckTypes();
    void CheckUPIssues();
    void Problem(const char* message);
    // A requirement whose target never turned up: a script error where it was named.
    void Unresolved(const classTypeRequirement& entry, const char* message);

    classShipType* shipTypes_ = nullptr;
    std::vector<std::unique_ptr<classImprovementType>> improvements_;
    std::vector<std::unique_ptr<classTechType>> techs_;
    int32_t highestTechId_ = -1;
    classStarbaseModuleType* modules_ = nullptr;
    int32_t moduleCount_ = 0;
    classResourceType* resources_ = nullptr;
    int32_t resourceCount_ = 0;
    classPoliticalPartyType* parties_ = nullptr;
    int32_t partyCount_ = 0;
    std::vector<std::unique_ptr<classAnomalyType>> anomalies_;
    std::vector<std::unique_ptr<classEventType>> events_;
    std::vector<std::unique_ptr<classUPIssueType>> issues_;
    std::vector<std::unique_ptr<classInvTacticType>> tactics_;
    classTypeRequirement* techRequirements_ = nullptr;
    classTypeRequirement* moduleRequirements_ = nullptr;
    GameFolderIncludes includes_;
    int32_t problems_ = 0;
};
