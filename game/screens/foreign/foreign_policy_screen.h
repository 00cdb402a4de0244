#pragma once
// The foreign policy screen: the game screen's foreign mode. A race selector steps through the
// major empires the player has met (smallest population first) and shows the current race's
// picture, logo and leader; two sliders and four arrows set the player's espionage and
// destabilisation shares of income towards it; Speak opens a talk, Break Alliance ends an
// alliance, and six tab buttons choose the sub-screen below (relations, report, treaties,
// statistics, United Planets, minor races) through the mode word the sub-screen rows are masked by.
//
// One instance, made by the game screen's field set through the window type 0x80000008;
// QueryForeignPolicyScreen gives it, and the sub-screens read the race order through it.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class SpriteManager;
class classCivilization;

// The window types of the sub-screens, registered on the foreign policy screen's field set.
enum ForeignWindowType : int32_t {
    kTypeForeignRelations = static_cast<int32_t>(0x80000018),
    kTypeForeignTreaties = static_cast<int32_t>(0x80000019),
    kTypeForeignStats = static_cast<int32_t>(0x8000001A),
    kTypeForeignReport = static_cast<int32_t>(0x8000001B),
    kTypeForeignUP = static_cast<int32_t>(0x8000001C),
    kTypeForeignMinorRaces = static_cast<int32_t>(0x8000001D),
};

class ForeignPolicyScreen : public MWin {
public:
    static constexpr uint16_t kKeySpeak = 8, kKeyReport = 9, kKeyTreaties = 10, kKeyStats = 11, kKeyRelations = 12,
                              kKeyUnitedPlanets = 44, kKeyMinorRaces = 45, kKeyBreakAlliance = 46, kKeyDone = 13,
                              kKeyDestRight = 14, kKeyDestLeft = 15, kKeyEspiRight = 16, kKeyEspiLeft = 17,
                              kKeyRaceLeft = 40, kKeyRaceRight = 41, kKeyEmbargo = 42, kKeyEmbargoTitle = 43,
                              kKeyTitle = 1, kKeyEspionageText = 3, kKeyDestabilizeText = 2, kKeyDestSlider = 18,
                              kKeyEspiSlider = 19, kKeyRaceImage = 21, kKeyRaceLogo = 20, kKeyRaceText = 500,
                              kKeyRelationsWin = 29, kKeyTreatiesWin = 30, kKeyReportWin = 32, kKeyStatsWin = 31,
                              kKeyUPWin = 33, kKeyMinorRacesWin = 34, kKeyModeFrame = 28;
    static constexpr uint32_t kModeRelations = 1, kModeReport = 2, kModeTreaties = 4, kModeStats = 8,
                              kModeUnitedPlanets = 16, kModeMinorRaces = 32;
    static constexpr const char* kLayout = "ForeignPolicy";
    static constexpr const char* kBook = "ForeignPolicy";
    static constexpr uint16_t kFirstControlId = 1001;
    static constexpr int kRaceSlots = 6, kShownRaces = 5;
    // The sliders' range; the arrows go past it, up to the whole income.
    static constexpr int32_t kSliderMax = 25, kShareMax = 100;
    static constexpr size_t kTextSize = 50;

    ForeignPolicyScreen(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts);
    ~ForeignPolicyScreen() override;

    // Shows the minor-races button only once one has been met, then the current race.
    void Show() override;
    // Position 0 and the relations page: for a new game.
    void Reset();
    // The race order again and the page's race shown: before the game screen shows the screen.
    void Refresh();
    void SortRaceOrder();
    void SetMode(uint32_t mode);
    void ShowCurrentRace();
    void ShowSelectedMinorRace();
    void UpdateButtons();
    void UpdateFields();

    int32_t QueryRaceAt(int position) const;
    classCivilization* QueryRaceCivAt(int position) const;
    int32_t QueryCurrentRaceIndex() const { return QueryRaceAt(position_); }
    classCivilization* QueryCurrentRace() const { return QueryRaceCivAt(position_); }
    int32_t QueryCurrentPosition() const { return position_; }
    void SetCurrentPosition(int32_t position);
    // The quick bars' choice: the position holding the slot becomes current.
    void SelectRace(int32_t slot);
    uint32_t QueryMode() const { return fields_.mode; }

    void StepDestabilize(int32_t delta);
    void StepEspionage(int32_t delta);
    void ApplyDestabilizeShare();
    void ApplyEspionageShare();
    void StepRace(int direction);
    void Speak();
    void BreakAlliance();
    void OpenMinorRaces();

    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    const char* QueryEspionageText() const { return espionageText_; }
    const char* QueryDestabilizeText() const { return destabilizeText_; }
    const char* QueryRaceText() const { return raceText_; }
    int32_t QueryEspionageSlider() const { return espionageSlider_; }
    int32_t QueryDestabilizeSlider() const { return destabilizeSlider_; }
    MWin* QueryControl(uint16_t key);
    MWinEditFields& QueryFields() { return editFields_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void ShowControl(uint16_t key, int shown);
    void ClearRaceDisplay();
    void SetSlidersEnabled(int on);
    void ShowRaceArt(int32_t slot, bool minor);
    uint16_t ModeButton(uint32_t mode) const;
    classCivilization* Player() const;

    // The field group's data block: the mode word is its first word, so every sub-screen row
    // (data offset 0) is bound to it.
    struct Fields {
        uint32_t mode = 0;
    };
    Fields fields_;
    MWinEditFields editFields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    char destabilizeText_[kTextSize] = {};
    char espionageText_[kTextSize] = {};
    char labels_[6][kTextSize] = {};
    char title_[kTextSize] = {};
    char raceText_[kTextSize] = {};
    char embargoTitle_[kTextSize] = {};
    int32_t destabilizeSlider_ = 0;
    int32_t espionageSlider_ = 0;
    int32_t raceOrder_[kRaceSlots] = {-1, -1, -1, -1, -1, -1};
    int32_t position_ = 0;
};

ForeignPolicyScreen* QueryForeignPolicyScreen();
// Provides the window type 0x80000008 to the game screen's field set.
void RegisterForeignPolicyScreenType();
// The United Planets page comes from elsewhere: its create callback, when provided before the
// screen is made; without one the screen hides the page's button.
void ProvideForeignUPScreen(MWinFieldCreate create);
