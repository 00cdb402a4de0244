/*
 * Turns a save name into files on disk and back. Saving writes the galaxy's folder and then its
 * summary; loading checks the summary, the settings and their version before it touches the
 * running game. Save, Load and Delete leave their result in outcome_, which MessageKey turns into
 * a string key, and the autosave is put together from Delete, two renames and Save. Saving and
 * loading need a galaxy whose workers are idle, and hold its lock while the game is read or
 * replaced.
 */
#include "game/shell/save_game_manager.h"

#include "game/shell/game_screen_hooks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_folder.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/save_game_files.h"
#include "game/shell/ui_layer.h"
#include "game/world/galaxy_save.h"
#include "platform/files.h"

namespace {

// A settings file longer than this is not one this program wrote.
constexpr size_t kMaxSettingsSize = 4096;

// A name of the string table, or the built-in one when the table has no plain name for it.
std::string NamedSave(const char* key, const char* fallback) {
    const char* text = QueryUIString("SaveGame", key);
    if (!text || std::strcmp(text, BookStringTable::kNotFound) == 0)
        return fallback;
    // Cleaned here because Save accepts only a name that CleanSaveName leaves unchanged.
    std::string name = CleanSaveName(text);
    return name.empty() ? fallback : name;
}

bool ReadSmallFile(const std::string& path, std::string* text) {
    std::FILE* file = platform::GameFiles().Open(path, "rb");
    if (!file)
        return false;
    // One byte more than the limit, so that a longer file shows itself: 4096 bytes read are
    // accepted, 4097 mean the file is too long and it is refused rather than cut.
    char buffer[kMaxSettingsSize + 1];
    const size_t read = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    if (read > kMaxSettingsSize)
        return false;
    text->assign(buffer, read);
    return true;
}

bool RemoveFolder(const std::string& folder) {
    std::filesystem::path path;
    if (!platform::GameFiles().Resolve(folder, path))
        return false;
    // Errors come back in ec instead of being thrown, and a folder that is already gone is no
    // error.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    // The removal went past GameFiles, so it is told even after a failure, when part of the folder
    // may be gone.
    platform::GameFiles().Forget();
    return !ec;
}

bool WriteSummary(std::string_view name) {
    platform::ReplacementFile out;
    if (!out.Open(SaveSummaryPath(name)))
        return false;
    const std::string text = SaveSummaryText(name, CurrentSaveTime());
    // Commit is reached only with the whole text written; a short write abandons the replacement.
    if (std::fwrite(text.data(), 1, text.size(), out.Stream()) != text.size()) {
        out.Abandon();
        return false;
    }
    return out.Commit();
}

// The live volume comes first; without a sound system the options supply it, so a save always has
// a value to record.
int32_t MusicVolumePercent() {
    SoundSystem* sound = ShellState().sound;
    return sound ? sound->QueryMusicVolume() : QueryGameOptions().musicVolume;
}

} // namespace

// The static string is built on the first call and owns the text, so the pointer stays valid while
// the program runs; a later change of the string table is not picked up.
const char* QuickSaveName() {
    static const std::string name = NamedSave("QuickSave", "QuickSave");
    return name.c_str();
}

const char* AutoSaveName() {
    static const std::string name = NamedSave("AutoSave", "AutoSave");
    return name.c_str();
}

const char* PreviousAutoSaveName() {
    static const std::string name = NamedSave("PreviousAutoSave", "PreviousAutoSave");
    return name.c_str();
}

// One shared object, so that ReportSaveOutcome can read the outcome that the last call left here.
SaveGameManager& QuerySaveGameManager() {
    static SaveGameManager manager;
    return manager;
}

const char* SaveGameManager::MessageKey(Outcome outcome) {
    switch (outcome) {
    case Outcome::kDone:
        return "Saved";
    case Outcome::kNameRefused:
        return "NameRefused";
    case Outcome::kNoGame:
        return "NoGame";
    case Outcome::kBusy:
        return "GalaxyBusy";
    case Outcome::kWriteFailed:
        return "SaveFailed";
    case Outcome::kMissing:
        return "SaveMissing";
    case Outcome::kDamaged:
        return "SaveDamaged";
    case Outcome::kAutoSaveOff:
        return "AutoSaveOff";
    }
    // Reached only for a value outside the enum, since each listed outcome returns above.
    return "SaveFailed";
}

// Returns 0 so that a caller can record, log and refuse in one statement. The log line must hold
// exactly one %s; the name is cut to 80 characters because a refused one can be of any length.
int SaveGameManager::Fail(Outcome outcome, const char* logLine, std::string_view name) {
    outcome_ = outcome;
    DebugMessageF(logLine, std::string(name.substr(0, 80)).c_str());
    return 0;
}

