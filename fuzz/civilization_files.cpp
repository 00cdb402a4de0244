// Reads a civilization's seven save files, one of them damaged by the input (the first byte
// chooses which, the second the save version), into a new civilization; what loads is saved
// again.
#include <memory>

#include "fuzz/galaxy_fuzz.h"
#include "game/empire/civilization.h"

namespace {

const char* const kFiles[] = {"Player.civ1",   "TradeGoods.civ1",  "Events.civ1", "Leases.civ1",
                              "Tributes.civ1", "TradeRoutes.civ1", "Techs.civ1"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const galaxy_fuzz::Files& base = galaxy_fuzz::BaseGame();
    if (size < 2 || size > (1u << 20))
        return 0;
    galaxy_fuzz::Files files;
    for (const char* name : kFiles)
        if (base.count(name))
            files[name] = base.at(name);
    const char* damaged = kFiles[data[0] % std::size(kFiles)];
    files[damaged] = galaxy_fuzz::Damage(files[damaged], data + 2, size - 2);
    const int32_t version = data[1] < 22 ? data[1] + 1 : 22;
    galaxy_fuzz::WriteFolder("Civ", files);
    const std::string folder = "Data\\SaveGames\\Civ";
    const int checked = classCivilization::CheckSaveFiles(folder.c_str(), 1, version);
    auto civilization = std::make_unique<classCivilization>(1);
    const int loaded = civilization->Load(folder.c_str(), 1, version);
    // Whatever the check passes, the load reads whole.
    if (checked && !loaded)
        __builtin_trap();
    civilization->Save("CivAgain", 1);
    return 0;
}
