/*
 * Stands in for the real rule records so that a caller can inspect what was handed over. The
 * factory's Add methods all go through one private Add, which creates a record with its kind, name
 * and id, and the record's four setters all go through Keep. Keep either appends the value to sets
 * in order of arrival or refuses it by code. The factory owns the records, so the pointers it
 * returns are valid only while it keeps them.
 */
#pragma once
// A record factory that keeps every record and every value the parser hands over, for tests,
// the fuzz target and the benchmark. A record takes every code except those it is told to refuse.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/rules/rule_kind.h"
#include "game/rules/rule_record.h"

class RecordingRecord : public RuleRecord {
public:
    // One accepted setter call. The form tells which of integers, reals and text was filled; the
    // others stay empty.
    struct Set {
        char form; // 'S' signed, 'U' unsigned, 'R' real, 'T' text
        int32_t code;
        // 64 bits hold signed and unsigned 32-bit values alike, so 4294967295 does not turn into
        // -1.
        std::vector<int64_t> integers;
        std::vector<float> reals;
        std::string text;
    };

    RecordingRecord(RuleKind kind, std::string name, int32_t id) : kind(kind), name(std::move(name)), id(id) {}

    int32_t SetSignedStat(int32_t code, const int32_t* values, int32_t count) override {
        Set set{'S', code, {}, {}, {}};
        // Copies the values, so the record does not depend on the caller's array after the call.
        set.integers.assign(values, values + count);
        return Keep(std::move(set));
    }
    int32_t SetUnsignedStat(int32_t code, const uint32_t* values, int32_t count) override {
        Set set{'U', code, {}, {}, {}};
        set.integers.assign(values, values + count);
        return Keep(std::move(set));
    }
    int32_t SetRealStat(int32_t code, const float* values, int32_t count) override {
        Set set{'R', code, {}, {}, {}};
        set.reals.assign(values, values + count);
        return Keep(std::move(set));
    }
    // The text becomes a std::string, so it must not be null.
    int32_t SetTextStat(int32_t code, const char* text) override { return Keep(Set{'T', code, {}, {}, text}); }

    RuleKind kind;
    std::string name;
    int32_t id;
    std::vector<Set> sets;
    std::set<int32_t> refused;

private:
    int32_t Keep(Set set) {
        // A refused code returns 1 and leaves no trace in sets; an accepted one returns 0.
        if (refused.count(set.code))
            return 1;
        sets.push_back(std::move(set));
        return 0;
    }
};

class RecordingFactory : public RuleRecordFactory {
public:
    // An id of -1 marks kinds whose Add method receives no id.
    RuleRecord* AddShipType(const char* name) override { return Add(RuleKind::kShip, name, -1); }
    RuleRecord* AddImprovementType(const char* name) override { return Add(RuleKind::kImprovement, name, -1); }
    RuleRecord* AddTechType(const char* name, int32_t id) override { return Add(RuleKind::kTech, name, id); }
    RuleRecord* AddAnomalyType(const char* name) override { return Add(RuleKind::kAnomaly, name, -1); }
    RuleRecord* AddEventType() override { return Add(RuleKind::kEvent, "", -1); }
    RuleRecord* AddUPIssueType() override { return Add(RuleKind::kUPIssue, "", -1); }
    RuleRecord* AddInvTacticType(const char* name) override { return Add(RuleKind::kInvTactic, name, -1); }
    RuleRecord* AddStarbaseModuleType(const char* name, int32_t id) override {
        return Add(RuleKind::kStarbaseModule, name, id);
    }
    RuleRecord* AddResourceType(const char* name, int32_t id) override { return Add(RuleKind::kResource, name, id); }
    RuleRecord* AddPoliticalPartyType(const char* name) override { return Add(RuleKind::kPoliticalParty, name, -1); }

    // Held by pointer so that a record's address stays the same when the vector grows.
    std::vector<std::unique_ptr<RecordingRecord>> records;
    // Codes every new record refuses.
    std::set<int32_t> refused;

private:
    RuleRecord* Add(RuleKind kind, const char* name, int32_t id) {
        // A null name becomes an empty string, since building a std::string from null is
        // undefined.
        records.push_back(std::make_unique<RecordingRecord>(kind, name ? name : "", id));
        // Copied at creation: changing the factory's set later affects new records, not existing
        // ones.
        records.back()->refused = refused;
        return records.back().get();
    }
};
