/*
 * Writes a game to a save folder and reads it back. SaveGame writes the format version, has
 * SaveGalaxy write the world, adds the civilizations and commits the folder; a failure on the way
 * returns 0 before the commit. LoadGame finds the folder, checks the version and passes it to
 * LoadGalaxy, which checks the sizes of the main files before it clears the current game and
 * rebuilds it. Saver and loader depend on the same order of stars, planets, colonies and influence
 * values, so the two must be changed together.
 */
#include "game/map/galaxy_save.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/save_record.h"
#include "game/empire/save_folder.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ships_file.h"
#include "game/map/star.h"
#include "platform/files.h"

namespace {

std::string PathIn(const std::string& folder, const char* name) {
    return folder + "\\" + name;
}

// Writes the bytes as the folder's file; 1 when whole, and when the test hook lets it go on.
int WriteFile(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
    std::FILE* file = platform::GameFiles().Open(PathIn(folder, name), "wb");
    if (!file) {
        DebugMessageF("%s could not be created in %s.", name, folder.c_str());
        return 0;
    }
    // fwrite of one block of zero bytes returns 0, so an empty file, such as that of a galaxy
    // without colonies, is accepted before the call.
    bool good = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    // fclose stands first so that the file is closed after a failed write too. Its result counts
    // because buffered bytes may reach the disk only here.
    good = std::fclose(file) == 0 && good;
    if (!good)
        DebugMessageF("%s in %s could not be written whole.", name, folder.c_str());
    return good && PassSaveFileHook(name) ? 1 : 0;
}

// The whole file, or false when it is missing or larger than any save of ours.
bool ReadFile(const std::string& folder, const char* name, std::vector<uint8_t>& bytes) {
    constexpr size_t kLargest = 64u << 20;
    std::FILE* file = platform::GameFiles().Open(PathIn(folder, name), "rb");
    if (!file)
        return false;
    // Cleared only once the file is open: when it is missing, the caller's buffer stays as it was,
    // which for the callers here means empty.
    bytes.clear();
    uint8_t chunk[65536];
    bool fits = true;
    for (size_t got; fits && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        // Checked chunk by chunk, so an oversized file stops the loop at most one chunk of 65536
        // bytes past the limit of 64 * 1048576.
        fits = bytes.size() + got <= kLargest;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    if (!fits)
        DebugMessageF("%s in %s is larger than any save; it is not read.", name, folder.c_str());
    return fits;
}

template <typename Record>
void Append(std::vector<uint8_t>& bytes, const Record& record) {
    bytes.insert(bytes.end(), std::begin(record), std::end(record));
}

// One decimal number a line, by x, then y, then civilization. The full grid is written whatever
// the size of the galaxy, so ReadInfluence needs no count. A 32-bit value takes at most 10 digits,
// which with the line end and the closing zero fits in 16 characters.
std::vector<uint8_t> InfluenceText(const classGalaxy& galaxy) {
    std::vector<uint8_t> text;
    char line[16];
    for (int32_t x = 0; x < kMaxSectorsPerSide; ++x)
        for (int32_t y = 0; y < kMaxSectorsPerSide; ++y)
            for (int32_t c = 0; c < kMaxCivilizations; ++c) {
                const int n = std::snprintf(line, sizeof line, "%lu\n", static_cast<unsigned long>(galaxy.QuerySectorInfluence(x, y, c)));
                text.insert(text.end(), line, line + n);
            }
    return text;
}

// Every record of the file, or none when it is not whole records of that size (logged).
bool SplitRecords(const std::vector<uint8_t>& bytes, size_t recordSize, size_t expected, const char* name) {
    // The size must match exactly: a surplus byte is refused like a missing one, since either
    // suggests that the count and the file do not belong together.
    if (bytes.size() != recordSize * expected) {
        DebugMessageF("%s holds %u bytes, %u expected for %u records; the save is not loaded.", name,
                      unsigned(bytes.size()), unsigned(recordSize * expected), unsigned(expected));
        return false;
    }
    return true;
}

} // namespace

// Writes the files one after another, and the first failure turns good to 0, which skips the
// remaining loops and writes. The galaxy must have a game map, or the ships step fails and with it
// the save.
int SaveGalaxy(classGalaxy& galaxy, const std::string& folder) {
    int good = 1;
    // The fog layer writes its own file; 0 is success there.
    good &= QueryGalaxyMap().Layers().SaveFogLayer(folder) == 0 && PassSaveFileHook("FOW.galaxy") ? 1 : 0;

    std::vector<uint8_t> stars;
    // Records carry their slot by position: LoadGalaxy puts record n into slot n, so the slots
    // below the count must be filled for the two to match.
    for (int32_t slot = 0; good && slot < galaxy.QueryStarCount(); ++slot)
        if (const classStar* star = galaxy.QueryStar(slot)) {
            // Zeroed first, so bytes that SaveToRecord leaves alone are the same in each save.
            uint8_t record[classStar::kRecordSize] = {};
            good &= star->SaveToRecord(record);
            Append(stars, record);
        }
    good = good && WriteFile(folder, "Stars.galaxy", stars);

    std::vector<uint8_t> planets, colonies;
    for (int32_t slot = 0; good && slot < galaxy.QueryPlanetCount(); ++slot) {
        if (const classPlanet* planet = galaxy.QueryPlanet(slot)) {
            uint8_t record[kPlanetRecordSize] = {};
            good &= planet->SaveToRecord(record);
            Append(planets, record);
        }
        // Colonies go out in planet slot order. The loader hands them in that order to the planets
        // that answer QueryColonized, so this flag and the colony slots have to agree.
        if (const classColony* colony = galaxy.QueryColony(slot)) {
            uint8_t record[kColonyRecordSize] = {};
            colony->ToSaveRecord(record);
            Append(colonies, record);
        }
    }
    good = good && WriteFile(folder, "Planets.galaxy", planets) && WriteFile(folder, "Colonies.galaxy", colonies);

    if (good) {
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        good = map && SaveShipsFile(folder, *map) && PassSaveFileHook(kShipsFileName);
    }

    std::vector<uint8_t> record(classGalaxy::kRecordSize);
    good = good && galaxy.SaveToRecord(record.data()) && WriteFile(folder, "game.galaxy", record);
    good = good && WriteFile(folder, "Influence.galaxy", InfluenceText(galaxy));
    return good ? 1 : 0;
}

// Settings.sav comes first, then the galaxy, then the civilizations that exist.
int SaveGame(classGalaxy& galaxy, std::string_view name) {
    SaveFolderWriter writer(name);
    if (!writer.Begin())
        return 0;
    const std::string& folder = writer.QueryFolder();
    std::FILE* settings = platform::GameFiles().Open(PathIn(folder, "Settings.sav"), "wb");
    const bool settingsWritten = settings && std::fprintf(settings, "%d\n", int(kSaveFormatVersion)) > 0;
    // The file is closed whether or not the number was written, and a failed close ends the save,
    // since the version might not be on disk.
    if (settings && std::fclose(settings) != 0)
        return 0;
    if (!settingsWritten || !PassSaveFileHook("Settings.sav") || !SaveGalaxy(galaxy, folder))
        return 0;
    // The civilizations name their folder below "Data\SaveGames".
    const std::string leaf = folder.substr(folder.rfind('\\') + 1);
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot)
        if (const classCivilization* civilization = galaxy.FindCivilization(slot))
            if (!civilization->Save(leaf.c_str(), uint32_t(slot)) || !PassSaveFileHook("Player.civ"))
                return 0;
    // Reached only when each file before it was written, so an incomplete folder is not committed.
    return writer.Commit();
}

