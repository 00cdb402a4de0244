// Parsing speed of the rule language over a 1 MB rule file of every kind of definition.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/parse_buffer.h"
#include "game/rules/recording_factory.h"
#include "game/rules/rule_parser.h"
#include "game/rules/rule_scanner.h"
#include "game/rules/script_error.h"
#include "game/rules/stat_name.h"

namespace {

std::string MakeRuleFile(size_t size) {
    std::string text = "// Made by the benchmark\n#define BASE 100\n";
    for (int i = 0; text.size() < size; ++i) {
        const std::string n = std::to_string(i);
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
    RecordingFactory factory;
    DPSetRecordFactory(&factory);
    const std::string text = MakeRuleFile(1u << 20);
    for (auto _ : state) {
        DPResetParser();
        DPResetScanner();
        DPScanner().QueryInput()->SetBuffer(text.data(), static_cast<uint32_t>(text.size()));
        DPSetScriptName("Data\\Bench.rules");
        benchmark::DoNotOptimize(DPParseScript());
        DPScanner().QueryInput()->SetBuffer(nullptr, 0);
        state.PauseTiming();
        factory.records.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    DPSetRecordFactory(nullptr);
    DPShutdownParser();
}
BENCHMARK(BM_ParseRuleFile)->Unit(benchmark::kMillisecond);

} // namespace
