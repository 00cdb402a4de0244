// Parsing speed of the rule language over a 1 MB rule file of every kind of definition.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/parse_buffer.h"
#include "game/rules/rule_parser.h"
#include "game/rules/rule_record.h"
#include "game/rules/rule_scanner.h"
#include "game/rules/script_error.h"
#include "game/rules/stat_name.h"

namespace {

// Records that keep the first value of each stat, as the game's records do.
class FirstValueRecord : public RuleRecord {
public:
    // Reads values[0] without looking at the count, so the caller must pass at least one value.
    int32_t SetSignedStat(int32_t, const int32_t* values, int32_t) override { return Keep(values[0]); }
    int32_t SetUnsignedStat(int32_t, const uint32_t* values, int32_t) override {
        return Keep(static_cast<int32_t>(values[0]));
    }
    int32_t SetRealStat(int32_t, const float* values, int32_t) override {
        // The fraction is cut off: a Power of 2.5 adds 2.
        return Keep(static_cast<int32_t>(values[0]));
    }
    // Adds the code of the first character; an empty text adds 0, its terminator.
    int32_t SetTextStat(int32_t, const char* text) override { return Keep(text[0]); }
    // Runs on over all definitions and passes without a reset; reading it after the loop keeps the
    // stored values in use.
    int64_t sum = 0;

private:
    int32_t Keep(int32_t value) {
        sum += value;
        return 0;
    }
};

// Hands out the same record for every definition, so no time goes into creating records. The
// record belongs to the factory and lives as long as it does.
class OneRecordFactory : public RuleRecordFactory {
public:
    RuleRecord* AddShipType(const char*) override { return &record; }
    RuleRecord* AddImprovementType(const char*) override { return &record; }
    RuleRecord* AddTechType(const char*, int32_t) override { return &record; }
    RuleRecord* AddAnomalyType(const char*) override { return &record; }
    RuleRecord* AddEventType() override { return &record; }
    RuleRecord* AddUPIssueType() override { return &record; }
    RuleRecord* AddInvTacticType(const char*) override { return &record; }
    RuleRecord* AddStarbaseModuleType(const char*, int32_t) override { return &record; }
    RuleRecord* AddResourceType(const char*, int32_t) override { return &record; }
    RuleRecord* AddPoliticalPartyType(const char*) override { return &record; }
    FirstValueRecord record;
};

std::string MakeRuleFile(size_t size) {
    std::string text = "// Made by the benchmark\n#define BASE 100\n";
    // The size is tested only between rounds of four definitions, so the text ends on a complete
    // one and may run a little past the size asked for. The counter i goes into the names to keep
    // them distinct.
    for (int i = 0; text.size() < size; ++i) {
        const std::string n = std::to_string(i);
        // Research_Cost uses the BASE macro defined at the top, and the category line carries a
        // block comment, so both are part of the parsing measured.
        text += "TECH " + n + " Tech" + n + "\n    Name \"Technology " + n +
                "\"\n    Research_Cost BASE\n    Tech_Category 3 /* kind */\n    Description \"A long description of "
                "what this technology gives\"\nENDTECH\n\n";
        text += "SHIP Hull" + n + "\n    Name \"Hull " + n +
                "\"\n    HitPoints 10 + 5\n    Attack 3\n    Range (1, 2 TO 4)\n    Ability \"Survey\"\nENDSHIP\n\n";
        text += "ANOMOLY Cloud" + n + "\n    Title \"Cloud\"\n    Power 2.5\n    Commoness 0x10 | 1\nENDANOMOLY\n\n";
        text += "EVENT E" + n + "\n    Probability 10 TO 7\n    GoodValue 2 TIMES 1 TO 2\nENDEVENT\n\n";
    }
    return text;
}

void BM_ParseRuleFile(benchmark::State& state) {
    SetDebugLogPath("/dev/null");
    DPInitParser();
    RegisterAllStats();
    OneRecordFactory factory;
    DPSetRecordFactory(&factory);
    const std::string text = MakeRuleFile(1u << 20);
    for (auto _ : state) {
        DPResetParser();
        DPResetScanner();
        // The scanner gets a pointer into text, which is built before the loop and stays unchanged
        // through all passes.
        DPScanner().QueryInput()->SetBuffer(text.data(), static_cast<uint32_t>(text.size()));
        DPSetScriptName("Data\\Bench.rules");
        benchmark::DoNotOptimize(DPParseScript());
        // Takes the text away from the scanner again before the next pass or the end of the
        // function.
        DPScanner().QueryInput()->SetBuffer(nullptr, 0);
    }
    benchmark::DoNotOptimize(factory.record.sum);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // The factory is a local variable, so its registration must end before the function returns,
    // or the parser would keep a dangling pointer.
    DPSetRecordFactory(nullptr);
    DPShutdownParser();
}
BENCHMARK(BM_ParseRuleFile)->Unit(benchmark::kMillisecond);

} // namespace
