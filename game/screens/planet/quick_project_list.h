#pragma once
// The quick project list: a small window over the game screen in which the player changes one
// colony's ship or improvement project without opening the planet screen. A planet-list row opens
// it from its project columns; choosing a row writes the project to the colony at once and brings
// the planet list's row up to date. The title names the planet, a picture (the ship's model or the
// improvement's movie) and a statistics box show the chosen project. Done, a row of another
// colony and any screen mode but the planet screen hide it.
//
// The window keeps the planet slot, never a colony pointer, and reads and writes the colony under
// the galaxy lock. One instance, made hidden with the other screens of a game.
#include <cstdint>

#include "game/screens/empire/field_screen.h"

class EFListBox;
class classColony;

class QuickProjectList : public FieldScreen {
public:
    static constexpr uint16_t kKeyFrame = 1, kKeyMovie = 2, kKeyModel = 3, kKeyTitle = 5, kKeyStats = 6,
                              kKeyProjectName = 10, kKeyList = 15, kKeyDone = 30;
    static constexpr int32_t kMilitary = 1, kSocial = 2;
    static constexpr const char* kLayout = "QuickProjList";
    static constexpr const char* kBook = "QuickProjList";
    static constexpr uint16_t kFirstControlId = 999, kWindowId = 998;
    static constexpr int16_t kLeft = 575, kTop = 121;

    explicit QuickProjectList(MWin* parent);
    ~QuickProjectList() override;

    // Shows the chooser for the colony's ships (kind 1) or improvements (kind 2); a null colony, a
    // colony without a planet or another kind leaves the window as it was.
    void ShowFor(classColony* colony, int32_t kind);
    using MWin::Hide;
    void Hide();
    // Writes the selected row's project to the colony (the list's choice).
    void ApplyChoice();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

    int32_t QueryKind() const { return kind_; }
    int32_t QueryCurrentKey() const { return currentKey_; }
    int32_t QueryPlanetIndex() const { return planetIndex_; }
    classColony* QueryColony() const;
    EFListBox* QueryList();

private:
    static void Paint(MWin* window);
    void ShowMilitaryInfo();
    void ShowSocialInfo();
    void ClearInfo();
    void StopMovie();

    int32_t kind_ = 0;
    int32_t currentKey_ = -1;
    int32_t planetIndex_ = -1;
};

QuickProjectList* QueryQuickProjectList();
// Makes the window with the other screens of a game and hides it when the game screen leaves the
// planet screen.
void InstallQuickProjectList();