namespace {

// The race code a loaded civilization is created with, by its index.
int32_t LoadedRaceCode(int32_t index) {
    switch (index) {
    case 0: return 1;
    case 1: return 7;
    case 2: return 9;
    case 3: return 8;
    case 4: return 10;
    case 5:
    case 13:
    case 17: return 1;
    default: return 5;
    }
}

// Reads the numbers in the order InfluenceText wrote them. strtoul skips the line ends by itself
// and needs a closing zero, which the copy into a string provides.
void ReadInfluence(classGalaxy& galaxy, const std::vector<uint8_t>& text) {
    std::string all(text.begin(), text.end());
    const char* at = all.c_str();
    for (int32_t x = 0; x < kMaxSectorsPerSide; ++x)
        for (int32_t y = 0; y < kMaxSectorsPerSide; ++y)
            for (int32_t c = 0; c < kMaxCivilizations; ++c) {
                char* end = nullptr;
                const unsigned long value = std::strtoul(at, &end, 10);
                // No digits were consumed, so the text is used up or is not a number; the values
                // still to come stay as they are in the galaxy.
                if (end == at) {
                    DebugMessage("Influence.galaxy ends early; the rest of the influence is kept.");
                    return;
                }
                galaxy.SetSectorInfluence(x, y, c, uint32_t(value));
                at = end;
            }
}

} // namespace

