#include "game/empire/event_message.h"
#include "game/map/parked_colony_ships.h"
#include "game/world/galaxy_save.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/save_folder.h"
#include "game/empire/save_record.h"
#include "game/empire/yearly_status.h"
#include "game/map/galaxy_layers.h"
#include "game/map/galaxy_map.h"
#include "game/map/galaxy_queries.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/world/anomalies_file.h"
#include "game/world/resources_file.h"
#include "game/world/resume_file.h"
#include "game/world/ships_file.h"
#include "game/world/united_planets_council.h"
#include "platform/files.h"

namespace {

// The star a planet record names when its slot holds no planet.
constexpr int32_t kEmptyPlanetSlotStar = -2;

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
    bool good = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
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
    bytes.clear();
    uint8_t chunk[65536];
    bool fits = true;
    for (size_t got; fits && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        fits = bytes.size() + got <= kLargest;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    if (!fits)
        DebugMessageF("%s in %s is larger than any save; it is not read.", name, folder.c_str());
    return fits;
}

template <typename Record> void Append(std::vector<uint8_t>& bytes, const Record& record) {
    bytes.insert(bytes.end(), std::begin(record), std::end(record));
}

std::vector<uint8_t> InfluenceText(const classGalaxy& galaxy) {
    std::vector<uint8_t> text;
    char line[16];
    for (int32_t x = 0; x < kMaxSectorsPerSide; ++x)
        for (int32_t y = 0; y < kMaxSectorsPerSide; ++y)
            for (int32_t c = 0; c < kMaxCivilizations; ++c) {
                const int n = std::snprintf(line, sizeof line, "%lu\n",
                                            static_cast<unsigned long>(galaxy.QuerySectorInfluence(x, y, c)));
                text.insert(text.end(), line, line + n);
            }
    return text;
}

constexpr size_t kAnomalyCountOffset = 20;
constexpr const char* kResearchedTechsFileName = "ResearchedTechList.sav";
// No game announces more technologies than this; a longer list is not a save of ours.
constexpr size_t kMostResearchedTechs = 10000;
constexpr size_t kInfluenceValues = size_t(kMaxSectorsPerSide) * kMaxSectorsPerSide * kMaxCivilizations;

// The United Planets answers of the last meeting, one line an empire, each answer + 1 (0: none).
constexpr const char* kCouncilFileName = "Council.galaxy";

std::vector<uint8_t> CouncilText(const classGalaxy& galaxy) {
    std::vector<uint8_t> text;
    char line[16];
    for (int32_t c = 0; c < classGalaxy::kUPVoters; ++c) {
        const int n = std::snprintf(line, sizeof line, "%ld\n", static_cast<long>(galaxy.QueryUPVote(c)) + 1);
        text.insert(text.end(), line, line + n);
    }
    return text;
}

std::vector<uint8_t> ResearchedTechsText(const classGalaxy& galaxy) {
    std::vector<uint8_t> text;
    char line[16];
    for (uint32_t tech : galaxy.QueryResearchedTechs()) {
        const int n = std::snprintf(line, sizeof line, "%lu\n", static_cast<unsigned long>(tech));
        text.insert(text.end(), line, line + n);
    }
    return text;
}

// The numbers of a text of "%lu\n" lines; false (logged) at anything else or past `most`.
bool ParseNumberLines(const std::vector<uint8_t>& text, size_t most, const char* name, std::vector<uint32_t>* values) {
    values->clear();
    for (size_t at = 0; at < text.size();) {
        uint64_t value = 0;
        size_t digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 10; ++at, ++digits)
            value = value * 10 + uint64_t(text[at] - '0');
        if (digits == 0 || value > UINT32_MAX || at >= text.size() || text[at] != '\n' || values->size() >= most) {
            DebugMessageF("%s is damaged after %u values; the save is not loaded.", name, unsigned(values->size()));
            return false;
        }
        ++at;
        values->push_back(uint32_t(value));
    }
    return true;
}

// Every record of the file, or none when it is not whole records of that size (logged).
bool SplitRecords(const std::vector<uint8_t>& bytes, size_t recordSize, size_t expected, const char* name) {
    if (bytes.size() != recordSize * expected) {
        DebugMessageF("%s holds %u bytes, %u expected for %u records; the save is not loaded.", name,
                      unsigned(bytes.size()), unsigned(recordSize * expected), unsigned(expected));
        return false;
    }
    return true;
}

} // namespace

