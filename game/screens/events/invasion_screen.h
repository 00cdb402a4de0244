#pragma once
// The invasion screen: a ground fight in which the player takes part, as attacker or defender.
// A human attacker first chooses a tactic; then both sides' strengths roll on every frame until a
// key stops them, one exchange of casualties follows per frame (a second key fights to the end),
// the outcome is announced, and Done applies it and returns to the game, on the conquered star
// when the player took it. The arithmetic is the game model's GroundCombat; this is the window.
//
// Made hidden once and kept until shutdown; QueryInvasionScreen gives the one instance, through
// which the arrivals open it.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"
#include "game/map/ground_combat.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;
class classInvTacticType;
class classStar;
class classStarship;
class classTroopIcons;

// The texts the field table binds; per side: strength, losses, defence bonus, offence bonus,
// troops, technology factor.
struct InvasionTexts {
    enum SideText { kStrength, kLosses, kDefenceBonus, kOffenceBonus, kTroops, kTech, kSideTexts };
    char heading[5000] = "";
    char status[100] = "";
    char tacticName[100] = "";
    char tacticDescription[5000] = "";
    char effects[5000] = "";
    char attackingBox[5000] = "";
    char defendingBox[5000] = "";
    char attackingRace[5000] = "";
    char defendingRace[5000] = "";
    // [0] the defender, [1] the attacker.
    char side[2][kSideTexts][100] = {};
    char captions[9][100] = {};
};

// What the screen asks of the game screen; the game screen registers them. Unset: nothing.
struct InvasionGameLinks {
    // The map takes no input while the screen is up.
    void (*setModal)(int modal) = nullptr;
    // The sector map scrolls to a map pixel.
    void (*scrollMapTo)(int32_t x, int32_t y) = nullptr;
    // The player has taken the star: the game shows it (its planet screen when there is one).
    void (*showConqueredStar)(classStar* star) = nullptr;
};
void SetInvasionGameLinks(const InvasionGameLinks& links);
const InvasionGameLinks& QueryInvasionGameLinks();

class InvasionScreen : public MWin {
public:
    // Field keys.
    static constexpr uint16_t kTactics = 115, kEffects = 100, kDescription = 101, kAttackingBox = 102,
                              kDefendingBox = 103, kTacticTitle = 105, kTacticsTitle = 106, kTacticImage = 110,
                              kDefenderLogo = 30, kAttackerLogo = 31, kHeading = 3, kVs = 2, kAdvantage = 5,
                              kStatus = 4, kAttackingRace = 43, kDefendingRace = 44, kArrows = 36, kButton = 22,
                              kDefenderTroopIcons = 27, kAttackerTroopIcons = 28, kBackground = 29, kSurface = 23,
                              kAttackingTroops = 41, kDefendingTroops = 42;
    static constexpr uint16_t kFirstControlId = 900;
    static constexpr const char* kLayout = "Invasion";
    static constexpr const char* kBook = "InvasionScreen";
    static constexpr const char* kChoiceSurface = "Gfx\\InvasionSurface_Blue.pcx";
    static constexpr const char* kFightSurface = "Gfx\\InvasionSurface00.pcx";

    InvasionScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, SpriteManager* layoutSprites,
                   FTDataManager* fonts);
    ~InvasionScreen() override;

    // Opens the screen for an invasion that the player takes part in; one without troops on a
    // side is applied at once, and one that cannot be fought is refused.
    void Begin(classStarship* ship, classStar* star);
    void SelectTactic();
    void StartFight();
    void OnTimer(float seconds);
    void OnKey();
    // Applies the result, hides the screen and returns to the game.
    void Finish();

    GroundCombat& Combat() { return combat_; }
    const InvasionTexts& QueryTexts() const { return texts_; }
    MWin* QueryControl(uint16_t key);
    // The picture path of a tactic, "" for an image name that is not letters, digits, blanks, '-'
    // and '_' only.
    static std::string TacticPicturePath(const char* image);
    // The effects of a tactic as the screen lists them.
    std::string DescribeTactic(const classInvTacticType& tactic) const;

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void SetupSide(int attacker);
    void ShowTacticChoice();
    void FillTacticList();
    void FillStrengthBoxes();
    void ShowStrengths();
    void ShowRound();
    void ShowOutcome();
    void ShowControl(uint16_t key, int shown);
    void ShowFightControls(int shown);
    void SetButton(const char* word);
    void UpdateFields();
    void ClearTexts();

    GroundCombat combat_;
    InvasionTexts texts_;
    MWinLink link_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    SpriteManager* layoutSprites_ = nullptr;
    classTroopIcons* defenderIcons_ = nullptr;
    classTroopIcons* attackerIcons_ = nullptr;
    bool haveControls_ = false;
    bool open_ = false;
};

InvasionScreen* QueryInvasionScreen();
// Has the shell make the screen with its other screens; called once by the program.
void InstallInvasionScreen();
void CreateInvasionScreen();
void DestroyInvasionScreen();
