#pragma once
// The options menu that Escape opens during a game: the game's switches as rows of lamps, the
// music and sound-effect switches and volumes, the autosave interval, and the buttons to go on,
// save, load or delete games, open the play list, return to the main menu or quit. Every button
// writes the preferences file first; Escape closes the menu without writing it.
#include <cstdint>

#include "game/screens/setup/setup_screen.h"

struct GameOptions;

class OptionsMenuScreen : public SetupScreen {
public:
    enum Key : uint16_t {
        kMilitaryVictory = 10,
        kCulturalVictory = 11,
        kResearchVictory = 12,
        kAllianceVictory = 13,
        kContinue = 30,
        kSave = 31,
        kLoad = 32,
        kDelete = 33,
        kMainMenu = 34,
        kPlayList = 35,
        kQuit = 36,
        kTitle = 40,
        kGameplayTitle = 41,
        kPromptsTitle = 42,
        kSoundTitle = 43,
        kAutosaveTitle = 44,
        kAutosaveText = 45,
        kVictoryTitle = 60,
        kVictoryNames = 61,
        kVictoryProgress = 62,
        kMusicSlider = 70,
        kMusicUp = 71,
        kMusicDown = 72,
        kAutosaveSlider = 73,
        kAutosaveDown = 74,
        kAutosaveUp = 75,
        kSoundSlider = 76,
        kSoundUp = 77,
        kSoundDown = 78,
        kMusicVolumeText = 79,
        kSoundVolumeText = 80,
        kLeftPanel = 90,
        kRightPanel = 91,
        kFirstRowButton = 100,
        kFirstRowText = 200,
        kMusicToggle = 501,
        kSfxToggle = 502,
        kMusicText = 511,
        kSfxText = 512,
    };
    static constexpr const char* kLayout = "Options";
    static constexpr int32_t kRowCount = 21;
    // The tutorial's row follows the options' rows; it reads and clears the galaxy's switch.
    static constexpr int32_t kTutorialRow = kRowCount;
    static constexpr size_t kTextSize = 80, kVictoryTextSize = 200;

    OptionsMenuScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~OptionsMenuScreen() override;

    void Show() override;
    using MWin::Hide;
    // Hides the menu and lets the game screen show again.
    void Close();

    // The slider mappings: music 0..100 is the volume adjustment -5000..0 (hundredths of a dB),
    // autosave 0..100 an interval of 1..24 months.
    static int32_t VolumeFromSlider(int32_t slider) { return slider * 5000 / 100 - 5000; }
    static int32_t SliderFromVolume(int32_t volume);
    static int32_t IntervalFromSlider(int32_t slider) { return slider * 23 / 100 + 1; }
    static int32_t SliderFromInterval(int32_t months) { return months <= 0 ? 0 : months * 100 / 23; }

    // What the controls do, for the callback and for tests.
    void Activate(uint16_t key);
    void ToggleRow(int32_t row);
    int32_t QueryOption(int32_t row) const;
    // The names of the four ways to win and the galaxy's progress toward each, line by line.
    void FillVictoryTexts();
    const char* QueryVictoryNames() const { return texts_.victoryNames; }
    const char* QueryVictoryProgress() const { return texts_.victoryProgress; }
    // The description of a way to win (kMilitaryVictory..kAllianceVictory), as a message.
    void DescribeVictory(uint16_t key);
    void StepSlider(uint16_t key, int32_t step);
    int32_t QueryMusicSlider() const { return values_.music; }
    int32_t QueryAutosaveSlider() const { return values_.autosave; }

    struct Values {
        int32_t music, sound, autosave;
    };
    struct Texts {
        char title[kTextSize], gameplay[kTextSize], prompts[kTextSize], sound[kTextSize], autosave[kTextSize],
            autosaveText[kTextSize], musicText[kTextSize], sfxText[kTextSize], musicVolume[kTextSize],
            soundVolume[kTextSize];
        char rows[kRowCount + 1][kTextSize];
        char victoryTitle[kTextSize], victoryNames[kVictoryTextSize], victoryProgress[kVictoryTextSize];
        Values values;
    };

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void SyncSliders();
    void ApplySliders();
    void RefreshTexts();
    void ApplyOptions();
    void SetCaptions();

    Texts texts_{};
    Values& values_;
    int32_t soundPercent_ = 100;
};

// The one options menu (null before the setup screens are built).
OptionsMenuScreen* QueryOptionsMenuScreen();
