#pragma once
// The first step of a new game: the leader's and the empire's names, the political party, the
// abilities bought with the ability points (in the ability points window), the galaxy's size,
// star density and habitable planets, the victory conditions and the tutorial. The choices are
// kept in [Setup] of the preferences; the done button puts them into the new game's record and
// goes on to the race setup.
#include <cstdint>
#include <memory>

#include "game/rules/type_database.h"
#include "game/screens/setup/ability_points.h"
#include "game/screens/setup/setup_choices.h"
#include "game/screens/setup/setup_screen.h"

class PlayerSetup : public SetupScreen {
public:
    enum Key : uint16_t {
        kVictory1 = 1,
        kVictory2 = 2,
        kVictory3 = 3,
        kTutorial = 4,
        kPartyDetails = 10,
        kModAbilities = 11,
        kDone = 12,
        kBack = 13,
        kSizeLeft = 15,
        kSizeRight = 16,
        kDensityLeft = 17,
        kDensityRight = 18,
        kHabitableLeft = 19,
        kHabitableRight = 20,
        kLeaderName = 45,
        kEmpireName = 46,
        kRemainingText = 50,
        kPartyName = 51,
        kSizeText = 52,
        kDensityText = 53,
        kHabitableText = 54,
        kTutorialText = 58,
        kBonuses = 70,
        kVictoryBox = 71,
        kOverview = 72,
        kAbilityTitles = 73,
        kAbilityValues = 74,
        kPartyLogo = 80,
        kGalaxyMovie = 81,
        kPlanetModel = 82,
        kPlayerLogo = 83,
        kGalaxyPicture = 84,
        kPartyList = 90,
    };
    static constexpr const char* kLayout = "PlayerSetup";
    static constexpr const char* kBackground = "Setup\\PlayerSetupBG.pcx";
    static constexpr int32_t kTextSize = 50, kBoxSize = 500;

    PlayerSetup(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~PlayerSetup() override;

    void Show() override;
    using MWin::Hide;
    void Hide();

    // Reads and writes [Setup] of "Data\Prefs.ini".
    void ReadSetup();
    void WriteSetup();
    // Fills the player's part of the record.
    void ApplyToSetup(NewGameSetup* setup) const;

    // What the ability points window works on.
    AbilityTable& QueryAbilities() { return abilities_; }
    int32_t* QueryChoices() { return choices_.abilityOption; }
    int32_t QueryRemainingPoints() const { return remaining_; }
    void UpdateRemainingPoints();
    void UpdateRemainingText();
    void UpdateAbilityTexts();
    void Refresh();

    const PlayerChoices& QueryChoicesRecord() const { return choices_; }
    // The id of the party chosen in the list (0 when none is).
    int32_t QuerySelectedParty() const;
    const classPoliticalPartyType* QueryParties() const { return parties_.QueryFirstPoliticalParty(); }

    // The galaxy preview's movie and still for a galaxy size, and the model of the planet shown for
    // a habitable-planets setting.
    static std::string GalaxyMoviePath(uint32_t size);
    static std::string GalaxyStillPath(uint32_t size);
    static const char* HabitablePlanetModel(uint32_t habitable);

    // The texts the controls are bound to.
    struct Texts {
        char galaxySize[kTextSize], density[kTextSize], habitable[kTextSize], partyName[kTextSize], tutorial[kTextSize],
            remaining[kTextSize];
        char victory[kBoxSize], bonuses[kBoxSize], overview[kBoxSize], abilityValues[kBoxSize], abilityTitles[kBoxSize];
        char captions[16][kTextSize];
    };

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void Activate(uint16_t key);
    void SetCaptions();
    void FillPartyList();
    void ShowPlayerLogo();
    void ShowGalaxySize();
    void ShowHabitable();
    void ShowDensity();
    void ShowParty();
    void ShowVictory();
    void ToggleVictory(int32_t flag);
    void ShowTutorial();
    void ShowOverview();
    void SelectParty(uint32_t id);

    PlayerChoices choices_;
    AbilityTable abilities_;
    int32_t remaining_ = kAbilityPointBudget;
    uint32_t victoryIndex_ = 0;
    TypeDatabase parties_;

    Texts texts_{};
};

// The one player setup (null before the setup screens are built).
PlayerSetup* QueryPlayerSetup();
