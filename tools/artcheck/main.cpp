// artcheck: lists every picture and movie the game asks for by name (game/rules/art_catalogue.h,
// with the rule set's members read as the galaxy reads them) and says which the game folder lacks.
//   artcheck <game folder> [stamp file]
// Exits 1 when any is missing, so a data set short of its screens' art stops the data build; with
// a stamp file, that file is written on success.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/debug_log.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/rule_parser.h"
#include "game/rules/type_database.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: artcheck <game folder> [stamp file]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "artcheck: %s is not a folder\n", folder.c_str());
        return 2;
    }
    // The rule set's own faults are tools/rules' to report: its log goes aside.
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("orvane-artcheck-" + std::to_string(static_cast<long>(::getpid())) + ".log");
    SetDebugLogPath(log.c_str());
    platform::GameFiles().SetRoot(folder);
    DPInitParser();
    std::vector<std::string> missing;
    size_t count = 0;
    {
        TypeDatabase database;
        database.LoadTypeDatabase();
        const std::vector<art::Entry> names = art::AllNames(database);
        count = names.size();
        missing = art::MissingFromGameFolder(names);
    }
    DPShutdownParser();
    std::filesystem::remove(log);
    for (const std::string& line : missing)
        std::printf("%s\n", line.c_str());
    if (!missing.empty()) {
        std::printf("artcheck: %zu of %zu pictures and movies missing from %s\n", missing.size(), count,
                    folder.c_str());
        return 1;
    }
    if (argc == 3)
        std::ofstream(argv[2]) << "art checked\n";
    std::printf("artcheck: all %zu pictures and movies present\n", count);
    return 0;
}