// Idle means no galaxy, no running threads, or both the planning and the AI thread done. With
// threads running, one of the two still at work is enough for kBusy.
bool SaveGameManager::WorkersIdle() const {
    const classGalaxy* galaxy = QueryGalaxy();
    return !galaxy || !galaxy->QueryThreadsRunning() ||
           (galaxy->QueryAIPlanningDone() != 0 && galaxy->QueryAIThreadDone() != 0);
}

// Opens the summary instead of only looking for it, so one that cannot be read counts as absent.
// outcome_ is left alone, which lets AutoSave ask after a failed Save without losing the reason.
int SaveGameManager::Exists(std::string_view name) const {
    if (!IsPlainSaveName(name))
        return 0;
    std::FILE* file = platform::GameFiles().Open(SaveSummaryPath(name), "rb");
    if (!file)
        return 0;
    std::fclose(file);
    return 1;
}

int SaveGameManager::Save(std::string_view name) {
    DebugMessage("Preparing to save game.");
    // A name that cleaning would alter is refused, not corrected, so the game is not filed under a
    // name the caller did not give: " Keep" fails instead of becoming "Keep".
    if (name.empty() || CleanSaveName(name) != name)
        return Fail(Outcome::kNameRefused, "The save name \"%s\" is refused; nothing is saved.", name);
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !HasGalaxyMap())
        return Fail(Outcome::kNoGame, "There is no game to save as \"%s\".", name);
    // A save taken while a worker is part-way through the month would hold half of it.
    if (!WorkersIdle())
        return Fail(Outcome::kBusy, "The galaxy's workers are busy; \"%s\" is not saved.", name);
    DebugMessage("Save Game.");
    // Taken before the options and the galaxy are read, and held until the function returns, so
    // the summary is written under it too.
    GalaxyLock hold(*galaxy);
    const std::string options = SaveOptionsBlock(QueryGameOptions(), MusicVolumePercent());
    if (!SaveGame(*galaxy, name, options))
        return Fail(Outcome::kWriteFailed, "The save \"%s\" could not be written; an earlier one is kept.", name);
    if (!WriteSummary(name))
        return Fail(Outcome::kWriteFailed, "The summary of the save \"%s\" could not be written.", name);
    outcome_ = Outcome::kDone;
    return 1;
}

int SaveGameManager::AutoSave() {
    if (QueryGameOptions().autoSave == 0) {
        // Returns 0 like a failure; this outcome is how AutoSaveForTurn knows to stay silent.
        outcome_ = Outcome::kAutoSaveOff;
        return 0;
    }
    const std::string autosave = AutoSaveName(), previous = PreviousAutoSaveName();
    platform::Files& files = platform::GameFiles();
    // The one-step history: the last autosave becomes the previous one.
    const bool kept = Exists(autosave) != 0;
    if (kept) {
        // The previous autosave has to go first to free its names for the renames. When there is
        // no current autosave this is skipped, and the previous one stays.
        Delete(previous);
        files.Rename(SaveFolderName(autosave), SaveFolderName(previous));
        files.Rename(SaveSummaryPath(autosave), SaveSummaryPath(previous));
    }
    // At this point the last autosave lies under the previous name. If Save fails and left no
    // summary under the autosave's name, the renames below move it back.
    if (Save(autosave))
        return 1;
    // Without a new autosave the last one stays the autosave.
    if (kept && !Exists(autosave)) {
        const Outcome failed = outcome_;
        files.Rename(SaveFolderName(previous), SaveFolderName(autosave));
        files.Rename(SaveSummaryPath(previous), SaveSummaryPath(autosave));
        outcome_ = failed;
    }
    return 0;
}

int SaveGameManager::QuickSave() {
    return Save(QuickSaveName());
}

