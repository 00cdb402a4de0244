// Loading the whole default rule set into the type database, against only reading the same
// files' bytes from disk: the difference is what the language and the records cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/debug_log.h"
#include "game/rules/rule_parser.h"
#include "game/rules/type_database.h"
#include "platform/files.h"

namespace {

// The default rule set laid out as a game folder, once per run.
const std::filesystem::path& RuleFolder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "orvane-bench-rules";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data/rules", path / "Data",
                              std::filesystem::copy_options::recursive);
        SetDebugLogPath("/dev/null");
        platform::GameFiles().SetRoot(path);
        DPInitParser();
        return path;
    }();
    return folder;
}

void BM_LoadDefaultRuleSet(benchmark::State& state) {
    RuleFolder();
    for (auto _ : state) {
        TypeDatabase database;
        benchmark::DoNotOptimize(database.LoadTypeDatabase());
        benchmark::DoNotOptimize(database.QueryTechCount());
    }
}
BENCHMARK(BM_LoadDefaultRuleSet)->Unit(benchmark::kMillisecond);

void BM_ReadDefaultRuleSetBytes(benchmark::State& state) {
    const std::filesystem::path& folder = RuleFolder();
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "Data")) {
            if (!entry.is_regular_file() || entry.path().extension() == ".lst")
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            bytes += static_cast<int64_t>(text.size());
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadDefaultRuleSetBytes)->Unit(benchmark::kMillisecond);

} // namespace
