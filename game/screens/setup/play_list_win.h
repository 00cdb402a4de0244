#pragma once
// The play-list window: the play lists ("*.m3u") of the current play-list folder, the one chosen
// loaded into the sound system and remembered in the preferences; a folder typed and set makes
// the sound system write that folder's "Default.m3u" of its MP3 files. The folder must lie in the
// music folders ("Music" or "PlayList"); anything else is refused with a message. It has the save
// and load window's look.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/setup/setup_screen.h"

class PlayListWin : public SetupScreen {
public:
    enum Key : uint16_t {
        kList = 1,
        kLoad = 2,
        kCancel = 3,
        kTitle = 4,
        kBackground = 5,
        kNameEntry = 6,
        kSet = 7,
        kMessage = 8,
    };
    static constexpr const char* kLayout = "SaveGameWin";
    static constexpr size_t kFolderSize = 260;

    PlayListWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    // Keeps the position in the current play list for the next session.
    ~PlayListWin() override;

    void SetReturnWindow(MWin* window) { returnTo_ = window; }
    // Fills the list from the sound system's play-list folder and updates the controls.
    void Refresh();
    void FillList();
    using MWin::Hide;

    // What the controls do, for the callback and for tests.
    void LoadSelected();
    // 1 when the typed folder was taken.
    int SetFolder(const char* folder);
    const std::vector<std::string>& QueryTitles() const { return titles_; }
    const char* QuerySelectedTitle();

    struct Texts {
        char title[kFolderSize];
        char message[200];
        char folder[kFolderSize];
    };

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void Close();
    const char* TypedFolder();

    Texts texts_{};
    std::vector<std::string> titles_;
    MWin* returnTo_ = nullptr;
};

// The one play-list window (null before the setup screens are built).
PlayListWin* QueryPlayListWin();
