#pragma once
// The second step of a new game: the five computer opponents, each switched on or off by a click
// on its portrait, with its intelligence 0..7 and alignment 0 (good) to 4 (evil), either of them
// left to chance, and its empire's name; the advantage level follows from the opponents. Done
// writes them to the new game's record and to [Setup], and plays the colony ship's departure.
#include <cstdint>

#include "game/screens/setup/setup_choices.h"
#include "game/screens/setup/setup_screen.h"

class RaceSetup : public SetupScreen {
public:
    enum Key : uint16_t {
        kTitle = 2,
        kReport = 3,
        kSelectedName = 4,
        kBack = 5,
        kDone = 6,
        kAlignDown = 7,
        kAlignUp = 12,
        kAlignText = 17,
        kAlignInfo = 22,
        kAlignRandomLabel = 27,
        kAlignRandom = 32,
        kIntDown = 37,
        kIntUp = 42,
        kIntText = 47,
        kIntInfo = 52,
        kIntRandomLabel = 57,
        kIntRandom = 62,
        kPicture = 67,
        kName = 72,
        kMarker = 82,
        kDifficultyTitle = 200,
        kDifficulty = 201,
    };
    static constexpr const char* kLayout = "RaceSetup";
    static constexpr const char* kBackground = "Setup\\RaceSetupBG.pcx";
    static constexpr int32_t kTextSize = 50, kBoxSize = 500;

    RaceSetup(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~RaceSetup() override;

    void Show() override;
    using MWin::Hide;
    void Hide();

    void ReadOpponents();
    void WriteOpponents();
    // Writes the opponents' part of the record and the advantage level.
    void ApplyNewGameSetup(NewGameSetup* setup) const;

    void EnableSlot(int32_t slot);
    void DisableSlot(int32_t slot);
    void SelectSlot(int32_t from);
    int32_t QuerySelectedSlot() const { return selected_; }
    int32_t QueryAdvantage() const { return advantage_; }
    const OpponentChoices& QueryChoices() const { return choices_; }

    // The texts the controls are bound to.
    struct Texts {
        char difficultyTitle[kTextSize], advantage[kTextSize];
        char intelligenceCaption[kTextSize], alignmentCaption[kTextSize], random[kTextSize];
        char intelligence[kSetupOpponents][kTextSize], alignment[kSetupOpponents][kTextSize];
        char title[kTextSize], report[kBoxSize], selectedName[kTextSize];
    };

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void Activate(uint16_t key);
    void ClickPicture(int32_t slot);
    void SetSlotControls(int32_t slot, bool shown);
    void SetIntelligenceText(int32_t slot);
    void SetAlignmentText(int32_t slot);
    void ToggleRandom(int32_t slot, bool alignment);
    void UpdateAdvantage();
    void Refresh();

    OpponentChoices choices_;
    int32_t enabledCount_ = 0;
    int32_t selected_ = 0;
    int32_t advantage_ = 10;
    bool ready_ = false;

    Texts texts_{};
};

RaceSetup* QueryRaceSetup();
