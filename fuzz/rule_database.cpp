// Loads whole rule folders of arbitrary text into the type database: the input is cut at NUL
// bytes into the files of every pattern the database reads (and one include file), which are
// written into a scratch game folder and loaded as the galaxy loads them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug_log.h"
#include "game/rules/rule_parser.h"
#include "game/rules/type_database.h"
#include "platform/files.h"

namespace {

const char* const kFiles[] = {
    "Data/F.TECH",     "Data/F.SHIP",
    "Data/F.IMP",      "Data/F.ANOMALY",
    "Data/F.EVENT",    "Data/UP_Issues/F.UPISSUE",
    "Data/F.RESOURCE", "Data/InvasionTactics/F.INVTACTIC",
    "Data/F.SBMODULE", "Data/F.PARTY",
    "Data/INC.H",      "Data/G.TECH",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        SetDebugLogPath("/dev/null");
        const auto path = std::filesystem::temp_directory_path() / ("orvane-fuzz-rules-" + std::to_string(getpid()));
        platform::GameFiles().SetRoot(path);
        DPInitParser();
        return path;
    }();
    if (size > (1u << 18))
        return 0;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Data/UP_Issues");
    std::filesystem::create_directories(folder / "Data/InvasionTactics");
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (const char* file : kFiles) {
        if (start > size)
            break;
        size_t end = start;
        while (end < size && text[end] != '\0')
            ++end;
        std::ofstream(folder / file, std::ios::binary).write(text + start, static_cast<std::streamsize>(end - start));
        start = end + 1;
    }
    TypeDatabase database;
    database.LoadTypeDatabase();
    // Every lookup over what was loaded stays inside the tables.
    for (int32_t id = -1; id <= database.QueryHighestTechID() + 1; ++id) {
        if (const classTechType* tech = database.QueryTech(id))
            database.FindTechByName(tech->name);
    }
    for (classImprovementType* imp = database.QueryFirstImprovement(); imp; imp = database.QueryNextImprovement(imp))
        database.FindImprovementID(imp->name);
    for (classShipType* ship = database.QueryFirstShipType(); ship; ship = ship->QueryNext())
        database.FindShipTypeByName(ship->name);
    database.PickRandomEventType(1);
    return 0;
}
