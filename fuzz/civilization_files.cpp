// Reads a civilization's seven save files, one of them damaged by the input (the first byte
// chooses which, the second the save version), into a new civilization; what loads is saved
// again. A file the base civilization lacks is written only while its input runs.
#include <memory>

#include "fuzz/galaxy_fuzz.h"
#include "game/empire/civilization.h"

namespace {

const char* const kFiles[] = {"Player.civ1",   "TradeGoods.civ1",  "Events.civ1", "Leases.civ1",
                              "Tributes.civ1", "TradeRoutes.civ1", "Techs.civ1"};

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(galaxy_fuzz::SaveFolder("Civ") / name, std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const galaxy_fuzz::Files& base = galaxy_fuzz::BaseGame();
    // The folder keeps the base civilization's files; an input writes only the one it damages
    // and puts it back afterwards, so a run spends its time reading, not copying.
    static const galaxy_fuzz::Files files = [&] {
        galaxy_fuzz::Files civ;
        for (const char* name : kFiles)
            if (base.count(name))
                civ[name] = base.at(name);
        galaxy_fuzz::WriteFolder("Civ", civ);
        return civ;
    }();
    if (size < 2 || size > (1u << 20))
        return 0;
    const char* damaged = kFiles[data[0] % std::size(kFiles)];
    const auto original = files.find(damaged);
    const std::string& bytes = original != files.end() ? original->second : std::string();
    WriteFile(damaged, galaxy_fuzz::Damage(bytes, data + 2, size - 2));
    const int32_t version = data[1] < 22 ? data[1] + 1 : 22;
    const std::string folder = "Data\\SaveGames\\Civ";
    const int checked = classCivilization::CheckSaveFiles(folder.c_str(), 1, version);
    auto civilization = std::make_unique<classCivilization>(1);
    const int loaded = civilization->Load(folder.c_str(), 1, version);
    // Whatever the check passes, the load reads whole.
    if (checked && !loaded)
        __builtin_trap();
    civilization->Save("CivAgain", 1);
    if (original != files.end())
        WriteFile(damaged, bytes);
    else
        std::filesystem::remove(galaxy_fuzz::SaveFolder("Civ") / damaged);
    return 0;
}
