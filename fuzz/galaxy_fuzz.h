#pragma once
// The shared setting of the save-file fuzz targets: the default rules in a scratch game folder,
// the galaxy map, and a small generated galaxy saved once as "Base", whose files the targets
// damage and load again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/ai/computer_players.h"
#include "game/empire/galaxy.h"
#include "game/world/galaxy_generator.h"
#include "game/map/galaxy_map.h"
#include "game/world/galaxy_save.h"
#include "game/world/new_game_setup.h"
#include "platform/files.h"

namespace galaxy_fuzz {

using Files = std::map<std::string, std::string>;

inline std::filesystem::path SaveFolder(const std::string& name) {
    return platform::GameFiles().Root() / "Data" / "SaveGames" / name;
}

// Every file of the folder by name; none when there is no such folder.
inline Files ReadFiles(const std::filesystem::path& folder) {
    Files files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

inline Files ReadFolder(const std::string& name) { return ReadFiles(SaveFolder(name)); }

inline void WriteFolder(const std::string& name, const Files& files) {
    std::filesystem::remove_all(SaveFolder(name));
    std::filesystem::create_directories(SaveFolder(name));
    for (const auto& [file, bytes] : files)
        std::ofstream(SaveFolder(name) / file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The files of the base game, made on the first call: the save folder ORVANE_FUZZ_SAVE names (a
// game the galaxy tool played and saved; scripts/fuzz.sh makes one), or else a small galaxy
// generated here and saved.
inline const Files& BaseGame() {
    static const Files files = [] {
        SetDebugLogPath("/dev/null");
        const auto root = std::filesystem::temp_directory_path() / ("orvane-fuzz-saves-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "rules", root / "Data",
                              std::filesystem::copy_options::recursive);
        platform::GameFiles().SetRoot(root);
        RegisterComputerPlayers();
        InstallGalaxyMap();
        GalaxyInitialize();
        if (const char* saved = std::getenv("ORVANE_FUZZ_SAVE"); saved && *saved) {
            Files tool = ReadFiles(saved);
            if (!tool.empty())
                return tool;
        }
        SeedRandom(7);
        NewGameSetup setup;
        std::snprintf(setup.empireName, sizeof setup.empireName, "Terrans");
        setup.advantageLevel = 5;
        setup.habitablePlanets = 10;
        for (int32_t i = 0; i < 2; ++i) {
            setup.opponentPresent[i] = 1;
            setup.opponentIntelligence[i] = 30;
            std::snprintf(setup.opponentEmpireNames[i], kSetupNameSize, "Empire %d", i + 1);
        }
        GenerateGalaxy(*QueryGalaxy(), &setup);
        QueryGalaxy()->AdvanceMonth();
        QueryGalaxy()->AppendResearchedTech(1);
        SaveGame(*QueryGalaxy(), "Base");
        return ReadFolder("Base");
    }();
    return files;
}

// The bytes damaged as the input says: its first byte chooses the damage, the next three an
// offset; the rest is written over the file there, or replaces it, or the file is cut there.
inline std::string Damage(const std::string& bytes, const uint8_t* data, size_t size) {
    if (size < 4)
        return bytes;
    const size_t offset = bytes.empty() ? 0 : (size_t(data[1]) | size_t(data[2]) << 8 | size_t(data[3]) << 16) % bytes.size();
    const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
    switch (data[0] % 4) {
    case 0: {
        std::string out = bytes;
        out.replace(offset, std::min(rest.size(), out.size() - offset), rest);
        return out;
    }
    case 1:
        return rest;
    case 2:
        return bytes.substr(0, offset);
    default:
        return bytes.substr(0, offset) + rest + bytes.substr(offset);
    }
}

} // namespace galaxy_fuzz
