#pragma once
// The ability points window over the player setup: the list of abilities, the up to four options
// of the selected one with their bonus and cost, and the points left. It works on the player
// setup's choices directly; cancel puts back the choices it opened with.
#include <cstdint>

#include "game/screens/setup/setup_choices.h"
#include "game/screens/setup/setup_screen.h"

class PlayerSetup;

class ModAbilitiesWin : public SetupScreen {
public:
    enum Key : uint16_t {
        kBackground = 1,
        kTitle = 5,
        kRemaining = 6,
        kOptionText = 10,
        kOptionBonus = 20,
        kOptionButton = 30,
        kCancel = 40,
        kReset = 41,
        kApply = 42,
        kDescription = 50,
        kAbilityList = 55,
    };
    static constexpr const char* kLayout = "ModAbilities";
    static constexpr int32_t kTextSize = 50, kBoxSize = 500;

    ModAbilitiesWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~ModAbilitiesWin() override;

    void Show() override;
    // Hands the result to the player setup and hides the window.
    void Close();
    void ResetChoices();
    // Chooses option 0..3 of the selected ability (as its button does).
    void ChooseOption(int32_t option);
    uint32_t QueryCurrentAbility() const { return current_; }

    // The texts the controls are bound to.
    struct Texts {
        char title[kTextSize], remaining[kTextSize];
        char option[kAbilityOptions][kTextSize], bonus[kAbilityOptions][kTextSize];
        char description[kBoxSize];
    };

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void FillList();
    void ShowDetail();
    void ShowOptionButtons();
    std::string RowText(int32_t ability) const;

    uint32_t current_ = 0;
    int32_t saved_[kSetupAbilities] = {};

    Texts texts_{};
};

ModAbilitiesWin* QueryModAbilitiesWin();