int SaveGalaxy(classGalaxy& galaxy, const std::string& folder) {
    // Taken before anything else, so nothing the save does can move the random sequence first.
    const ResumeState resume = CaptureResumeState(galaxy, QueryGalaxyMap().QueryGameMap());
    int good = 1;
    // The fog layer writes its own file; 0 is success there.
    good &= QueryGalaxyMap().Layers().SaveFogLayer(folder) == 0 && PassSaveFileHook("FOW.galaxy") ? 1 : 0;

    std::vector<uint8_t> stars;
    for (int32_t slot = 0; good && slot < galaxy.QueryStarCount(); ++slot)
        if (const classStar* star = galaxy.QueryStar(slot)) {
            uint8_t record[classStar::kRecordSize] = {};
            good &= star->SaveToRecord(record);
            Append(stars, record);
        }
    good = good && WriteFile(folder, "Stars.galaxy", stars);

    std::vector<uint8_t> planets, colonies;
    for (int32_t slot = 0; good && slot < galaxy.QueryPlanetCount(); ++slot) {
        // A slot a load left empty keeps its place as a record that reads back as the same empty
        // slot: the count saved stays the number of records, and the later planets keep the slots
        // the stars and colonies name them by.
        uint8_t record[kPlanetRecordSize] = {};
        if (const classPlanet* planet = galaxy.QueryPlanet(slot)) {
            good &= planet->SaveToRecord(record);
        } else {
            classPlanet hole;
            hole.SetIndex(slot);
            hole.SetStarIndex(kEmptyPlanetSlotStar);
            good &= hole.SaveToRecord(record);
        }
        Append(planets, record);
        if (const classColony* colony = galaxy.QueryColony(slot)) {
            uint8_t record[kColonyRecordSize] = {};
            colony->ToSaveRecord(record);
            Append(colonies, record);
        }
    }
    good = good && WriteFile(folder, "Planets.galaxy", planets) && WriteFile(folder, "Colonies.galaxy", colonies);

    int32_t anomalies = 0;
    good = good && WriteFile(folder, kAnomaliesFileName,
                             AnomaliesFileBytes(galaxy, QueryGalaxyMap().QueryGameMap(), &anomalies));
    good = good && SaveResourcesFile(folder, galaxy) && PassSaveFileHook(kResourcesFileName);

    if (good) {
        OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        good = map && SaveShipsFile(folder, *map) && PassSaveFileHook(kShipsFileName);
    }

    std::vector<uint8_t> record(classGalaxy::kRecordSize);
    good = good && galaxy.SaveToRecord(record.data());
    if (good) {
        // The saved count is the number of anomalies written: slots with holes save compactly.
        RecordWriter count(record.data() + kAnomalyCountOffset, 4);
        count.PutInt32(anomalies);
    }
    good = good && WriteFile(folder, "game.galaxy", record);
    good = good && WriteFile(folder, kResearchedTechsFileName, ResearchedTechsText(galaxy));
    good = good && WriteFile(folder, "Influence.galaxy", InfluenceText(galaxy));
    good = good && WriteFile(folder, kCouncilFileName, CouncilText(galaxy));
    good = good && WriteFile(folder, kResumeFileName, ResumeFileText(resume));
    return good ? 1 : 0;
}

int SaveGame(classGalaxy& galaxy, std::string_view name, std::string_view settingsTail) {
    SaveFolderWriter writer(name);
    if (!writer.Begin())
        return 0;
    const std::string& folder = writer.QueryFolder();
    std::FILE* settings = platform::GameFiles().Open(PathIn(folder, "Settings.sav"), "wb");
    const bool settingsWritten = settings && std::fprintf(settings, "%d\n", int(kSaveFormatVersion)) > 0 &&
                                 (settingsTail.empty() ||
                                  std::fwrite(settingsTail.data(), 1, settingsTail.size(), settings) == settingsTail.size());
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
    return writer.Commit();
}

namespace {

// The race code a loaded civilization is created with, by its index.
int32_t LoadedRaceCode(int32_t index) {
    switch (index) {
    case 0:
        return 1;
    case 1:
        return 7;
    case 2:
        return 9;
    case 3:
        return 8;
    case 4:
        return 10;
    case 5:
    case 13:
    case 17:
        return 1;
    default:
        return 5;
    }
}

} // namespace

