/*
 * Holds the single in-memory set of game options and moves it between the preferences file, the
 * sound system and the map's battle options. Tables pair each integer key with its field, so
 * reading and writing are loops over rows, with the battle speed handled between two tables.
 * Reading fills the options from the file or the defaults, then passes values on to the sound
 * system and the battles. Writing first takes the sound system's current values back, then sets
 * keys on top of the loaded file and saves it. DisableEventMusic and CurrPlayListPos are read but
 * not written, so a save leaves their lines as they were.
 */
#include "game/shell/game_options.h"

#include <cctype>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "game/map/battle_options.h"
#include "game/shell/ranking_settings.h"
#include "platform/profile.h"

namespace {

// The texts are read into buffers of these sizes, as the options have always been.
constexpr size_t kSpeedBuffer = 255;
constexpr size_t kPlayListBuffer = 32000;

// One switch or number: its key and where it lives.
struct IntKey {
    // The field is a pointer to member, so one row serves both the live options and a
    // default-built copy that supplies the fallback.
    const char* key;
    int32_t GameOptions::*field;
};

// Reading order of the integer keys before the battle speed, then after it.
constexpr IntKey kReadFirst[] = {
    {"MusicVolume", &GameOptions::musicVolume},
    {"AutoSave", &GameOptions::autoSave},
    {"AutoTurn", &GameOptions::autoTurn},
    {"AutoBuild", &GameOptions::autoBuild},
    {"DisableSfx", &GameOptions::disableSfx},
    {"DisableMusic", &GameOptions::disableMusic},
    {"DisableEventMusic", &GameOptions::disableEventMusic},
    {"GNN", &GameOptions::gnn},
    {"ViewAttacks", &GameOptions::viewAttacks},
    {"WatchEnemyShips", &GameOptions::watchEnemyShips},
    {"WatchAutoPilot", &GameOptions::watchAutoPilot},
    {"DrawGrid", &GameOptions::drawGrid},
    {"ShowShipBattles", &GameOptions::showShipBattles},
    {"ShowAIShipBattles", &GameOptions::showAIShipBattles},
    {"ShowShipDamage", &GameOptions::showShipDamage},
    {"ShowExplosions", &GameOptions::showExplosions},
    {"TurnsBeforeAutoSaving", &GameOptions::turnsBeforeAutoSaving},
    {"LoseRemainingMoves", &GameOptions::loseRemainingMoves},
};
// Read after ShipBattleSpeed. A new integer option needs a row in a read table and, if it is to be
// saved, one in a write table as well.
constexpr IntKey kReadSecond[] = {
    {"PromptToBuildStarbase", &GameOptions::promptToBuildStarbase},
    {"PromptToUpgradeStarbase", &GameOptions::promptToUpgradeStarbase},
    {"PromptToHarvestResource", &GameOptions::promptToHarvestResource},
    {"ThreadedInitialLoading", &GameOptions::threadedInitialLoading},
    {"HyperthreadEnhancement", &GameOptions::hyperthreadEnhancement},
    {"ActiveGovernorsIgnoreGNN", &GameOptions::activeGovernorsIgnoreGNN},
    {"ShowAnomalyPopup", &GameOptions::showAnomalyPopup},
    {"AnimateShipData", &GameOptions::animateShipData},
    {"GovOverridesProject", &GameOptions::govOverridesProject},
    {"UserDefinedPlayList", &GameOptions::userDefinedPlayList},
};
// Writing order after "MusicVolume" (which comes from the sound system).
constexpr IntKey kWriteFirst[] = {
    {"AutoTurn", &GameOptions::autoTurn},
    {"AutoSave", &GameOptions::autoSave},
    {"AutoBuild", &GameOptions::autoBuild},
    {"DisableSfx", &GameOptions::disableSfx},
    {"DisableMusic", &GameOptions::disableMusic},
    {"GNN", &GameOptions::gnn},
    {"ViewAttacks", &GameOptions::viewAttacks},
    {"WatchEnemyShips", &GameOptions::watchEnemyShips},
    {"WatchAutoPilot", &GameOptions::watchAutoPilot},
    {"DrawGrid", &GameOptions::drawGrid},
    {"ShowShipBattles", &GameOptions::showShipBattles},
    {"ShowShipDamage", &GameOptions::showShipDamage},
    {"ShowExplosions", &GameOptions::showExplosions},
    {"TurnsBeforeAutoSaving", &GameOptions::turnsBeforeAutoSaving},
    {"LoseRemainingMoves", &GameOptions::loseRemainingMoves},
};
// Set after ShipBattleSpeed. Keys the section lacks are added in the order they are set, so moving
// a row moves its line in a freshly written file.
constexpr IntKey kWriteSecond[] = {
    {"PromptToBuildStarbase", &GameOptions::promptToBuildStarbase},
    {"PromptToUpgradeStarbase", &GameOptions::promptToUpgradeStarbase},
    {"PromptToHarvestResource", &GameOptions::promptToHarvestResource},
    {"HyperthreadEnhancement", &GameOptions::hyperthreadEnhancement},
    {"ThreadedInitialLoading", &GameOptions::threadedInitialLoading},
    {"ActiveGovernorsIgnoreGNN", &GameOptions::activeGovernorsIgnoreGNN},
    {"ShowAIShipBattles", &GameOptions::showAIShipBattles},
    {"ShowAnomalyPopup", &GameOptions::showAnomalyPopup},
    {"AnimateShipData", &GameOptions::animateShipData},
    {"GovOverridesProject", &GameOptions::govOverridesProject},
    {"UserDefinedPlayList", &GameOptions::userDefinedPlayList},
};

// Switches and most numbers are written unsigned ("%lu"), the autosave interval signed ("%ld").
std::string Unsigned(int32_t value) {
    char text[32];
    // The step through uint32_t keeps the result the same where long has 64 bits: -1 gives
    // 4294967295 there too, not a 20-digit number.
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(static_cast<uint32_t>(value)));
    return text;
}