// Works in two halves. Up to ClearWorld a bad file returns 0 and leaves the current game as it
// was; after it the old game is gone, and most failures just set the result to 0 while the rest is
// still loaded. A result of 0 therefore does not tell which game is in memory.
int LoadGalaxy(classGalaxy& galaxy, const std::string& folder, int32_t saveVersion) {
    std::vector<uint8_t> record, stars, planets, colonies;
    if (!ReadFile(folder, "game.galaxy", record)) {
        DebugMessage("Corrupt Save game - no game.galaxy file.");
        return 0;
    }
    if (!classGalaxy::CheckRecord(record.data(), record.size(), saveVersion))
        return 0;
    // The counts decide how many records each file must hold: check them all before anything
    // of the current game is touched.
    RecordReader counts(record.data(), record.size());
    // The star and planet counts follow the first 12 bytes of the record.
    counts.Skip(12);
    const int32_t starCount = counts.GetInt32(), planetCount = counts.GetInt32();
    // A star made just to be asked how much shorter its record was in this version; the colony
    // class answers the same question without an object.
    classStar probe;
    const size_t starSize = classStar::kRecordSize - size_t(probe.QueryRecordSizeDelta(saveVersion));
    const size_t colonySize = kColonyRecordSize - classColony::QueryRecordSizeDelta(saveVersion);
    // The results are not looked at here: a missing file leaves an empty buffer, and the size
    // checks below refuse it when the count asks for records.
    ReadFile(folder, "Stars.galaxy", stars);
    ReadFile(folder, "Planets.galaxy", planets);
    ReadFile(folder, "Colonies.galaxy", colonies);
    if (!SplitRecords(stars, starSize, size_t(starCount), "Stars.galaxy") ||
        !SplitRecords(planets, kPlanetRecordSize, size_t(planetCount), "Planets.galaxy") ||
        colonies.size() % colonySize != 0) {
        // Tested again because the condition above stops at its first failure, and this message
        // belongs to the colonies alone.
        if (colonies.size() % colonySize != 0)
            DebugMessage("Colonies.galaxy is not whole colony records; the save is not loaded.");
        return 0;
    }

    // From here on the current game is lost, so checks that can refuse a save belong above this
    // line.
    galaxy.ClearWorld();
    galaxy.ClearCivilizations();
    galaxy.LoadFromRecord(record.data(), record.size(), saveVersion);
    // The fog layer comes first: ships' destination markers live on it.
    QueryGalaxyMap().LoadFogOfWar(folder);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (!map) {
        DebugMessage("The galaxy has no game map after its size was set; the save is not loaded.");
        return 0;
    }
    for (int32_t slot = 0; slot < starCount; ++slot) {
        const uint8_t* image = stars.data() + size_t(slot) * starSize;
        char model[OVObject::kNameSize];
        // The model name has to be known before the star exists, as CreateStar takes it, so it is
        // copied straight from the record and closed with a zero in case the stored name fills the
        // field.
        std::memcpy(model, image + 52, sizeof model);
        model[sizeof model - 1] = 0;
        // A record of an older version is shorter. It is copied to the front of a full-sized
        // zeroed one, so LoadFromRecord can read the whole length without running into the next
        // star.
        uint8_t whole[classStar::kRecordSize] = {};
        std::memcpy(whole, image, starSize);
        classStar* star = map->CreateStar(model, slot + 1);
        galaxy.SetStar(slot, star);
        star->LoadFromRecord(whole, saveVersion);
        // The star joins the map once it is filled from its record.
        map->AddStar(star);
    }
    for (int32_t slot = 0; slot < planetCount; ++slot) {
        auto* planet = new classPlanet;
        planet->LoadFromRecord(planets.data() + size_t(slot) * kPlanetRecordSize);
        galaxy.SetPlanet(slot, planet);
    }
    int good = 1;
    for (int32_t index = 0; index < kMaxCivilizations; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "Player.civ%d", int(index));
        // A civilization without a file did not exist when the game was saved; that is no error.
        if (!platform::GameFiles().Exists(PathIn(folder, name)))
            continue;
        classCivilization* civilization = galaxy.CreateCivilization("civ", index, LoadedRaceCode(index), "");
        if (civilization && !civilization->Load(folder.c_str(), uint32_t(index), saveVersion))
            good = 0;
    }
    // next moves on only for colonized planets. With planets 1 and 4 colonized, planet 1 takes the
    // first record and planet 4 the second.
    size_t next = 0;
    for (int32_t slot = 0; slot < planetCount; ++slot) {
        const classPlanet* planet = galaxy.QueryPlanet(slot);
        if (!planet || !planet->QueryColonized())
            continue;
        // Also catches a missing Colonies.galaxy: its empty buffer passes the whole-records check,
        // and the shortage shows at the first colonized planet.
        if (next + colonySize > colonies.size()) {
            DebugMessage("Colonies.galaxy holds fewer colonies than the planets; the rest are not loaded.");
            good = 0;
            break;
        }
        auto* colony = new classColony;
        colony->SetIndex(slot);
        // 0 means success here, unlike the civilization's Load above. The colony is kept even when
        // its record was faulty, and the result reports it.
        if (colony->FromSaveRecord(colonies.data() + next, colonySize, saveVersion) != 0)
            good = 0;
        galaxy.SetColony(slot, colony);
        next += colonySize;
    }
    if (LoadShipsFile(folder, saveVersion, *map) < 0)
        good = 0;
    std::vector<uint8_t> influence;
    // The influence file is optional: without it the load can still succeed.
    if (ReadFile(folder, "Influence.galaxy", influence))
        ReadInfluence(galaxy, influence);
    // Comes last, when the stars, colonies and ships are in place.
    QueryGalaxyMap().RebuildFog();
    return good;
}

// Settings.sav decides how the other files are read, so a missing file, text that is no number or
// a version outside the supported range ends the load before the current game is touched.
int LoadGame(classGalaxy& galaxy, std::string_view name) {
    const std::string folder = FindSaveFolder(name);
    if (folder.empty()) {
        DebugMessageF("There is no save named \"%.80s\".", std::string(name).c_str());
        return 0;
    }
    std::FILE* settings = platform::GameFiles().Open(PathIn(folder, "Settings.sav"), "rb");
    int version = 0;
    const bool read = settings && std::fscanf(settings, "%d", &version) == 1;
    if (settings)
        std::fclose(settings);
    if (!read || version < kOldestSaveFormatVersion || version > kSaveFormatVersion) {
        DebugMessageF("%s\\Settings.sav names no save version this program reads.", folder.c_str());
        return 0;
    }
    return LoadGalaxy(galaxy, folder, version);
}