namespace {

// Everything a save folder holds, read and checked before the current game is touched.
struct FolderImage {
    std::vector<uint8_t> record, stars, colonies, anomalies;
    // A planet left out (it names no star of the galaxy) is null; its colony flag stays.
    std::vector<std::unique_ptr<classPlanet>> planets;
    std::vector<uint8_t> colonized;
    ShipsFileImage ships;
    std::vector<uint32_t> influence, researchedTechs, councilVotes;
    std::vector<int32_t> civilizations;
    ResumeState resume;
    bool resumed = false;
    int32_t starCount = 0, planetCount = 0, anomalyCount = 0;
    size_t starSize = 0, colonySize = 0;
};

// 1 when every file of the folder can be loaded whole; 0 (logged) at the first that cannot.
int ReadFolder(const std::string& folder, int32_t saveVersion, FolderImage& image) {
    if (!ReadFile(folder, "game.galaxy", image.record)) {
        DebugMessage("Corrupt Save game - no game.galaxy file.");
        return 0;
    }
    if (!classGalaxy::CheckRecord(image.record.data(), image.record.size(), saveVersion))
        return 0;
    // The counts decide how many records each file must hold.
    RecordReader counts(image.record.data(), image.record.size());
    const int32_t sectors = counts.GetInt32();
    counts.Skip(4);
    const int32_t squares = counts.GetInt32();
    image.starCount = counts.GetInt32();
    image.planetCount = counts.GetInt32();
    image.anomalyCount = counts.GetInt32();
    classStar probe;
    image.starSize = classStar::kRecordSize - size_t(probe.QueryRecordSizeDelta(saveVersion));
    image.colonySize = kColonyRecordSize - classColony::QueryRecordSizeDelta(saveVersion);

    std::vector<uint8_t> planets;
    ReadFile(folder, "Stars.galaxy", image.stars);
    ReadFile(folder, "Planets.galaxy", planets);
    if (!SplitRecords(image.stars, image.starSize, size_t(image.starCount), "Stars.galaxy") ||
        !SplitRecords(planets, kPlanetRecordSize, size_t(image.planetCount), "Planets.galaxy"))
        return 0;
    size_t colonized = 0;
    for (int32_t slot = 0; slot < image.planetCount; ++slot) {
        auto planet = std::make_unique<classPlanet>();
        planet->LoadFromRecord(planets.data() + size_t(slot) * kPlanetRecordSize);
        // The colony record of a planet left out is still in the file, and passed over.
        colonized += planet->QueryColonized() ? 1 : 0;
        image.colonized.push_back(planet->QueryColonized() ? 1 : 0);
        const int32_t star = planet->QueryStarIndex();
        if (star == kEmptyPlanetSlotStar) {
            planet.reset();
        } else if (star < -1 || star >= image.starCount) {
            DebugMessageF("Planets.galaxy: planet %d names star %d of %d; the planet is left out.", int(slot),
                          int(star), int(image.starCount));
            planet.reset();
        }
        image.planets.push_back(std::move(planet));
    }
    ReadFile(folder, "Colonies.galaxy", image.colonies);
    if (!SplitRecords(image.colonies, image.colonySize, colonized, "Colonies.galaxy"))
        return 0;
    if (ReadFile(folder, kAnomaliesFileName, image.anomalies) &&
        !CheckAnomaliesFile(image.anomalies, image.anomalyCount, saveVersion))
        return 0;
    if (!CheckResourcesFile(folder, saveVersion))
        return 0;
    if (ReadShipsFile(folder, saveVersion, &image.ships) < 0)
        return 0;
    std::vector<uint8_t> text;
    if (ReadFile(folder, "Influence.galaxy", text)) {
        if (!ParseNumberLines(text, kInfluenceValues, "Influence.galaxy", &image.influence))
            return 0;
        if (image.influence.size() != kInfluenceValues) {
            DebugMessageF("Influence.galaxy holds %u values, %u expected; the save is not loaded.",
                          unsigned(image.influence.size()), unsigned(kInfluenceValues));
            return 0;
        }
    }
    // Saves made before the council's answers were kept have none to read: every member starts anew.
    if (ReadFile(folder, kCouncilFileName, text) &&
        (!ParseNumberLines(text, classGalaxy::kUPVoters, kCouncilFileName, &image.councilVotes) ||
         image.councilVotes.size() != size_t(classGalaxy::kUPVoters) ||
         std::any_of(image.councilVotes.begin(), image.councilVotes.end(),
                     [](uint32_t v) { return v > uint32_t(UnitedPlanetsCouncil::kOptions); }))) {
        DebugMessageF("%s holds no answer of the council's for each of the %d empires; the save is not loaded.",
                      kCouncilFileName,
                      int(classGalaxy::kUPVoters));
        return 0;
    }
    if (ReadFile(folder, kResearchedTechsFileName, text) &&
        !ParseNumberLines(text, kMostResearchedTechs, kResearchedTechsFileName, &image.researchedTechs))
        return 0;
    std::vector<uint32_t> resumeValues;
    if (ReadFile(folder, kResumeFileName, text)) {
        if (!ParseNumberLines(text, MostResumeValues(), kResumeFileName, &resumeValues) ||
            !ParseResumeState(resumeValues, &image.resume))
            return 0;
        image.resumed = true;
        if (image.resume.gridSide != 0 && image.resume.gridSide != sectors) {
            DebugMessageF("%s holds range grids of %d sectors a side for a galaxy of %d; the save is not loaded.",
                          kResumeFileName, int(image.resume.gridSide), int(sectors));
            return 0;
        }
        if (image.resume.anomalySlotCount >= 0 && image.resume.anomalySlots.size() != size_t(image.anomalyCount)) {
            DebugMessageF("%s names the slots of %u anomalies, %s holds %d; the save is not loaded.", kResumeFileName,
                          unsigned(image.resume.anomalySlots.size()), kAnomaliesFileName, int(image.anomalyCount));
            return 0;
        }
    }
    if (!GalaxyLayers::CheckFogFile(folder, squares))
        return 0;
    for (int32_t index = 0; index < kMaxCivilizations; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "Player.civ%d", int(index));
        if (!platform::GameFiles().Exists(PathIn(folder, name)))
            continue;
        if (!classCivilization::CheckSaveFiles(folder.c_str(), uint32_t(index), saveVersion))
            return 0;
        image.civilizations.push_back(index);
    }
    return 1;
}

} // namespace