std::string Signed(int32_t value) {
    char text[32];
    // Keeps the minus sign: -3 is written as "-3", where Unsigned would give 4294967293.
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return text;
}

} // namespace

GameOptions& QueryGameOptions() {
    // Built with the defaults on the first call; later calls return the same object, so a change
    // through the reference is seen by every caller.
    static GameOptions options;
    return options;
}

// Copies the accepted prefix into a string of its own and converts only that, so the words and
// hexadecimal forms strtod also knows never reach it: "nan" and "inf" give 0, "0x10" gives 0 and
// "1.75x" gives 1.75.
float OptionsMenu::ParseDecimal(const char* text) {
    if (!text)
        return 0.0f;
    // Only the plain decimal form counts: sign, digits, a point, digits, an exponent.
    const char* at = text;
    while (*at == ' ' || *at == '\t')
        ++at;
    std::string number;
    if (*at == '+' || *at == '-')
        number += *at++;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." or a lone
    // sign gives 0.
    size_t digits = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at, ++digits)
        number += *at;
    if (*at == '.') {
        number += *at++;
        for (; std::isdigit(static_cast<unsigned char>(*at)); ++at, ++digits)
            number += *at;
    }
    if (digits == 0)
        return 0.0f;
    // An exponent is taken only when a digit follows it, so "2e" and "2e+" stay 2. at[2] is looked
    // at only after a sign in at[1], which keeps the test from reading past the terminator.
    if ((*at == 'e' || *at == 'E') &&
        (std::isdigit(static_cast<unsigned char>(at[1])) ||
         ((at[1] == '+' || at[1] == '-') && std::isdigit(static_cast<unsigned char>(at[2]))))) {
        number += *at++;
        if (*at == '+' || *at == '-')
            number += *at++;
        for (; std::isdigit(static_cast<unsigned char>(*at)); ++at)
            number += *at;
    }
    // Digits beyond a float's range give its largest value, so the caller's limits still apply.
    const double value = std::strtod(number.c_str(), nullptr);
    // The limits are checked on the double, before the cast, because converting a value outside
    // float's range is undefined. "1e39" fits a double but not a float, and "1e999" is already
    // infinite here; both become FLT_MAX.
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

