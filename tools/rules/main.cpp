// rules: loads a game folder's rule files as the galaxy does and reports what came of them.
//   rules [-q] <game folder> [stamp file]
// Prints the count of every kind and every script error or load problem the log received, and
// exits 1 when there was any, so a broken rule set stops the data build. With a stamp file, that
// file is written on success (the data build's record that the check passed).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/rules/rule_parser.h"
#include "game/rules/type_database.h"
#include "platform/files.h"

namespace {

bool IsProblem(const std::string& line) {
    return line.rfind("**** Script Error", 0) == 0 || line.rfind("*DEBUG ERROR", 0) == 0 ||
           line.rfind("ASSERT ERROR", 0) == 0 || line.find("Unable to find script") != std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    bool quiet = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-q") == 0)
            quiet = true;
        else
            arguments.emplace_back(argv[i]);
    }
    if (arguments.empty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: rules [-q] <game folder> [stamp file]\n");
        return 2;
    }
    const std::filesystem::path folder = arguments[0];
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "rules: %s is not a folder\n", folder.c_str());
        return 2;
    }
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("orvane-rules-" + std::to_string(static_cast<long>(::getpid())) + ".log");
    std::filesystem::remove(log);
    SetDebugLogPath(log.c_str());
    platform::GameFiles().SetRoot(folder);

    DPInitParser();
    int32_t problems = 0;
    {
        TypeDatabase database;
        database.LoadTypeDatabase();
        problems = database.QueryProblemCount();
        if (!quiet) {
            std::printf("technologies        %d (highest id %d)\n", database.QueryTechCount(),
                        database.QueryHighestTechID());
            std::printf("ship types          %d\n", database.QueryShipTypeCount());
            std::printf("improvements        %d\n", database.QueryImprovementCount());
            std::printf("anomaly types       %d\n", database.QueryAnomalyTypeCount());
            std::printf("event types         %d\n", database.QueryEventTypeCount());
            std::printf("United Planets      %d\n", database.QueryUPIssueTypeCount());
            std::printf("resource types      %d\n", database.QueryResourceTypeCount());
            std::printf("invasion tactics    %d\n", database.QueryInvTacticTypeCount());
            std::printf("starbase modules    %d\n", database.QueryStarbaseModuleCount());
            std::printf("political parties   %d\n", database.QueryPoliticalPartyCount());
        }
    }
    DPShutdownParser();

    int errors = 0;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (IsProblem(line)) {
            std::printf("%s\n", line.c_str());
            ++errors;
        }
    }
    lines.close();
    std::filesystem::remove(log);
    if (errors || problems) {
        std::printf("rules: %d error%s in %s\n", errors, errors == 1 ? "" : "s", folder.c_str());
        return 1;
    }
    if (arguments.size() == 2)
        std::ofstream(arguments[1]) << "rules checked\n";
    if (!quiet)
        std::printf("rules: no errors\n");
    return 0;
}