namespace {

// The turn mode of the computer players' part, and the ship-update modes that go with the two parts.
constexpr int32_t kComputerTurnMode = 2;
constexpr int32_t kComputerShipsMode = 4;
constexpr int32_t kManualShipsMode = 0;

// What the records do not hold is rebuilt from them, and the running state comes back from the
// resume file, so the loaded game plays on as the saved one would have.
void ResumeLoadedGame(classGalaxy& galaxy, OVTileMap& map, const FolderImage& image) {
    QueryGalaxyMap().RebuildFog();
    // As the month left them; an older save's as the computer players' pass after a change of
    // owner fills them.
    RecalcRangeGrids(galaxy);
    const ResumeState& saved = image.resume;
    if (saved.gridSide == galaxy.QuerySectorsPerSide()) {
        galaxy.SetOwnershipChanged(saved.ownershipChanged);
        for (const ResumeState::RangeGrid& grid : saved.rangeGrids)
            for (int32_t x = 0, cell = 0; x < saved.gridSide; ++x)
                for (int32_t y = 0; y < saved.gridSide; ++y, ++cell) {
                    galaxy.SetRangeDistance(grid.civilization, x, y, grid.range[size_t(cell)]);
                    galaxy.SetStarRangeDistance(grid.civilization, x, y, grid.starRange[size_t(cell)]);
                }
    }
    // The computer players' part of a turn goes on with their ships; the player's with his.
    galaxy.SetShipUpdateMode(galaxy.QueryTurnMode() == kComputerTurnMode ? kComputerShipsMode : kManualShipsMode);
    galaxy.MarkWorkersDone();
    const ResumeState& resume = image.resume;
    if (resume.nextFleet - 1 > map.QueryHighestFleet())
        map.SetHighestFleet(resume.nextFleet - 1);
    map.UpdateFleetRecords();
    // Without a resume file the turn begins anew with a month that keeps the date, as before.
    galaxy.SetFirstMonth(resume.firstMonth);
    galaxy.SetMonthDue(resume.monthDue);
    galaxy.SetUPVoteDue(resume.councilDue);
    // The orbits counted their strength anew as their ships came back; the saved game's count
    // may be older than its ships' strengths.
    for (const ResumeState::StarDefence& d : resume.starDefences)
        if (classStar* star = galaxy.QueryStar(d.slot))
            star->RestoreOrbitDefense(d.strength);
    if (image.resumed)
        SeedRandom(resume.randomSeed);
}

} // namespace