// Name, summary, settings, version, galaxy and workers are checked first, while nothing of the
// running game has changed, so those refusals simply return. From StopThreads on, a refusal must
// also bring back the screen and the threads.
int SaveGameManager::Load(std::string_view name) {
    DebugMessage("Loading game.");
    if (!IsPlainSaveName(name))
        return Fail(Outcome::kNameRefused, "The save name \"%s\" is refused; nothing is loaded.", name);
    // A folder without its summary is a save that was never finished.
    if (!Exists(name))
        return Fail(Outcome::kMissing, "There is no summary file for the save \"%s\".", name);
    const std::string folder = FindSaveFolder(name);
    std::string settings, reason;
    int32_t version = 0;
    if (folder.empty() || !ReadSmallFile(folder + "\\Settings.sav", &settings))
        return Fail(Outcome::kDamaged, "The save \"%s\" has no settings file it can be loaded with.", name);
    // The reason goes to the log only; the player gets the general message for a damaged save.
    if (!ReadSaveSettingsVersion(settings, &version, &reason)) {
        DebugMessageF("%s\\Settings.sav is refused: %s.", folder.c_str(), reason.c_str());
        return Fail(Outcome::kDamaged, "The save \"%s\" is not loaded.", name);
    }
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return Fail(Outcome::kNoGame, "There is no galaxy to load \"%s\" into.", name);
    if (!WorkersIdle())
        return Fail(Outcome::kBusy, "The galaxy's workers are busy; \"%s\" is not loaded.", name);
    // The idle workers are stopped while the game under them changes; a refused load leaves the
    // game as it was, and they go on with it.
    const bool running = galaxy->QueryThreadsRunning() != 0;
    galaxy->StopThreads();
    // The game screen lets go of the game before the load replaces its map and ships; a refused
    // load shows the game that goes on again.
    const GameScreenHooks& screen = QueryGameScreenHooks();
    // Asked before the reset, so that a refused load shows the screen again only if a game was in
    // progress.
    const bool shown = IsGameInProgress();
    if (screen.reset)
        screen.reset();
    int loaded = 0;
    {
        // The block releases the lock before StartThreads, and before the Save further down, which
        // takes a GalaxyLock of its own.
        GalaxyLock hold(*galaxy);
        loaded = LoadGame(*galaxy, name);
        if (!loaded && shown && screen.show)
            screen.show();
    }
    if (!loaded) {
        if (running)
            galaxy->StartThreads();
        return Fail(Outcome::kDamaged, "The save \"%s\" is damaged and was not loaded; the game goes on.", name);
    }
    // What the ship-mover thread asked of the screens was for the game that is gone.
    QueryTurnSequence().DropPostedScreenCalls();
    DebugMessageF("Loaded the save \"%s\" of version %d.", std::string(name).c_str(), int(version));
    // An older save is written again at once in the current form, with its summary and options.
    if (version < kSaveFormatVersion && !Save(name))
        DebugMessageF("The save \"%s\" could not be written again in the current version.", std::string(name).c_str());
    // Set again because rewriting an older save runs Save, which may have left a failure here
    // although the load itself succeeded.
    outcome_ = Outcome::kDone;
    return 1;
}

// The summary goes first, so if the folder then cannot be removed the save already counts as
// missing and is not listed. Finding neither is a success, which AutoSave relies on when no
// previous autosave exists yet.
int SaveGameManager::Delete(std::string_view name) {
    DebugMessage("Deleting previous save game.");
    if (!IsPlainSaveName(name))
        return Fail(Outcome::kNameRefused, "The save name \"%s\" is refused; nothing is deleted.", name);
    platform::Files& files = platform::GameFiles();
    if (files.Exists(SaveSummaryPath(name)) && !files.Remove(SaveSummaryPath(name)))
        return Fail(Outcome::kWriteFailed, "The summary of the save \"%s\" could not be deleted.", name);
    if (files.IsDirectory(SaveFolderName(name)) && !RemoveFolder(SaveFolderName(name)))
        return Fail(Outcome::kWriteFailed, "The folder of the save \"%s\" could not be deleted.", name);
    files.Forget();
    outcome_ = Outcome::kDone;
    return 1;
}

// Goes by the summary files alone and opens no save folder, so a save with damaged records is
// still listed and is refused only by Load.
std::vector<SaveListing> SaveGameManager::ListSaves() const {
    std::vector<SaveListing> saves;
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::GameFiles().List("Data\\SaveGames", entries))
        return saves;
    for (const platform::DirectoryEntry& entry : entries) {
        const std::string& file = entry.name;
        // Skips the save folders beside the summaries. The length check drops a bare ".sav" and
        // keeps size() - 4 from wrapping around.
        if (entry.isDirectory || file.size() <= 4)
            continue;
        std::string extension = file.substr(file.size() - 4);
        // The lambda takes unsigned char because tolower is undefined for negative values, which a
        // plain char can hold.
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
            return char(std::tolower(c));
        });
        const std::string name = file.substr(0, file.size() - 4);
        if (extension != ".sav" || !IsPlainSaveName(name))
            continue;
        SaveListing listing{name, {}, SaveSummaryPath(name)};
        listing.timeLine = ReadSummaryTimeLine(listing.summaryPath);
        saves.push_back(std::move(listing));
    }
    // The folder's listing order differs between machines; names give one that does not.
    std::sort(saves.begin(), saves.end(), [](const SaveListing& a, const SaveListing& b) { return a.name < b.name; });
    // Has to be the stable sort and come second: saves with equal times then keep the name order
    // made above.
    std::stable_sort(saves.begin(), saves.end(), [](const SaveListing& a, const SaveListing& b) {
        return CompareSaveTimes(a.timeLine, b.timeLine) > 0;
    });
    return saves;
}
