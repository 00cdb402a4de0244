#pragma once
// The save and load window: the saves of "Data\SaveGames", newest first, each with the time it
// was made; in save mode a name entry under the list and a new-save row on top. It saves, loads
// or deletes through the save-game manager, asks before a save writes over another of the same
// name and before a delete, and says on its message line why a name, a save or a load was
// refused. The opening menu opens it for loading, the options menu for all three.
#include <cstdint>
#include <string>
#include <vector>

#include "game/empire/save_folder.h"
#include "game/screens/setup/setup_screen.h"
#include "game/shell/save_game_manager.h"

class SaveGameWin : public SetupScreen {
public:
    enum Key : uint16_t {
        kPromptBox = 0,
        kPromptText = 1,
        kYes = 2,
        kNo = 3,
        kCancel = 4,
        kList = 5,
        kNameEntry = 6,
        kTitle = 7,
        kMessage = 8,
        kLoad = 9,
        kSave = 10,
        kDelete = 11,
        kBackground = 12,
    };
    static constexpr const char* kLayout = "SaveGameWin";
    // The list's key of the new-save row; saves count from 1.
    static constexpr uint32_t kNewSaveKey = 0;

    SaveGameWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~SaveGameWin() override;

    // 0 save, 1 load, 2 delete; set before the window is shown.
    void SetMode(int mode) { mode_ = mode; }
    int QueryMode() const { return mode_; }
    // The window that comes back when this one closes without loading a game.
    void SetReturnWindow(MWin* window) { returnTo_ = window; }
    // Shows a line for the player (null or empty: none) until the next action.
    void SetMessage(const char* text);
    void Show() override;
    using MWin::Hide;
    void Hide();

    // What the controls do, for the callback and for tests.
    void SaveUnderTypedName();
    void LoadSelected();
    void DeleteSelected();
    void ConfirmPrompt();
    const char* QueryTypedName() const;
    void SetTypedName(const char* name);
    void SelectSave(const char* name);
    const std::vector<SaveListing>& QueryListing() const { return listing_; }
    bool IsPromptShown();

    struct Texts {
        char title[80];
        char prompt[200];
        char message[300];
        char name[kMaxSaveNameLength + 1];
    };

private:
    enum class Pending { kNone, kOverwrite, kDelete };

    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleKey(uint32_t message, MWinValue value, uint32_t value2);
    void FillList();
    void SetUpForMode();
    void ShowPrompt(const char* key, Pending pending);
    void HidePrompt();
    void SaveAs(const std::string& name);
    void ReportOutcome();
    void Close();
    // The save of the selected row, or null for the new-save row and no row.
    const SaveListing* SelectedSave();

    Texts texts_{};
    int mode_ = 1;
    Pending pending_ = Pending::kNone;
    std::string pendingName_;
    std::vector<SaveListing> listing_;
    MWin* returnTo_ = nullptr;
};

// The one save and load window (null before the setup screens are built).
SaveGameWin* QuerySaveGameWin();
