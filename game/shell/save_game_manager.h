#pragma once
// The save-game manager: saving, loading, the quick save, the autosave with its one-step
// history, deletion and the list of saves. A save is the summary file "Data\SaveGames\<name>.sav"
// beside the save folder of the game model's records; the summary is written once the folder
// stands, so a save is listed and loaded only when both are whole. Saving and loading run on the
// user-interface thread under the galaxy lock, and only while the galaxy's workers are idle.
// Each refusal and failure is logged and kept as the message for the player.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One save of the list, as its summary file shows it.
struct SaveListing {
    std::string name;
    std::string timeLine;
    std::string summaryPath;
};

class SaveGameManager {
public:
    // What the last call came to; the screens show its message (string book "SaveGame").
    enum class Outcome {
        kDone,
        kNameRefused,
        kNoGame,
        kBusy,
        kWriteFailed,
        kMissing,
        kDamaged,
        kAutoSaveOff,
    };

    // 1 when the summary file of the save can be read.
    int Exists(std::string_view name) const;
    // 1 when the game stands saved under the name; 0 leaves any earlier save of it as it was.
    int Save(std::string_view name);
    // The autosave when the option is on: the previous autosave is kept under its own name.
    int AutoSave();
    int QuickSave();
    // 1 when the save was loaded; 0 leaves the running game as it was.
    int Load(std::string_view name);
    // Removes the save's summary and its folder, nothing else; 1 when gone.
    int Delete(std::string_view name);

    // The saves with a summary, newest first (saves made in the same second keep the listing's
    // order).
    std::vector<SaveListing> ListSaves() const;

    Outcome QueryOutcome() const { return outcome_; }
    // The string key of the last outcome in book "SaveGame".
    static const char* MessageKey(Outcome outcome);

private:
    int Fail(Outcome outcome, const char* logLine, std::string_view name);
    bool WorkersIdle() const;

    Outcome outcome_ = Outcome::kDone;
};

SaveGameManager& QuerySaveGameManager();

// The names of the quick save, the autosave and the previous autosave (string book "SaveGame").
const char* QuickSaveName();
const char* AutoSaveName();
const char* PreviousAutoSaveName();
