#pragma once
// The game options of "Data\Prefs.ini" [GameOptions]: the switches and values the game reads
// wherever it needs them, with their defaults, and the reading and writing of the file. Several of
// them belong to the sound system, which gets them when they are read.
#include <cstdint>
#include <string>

class SoundSystem;

struct GameOptions {
    int32_t musicVolume = 90;
    int32_t autoSave = 1;
    int32_t autoTurn = 1;
    int32_t autoBuild = 1;
    int32_t disableSfx = 0;
    int32_t disableMusic = 0;
    int32_t disableEventMusic = 0;
    int32_t gnn = 1;
    int32_t viewAttacks = 1;
    int32_t watchEnemyShips = 0;
    int32_t watchAutoPilot = 0;
    int32_t drawGrid = 0;
    int32_t showShipBattles = 1;
    int32_t showAIShipBattles = 1;
    int32_t showShipDamage = 1;
    int32_t showExplosions = 1;
    int32_t turnsBeforeAutoSaving = 12;
    int32_t loseRemainingMoves = 1;
    float shipBattleSpeed = 1.2f;
    int32_t promptToBuildStarbase = 1;
    int32_t promptToUpgradeStarbase = 1;
    int32_t promptToHarvestResource = 1;
    int32_t threadedInitialLoading = 0;
    int32_t hyperthreadEnhancement = 0;
    int32_t activeGovernorsIgnoreGNN = 0;
    int32_t showAnomalyPopup = 1;
    int32_t animateShipData = 1;
    int32_t govOverridesProject = 0;
    int32_t userDefinedPlayList = 0;
    std::string currPlayListDir = "PlayList";
    std::string currentPlayList;
    int32_t currPlayListPos = 0;
};

// The options as last read or changed.
GameOptions& QueryGameOptions();
// Hands the map the options its battles read; reading the preferences does it, and so must
// whatever changes those options later.
void ApplyBattleOptions(const GameOptions& options);

inline constexpr const char* kPreferencesFile = "Data\\Prefs.ini";
inline constexpr const char* kGameOptionsSection = "GameOptions";

// Reading and writing the options; the options menu is the screen that changes them.
class OptionsMenu {
public:
    // Reads every key (a missing file or key gives the default) and hands the sound system its part.
    static void ReadPreferences(SoundSystem* sound);
    // Writes the options the menu changes, keeping the rest of the file.
    static void WritePreferences(SoundSystem* sound);
    // The number at the start of a decimal text as a float ("1.5x" is 1.5); 0 when there is none.
    static float ParseDecimal(const char* text);
};