void OptionsMenu::ReadPreferences(SoundSystem* sound) {
    platform::Profile profile(kPreferencesFile);
    profile.Load();
    // The ranking settings come out of the same loaded profile, so this has to follow Load.
    ApplyRankingSettings(ReadRankingSettings(profile));
    GameOptions& options = QueryGameOptions();
    // The fallbacks come from a fresh object, not from the current options, so a key missing from
    // the file goes back to its default instead of keeping the value from an earlier read.
    const GameOptions defaults;
    for (const IntKey& key : kReadFirst) {
        options.*key.field = profile.QueryInt(kGameOptionsSection, key.key, defaults.*key.field);
        // The volume is passed on as soon as it is read; the other sound values follow together
        // once the play list texts are in.
        if (key.field == &GameOptions::musicVolume && sound)
            sound->SetMusicVolume(options.musicVolume);
    }
    char speed[kSpeedBuffer];
    // The default 1.2 stands in for a missing key only. A key whose text has no number parses as 0
    // and ends up at the lower limit, 1.0.
    profile.QueryString(kGameOptionsSection, "ShipBattleSpeed", "1.2", speed, sizeof speed);
    float battleSpeed = ParseDecimal(speed);
    // The infinite float a huge exponent gives is clamped like any other value above the limit.
    if (!(battleSpeed >= 1.0f))
        battleSpeed = 1.0f;
    if (battleSpeed > 2.0f)
        battleSpeed = 2.0f;
    options.shipBattleSpeed = battleSpeed;
    for (const IntKey& key : kReadSecond)
        options.*key.field = profile.QueryInt(kGameOptionsSection, key.key, defaults.*key.field);
    std::string text(kPlayListBuffer, '\0');
    // The returned length cuts off the unused zero bytes; without it the text would stay 32000
    // characters long.
    text.resize(profile.QueryString(kGameOptionsSection, "CurrPlayListDir", defaults.currPlayListDir, text.data(),
                                    text.size()));
    options.currPlayListDir = text;
    // The resize above shrank the string, so it is brought back to full size to give the next text
    // its room.
    text.assign(kPlayListBuffer, '\0');
    text.resize(profile.QueryString(kGameOptionsSection, "CurrentPlayList", defaults.currentPlayList, text.data(),
                                    text.size()));
    options.currentPlayList = text;
    options.currPlayListPos = profile.QueryInt(kGameOptionsSection, "CurrPlayListPos", defaults.currPlayListPos);
    // A null sound system is allowed: the options are still filled, and only the handover is
    // skipped.
    if (sound) {
        sound->effectsOff_ = options.disableSfx;
        sound->musicOff_ = options.disableMusic;
        sound->eventMusicOff_ = options.disableEventMusic;
        sound->playListActive_ = options.userDefinedPlayList;
        sound->SetPlayListFolder(options.currPlayListDir.c_str());
        sound->SetPlayListName(options.currentPlayList.c_str());
        sound->playListPosition_ = static_cast<uint32_t>(options.currPlayListPos);
    }
    // Comes last, so the battles get the clamped speed and the values of both tables.
    ApplyBattleOptions(options);
}

// Copies the values into a new BattleOptions and replaces the whole set, so a later change to
// GameOptions does not reach the battles until this is called again.
void ApplyBattleOptions(const GameOptions& options) {
    BattleOptions battle;
    battle.viewAttacks = options.viewAttacks;
    battle.showShipBattles = options.showShipBattles;
    battle.showAIShipBattles = options.showAIShipBattles;
    battle.showShipDamage = options.showShipDamage;
    battle.shipBattleSpeed = options.shipBattleSpeed;
    battle.showExplosions = options.showExplosions;
    battle.promptToUpgradeStarbase = options.promptToUpgradeStarbase;
    SetBattleOptions(battle);
}

void OptionsMenu::WritePreferences(SoundSystem* sound) {
    GameOptions& options = QueryGameOptions();
    // The sound system holds the values in use. With 40 read from the file and the volume since
    // set to 60, skipping this step would write 40 again. Without a sound system the options go
    // out as they stand.
    if (sound) {
        options.musicVolume = sound->QueryMusicVolume();
        options.disableSfx = sound->effectsOff_;
        options.disableMusic = sound->musicOff_;
        options.userDefinedPlayList = sound->playListActive_;
        options.currPlayListDir = sound->QueryPlayListFolder();
        options.currentPlayList = sound->QueryPlayListName();
    }
    platform::Profile profile(kPreferencesFile);
    // A damaged file reads as empty and is written afresh.
    profile.Load();
    profile.SetString(kGameOptionsSection, "MusicVolume", Unsigned(options.musicVolume));
    for (const IntKey& key : kWriteFirst) {
        const int32_t value = options.*key.field;
        // The autosave interval is the one number that keeps its sign; the row is recognised by
        // its member pointer, not by its key text.
        profile.SetString(kGameOptionsSection, key.key,
                          key.field == &GameOptions::turnsBeforeAutoSaving ? Signed(value) : Unsigned(value));
    }
    char speed[64];
    // "%f" writes six decimals, so 1.2 becomes "1.200000", a form ParseDecimal reads back.
    std::snprintf(speed, sizeof speed, "%f", static_cast<double>(options.shipBattleSpeed));
    profile.SetString(kGameOptionsSection, "ShipBattleSpeed", speed);
    for (const IntKey& key : kWriteSecond)
        profile.SetString(kGameOptionsSection, key.key, Unsigned(options.*key.field));
    profile.SetString(kGameOptionsSection, "CurrPlayListDir", options.currPlayListDir);
    profile.SetString(kGameOptionsSection, "CurrentPlayList", options.currentPlayList);
    // The player is not told; the options stay in memory for this run and the log says why.
    if (!profile.Save())
        DebugMessageF("Could not write %s; the options are kept for this run only.", kPreferencesFile);
}