int LoadGalaxy(classGalaxy& galaxy, const std::string& folder, int32_t saveVersion) {
    // Messages of the game left behind name its ships and stars.
    ClearEventMessages();
    ClearParkedColonyShips();
    FolderImage image;
    if (!ReadFolder(folder, saveVersion, image))
        return 0;

    // From here on every file is known to be whole: the current game gives way.
    galaxy.ClearWorld();
    galaxy.ClearCivilizations();
    // What the yearly report told comes from the save, whatever this process played before; a
    // save without it starts with nothing told.
    ResetYearlyStatusMemory();
    RestoreYearlyStatusMemory(image.resume.yearlyMemory);
    galaxy.LoadFromRecord(image.record.data(), image.record.size(), saveVersion);
    // The fog layer comes first: ships' destination markers live on it.
    QueryGalaxyMap().LoadFogOfWar(folder);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (!map) {
        DebugMessage("The galaxy has no game map after its size was set; the save is not loaded.");
        return 0;
    }
    LoadAnomalies(galaxy, *map, image.anomalies, image.anomalyCount, saveVersion);
    if (image.resume.anomalySlotCount >= 0)
        RestoreAnomalySlots(galaxy, image.resume.anomalySlots, image.resume.anomalySlotCount);
    // Before the ships: starbases take the resources they mine.
    LoadResourcesFile(folder, saveVersion, galaxy, *map);
    for (int32_t slot = 0; slot < image.starCount; ++slot) {
        const uint8_t* bytes = image.stars.data() + size_t(slot) * image.starSize;
        char model[OVObject::kNameSize];
        std::memcpy(model, bytes + OVObject::kRecordModelOffset, sizeof model);
        model[sizeof model - 1] = 0;
        uint8_t whole[classStar::kRecordSize] = {};
        std::memcpy(whole, bytes, image.starSize);
        classStar* star = map->CreateStar(model, slot + 1);
        galaxy.SetStar(slot, star);
        star->LoadFromRecord(whole, saveVersion);
        // A star the galaxy found no place for stays off the map, as it was saved.
        if (star->IsActive())
            map->AddStar(star);
    }
    // The civilizations come before the planets: making one resets every planet's claims, and
    // the claims are the save's.
    // In the saved order of the slots, which every month visits them in, as the same players.
    for (const ResumeState::Civilization& c : OrderCivilizations(image.civilizations, image.resume, LoadedRaceCode)) {
        classCivilization* civilization = c.raceCode ? galaxy.CreateCivilization("civ", c.index, c.raceCode, "")
                                                     : galaxy.CreatePlainCivilization("civ", c.index, "");
        if (!civilization)
            continue;
        civilization->Load(folder.c_str(), uint32_t(c.index), saveVersion);
        civilization->RestoreRunningValues(c.running);
    }
    for (int32_t slot = 0; slot < image.planetCount; ++slot)
        galaxy.SetPlanet(slot, image.planets[size_t(slot)].release());
    // Values inside the records that name nothing are logged and read as none; the load goes on.
    size_t next = 0;
    for (int32_t slot = 0; slot < image.planetCount; ++slot) {
        if (!image.colonized[size_t(slot)])
            continue;
        const size_t at = next;
        next += image.colonySize;
        if (!galaxy.QueryPlanet(slot))
            continue;
        auto* colony = new classColony;
        colony->SetIndex(slot);
        colony->FromSaveRecord(image.colonies.data() + at, image.colonySize, saveVersion);
        galaxy.SetColony(slot, colony);
    }
    for (const ResumeState::Colony& c : image.resume.colonies)
        if (classColony* colony = galaxy.QueryColony(c.slot))
            colony->RestoreRunningValues(c.running);
    LoadShips(image.ships, saveVersion, *map, folder);
    // A ship that died after the last one was built leaves its serial unused.
    if (image.resume.nextShipSerial > map->QueryNextShipSerial())
        map->SetNextShipSerial(image.resume.nextShipSerial);
    for (const ResumeState::Ship& s : image.resume.ships)
        if (classStarship* ship = map->FindShip(s.serial)) {
            ship->RestoreRunningValues(s.running);
            ship->RestorePathValues(s.path);
        }
    BindRouteFreighters(*map);
    if (!image.influence.empty()) {
        const uint32_t* value = image.influence.data();
        for (int32_t x = 0; x < kMaxSectorsPerSide; ++x)
            for (int32_t y = 0; y < kMaxSectorsPerSide; ++y)
                for (int32_t c = 0; c < kMaxCivilizations; ++c)
                    galaxy.SetSectorInfluence(x, y, c, *value++);
    }
    for (uint32_t tech : image.researchedTechs)
        galaxy.AppendResearchedTech(tech);
    for (size_t c = 0; c < image.councilVotes.size(); ++c)
        galaxy.SetUPVote(int32_t(c), int32_t(image.councilVotes[c]) - 1);
    ResumeLoadedGame(galaxy, *map, image);
    return 1;
}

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
    if (!LoadGalaxy(galaxy, folder, version))
        return 0;
    // An older save is brought up to the current format the first time it is opened.
    if (version < kSaveFormatVersion && !SaveGame(galaxy, name))
        DebugMessageF("The save \"%.80s\" of version %d was loaded but could not be saved again in version %d.",
                      std::string(name).c_str(), version, int(kSaveFormatVersion));
    return 1;
}
