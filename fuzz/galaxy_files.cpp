// Loads a saved game of which one file is damaged by the input: the first byte chooses the file,
// the second the save version Settings.sav names, the rest how the file is damaged. A folder
// that loads is saved again and loaded once more.
#include "fuzz/galaxy_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const galaxy_fuzz::Files& base = galaxy_fuzz::BaseGame();
    if (size < 2 || size > (1u << 20))
        return 0;
    galaxy_fuzz::Files files = base;
    auto file = files.begin();
    std::advance(file, data[0] % files.size());
    file->second = galaxy_fuzz::Damage(file->second, data + 2, size - 2);
    if (data[1] < 22)
        files["Settings.sav"] = std::to_string(data[1] + 1) + "\n";
    galaxy_fuzz::WriteFolder("Fuzz", files);
    classGalaxy& galaxy = *QueryGalaxy();
    if (LoadGame(galaxy, "Fuzz") && SaveGame(galaxy, "Again"))
        LoadGame(galaxy, "Again");
    return 0;
}
