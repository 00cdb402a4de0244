// Loads a saved game of which one file is damaged by the input: the first byte chooses the file,
// the second the save version Settings.sav names (and, with its top bit, whether a folder that
// loads is saved again and loaded once more), the rest how the file is damaged.
// The folder on disk keeps the base game's files; each input writes only what it changes and
// puts it back afterwards, so a run spends its time loading, not copying the save.
#include "fuzz/galaxy_fuzz.h"
#include "game/empire/save_folder.h"

namespace {

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(galaxy_fuzz::SaveFolder("Fuzz") / name, std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const galaxy_fuzz::Files& base = galaxy_fuzz::BaseGame();
    static const bool written = [&] {
        galaxy_fuzz::WriteFolder("Fuzz", base);
        return true;
    }();
    (void)written;
    if (size < 2 || size > (1u << 20))
        return 0;
    auto file = base.begin();
    std::advance(file, data[0] % base.size());
    WriteFile(file->first, galaxy_fuzz::Damage(file->second, data + 2, size - 2));
    const int32_t named = (data[1] & 0x7F) + 1;
    const bool version = named <= kSaveFormatVersion;
    if (version)
        WriteFile("Settings.sav", std::to_string(named) + "\n");
    classGalaxy& galaxy = *QueryGalaxy();
    if (LoadGame(galaxy, "Fuzz") && (data[1] & 0x80) && SaveGame(galaxy, "Again"))
        LoadGame(galaxy, "Again");
    // An older version's load saves the folder again in the current one, and a damaged
    // Settings.sav may name one too: then the base goes back whole.
    if ((version && named < kSaveFormatVersion) || file->first == "Settings.sav")
        galaxy_fuzz::WriteFolder("Fuzz", base);
    else
        WriteFile(file->first, file->second);
    if (version)
        WriteFile("Settings.sav", base.at("Settings.sav"));
    return 0;
}
