#pragma once
// What the definition-file parser needs of the rule records it fills. Every record kind takes its
// stats through four setters keyed by the field codes of the stat-name registries; a setter
// returns 0 when it took the value and 1 when the record has no field of that code and form.
// The records are made by a factory (the galaxy's add operations), one per definition header.
#include <cstdint>

class RuleRecord {
public:
    virtual ~RuleRecord() = default;
    // `values` holds `count` values, count >= 1; the records read the first.
    virtual int32_t SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t count) = 0;
    virtual int32_t SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t count) = 0;
    virtual int32_t SetRealStat(int32_t fieldCode, const float* values, int32_t count) = 0;
    // The text is the parser's; a record copies what it keeps.
    virtual int32_t SetTextStat(int32_t fieldCode, const char* text) = 0;
};

// Creates the record of one definition. Each returns the new record (owned by the factory), or
// null when it could not make one (after logging why); the definition's stats are then dropped.
// Ids are never negative: the parser refuses such a header.
class RuleRecordFactory {
public:
    virtual ~RuleRecordFactory() = default;
    virtual RuleRecord* AddShipType(const char* name) = 0;
    virtual RuleRecord* AddImprovementType(const char* name) = 0;
    virtual RuleRecord* AddTechType(const char* name, int32_t id) = 0;
    virtual RuleRecord* AddAnomalyType(const char* name) = 0;
    virtual RuleRecord* AddEventType() = 0;
    virtual RuleRecord* AddUPIssueType() = 0;
    virtual RuleRecord* AddInvTacticType(const char* name) = 0;
    virtual RuleRecord* AddStarbaseModuleType(const char* name, int32_t id) = 0;
    virtual RuleRecord* AddResourceType(const char* name, int32_t id) = 0;
    virtual RuleRecord* AddPoliticalPartyType(const char* name) = 0;
};
