#pragma once
// classShipDataWindow: the panel at the game screen's side that shows one ship (its name, owner's
// logo, level or cargo, hit points, attack, defence, class, moves and experience) with the buttons
// Sentry, Guard, Disband, Construct (a starbase) and Info. It takes the advisor's place while the
// main map shows, and opens and closes with its background's animation. Window type 0x80000013
// of the game screen's table; one instance, held in QueryShipDataWindow.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"

class FTDataManager;
class MemManager;
class classStarship;

class classShipDataWindow : public MWin {
public:
    static constexpr const char* kLayout = "Shipdata01";
    static constexpr uint16_t kNameKey = 200, kBackgroundKey = 201, kHitPointsKey = 202, kAttackKey = 203,
                              kMovesKey = 204, kLevelKey = 205, kSentryKey = 206, kGuardKey = 207, kDisbandKey = 208,
                              kLogoKey = 209, kDefenceKey = 210, kClassKey = 211, kExperienceKey = 212,
                              kMovesCaptionKey = 217, kConstructKey = 218, kInfoKey = 220, kFrameKey = 230;
    static constexpr int32_t kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3;
    static constexpr size_t kTextSize = 100;

    // `states` are the state sprites of the row that places the panel (its size and place).
    classShipDataWindow(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                        MWinLink** timerList, uint16_t book, const int16_t* states);
    ~classShipDataWindow() override;

    // The panel shows the ship (none: it drops the one it shows).
    void SetShip(classStarship* ship);
    // The ship chosen in orbit in the star-system window (none: the choice ends). While it stays
    // in orbit the panel shows it in place of the selected ship.
    void SetOrbitShip(classStarship* ship);
    // The ship shown, or null (also when it has left the game map since).
    classStarship* QueryShownShip() const;
    void UpdateShipInfo();
    // Opening, open, closing or closed; a pending screen mode (0 none) is switched to once closed.
    void SetPanelState(int32_t state, int32_t pendingMode);
    int32_t QueryPanelState() const { return state_; }
    int32_t QueryExperiencePercent() const { return experience_; }
    const char* QueryText(uint16_t key) const;
    MWin* QueryControl(uint16_t key);
    void SetGoodSkin();
    void SetStandardSkin();
    // The background model of the skin in use.
    const char* QuerySkinModel() const { return skinModel_; }

    // The bar's share of the next level: against the threshold one level higher when the
    // experience has just reached it, and 0 when there is no next level.
    static int32_t ExperiencePercent(int32_t experience, int32_t threshold, int32_t higherThreshold);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value);
    // The background model, and with a book the buttons' faces from it.
    void ApplySkin(const char* model, const char* book);
    void ShowContents(int show);
    void ShowButtons(int sentry, int guard, int construct, int disband);
    using MWin::Show;
    void Show(uint16_t key, int show);
    void PlayBackground(const char* animation, uint32_t flags, int32_t ended);
    void FinishAnimation();

    MemManager* pool_;
    MWinLink** timerList_;
    MWinLink link_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    int32_t state_ = kClosed;
    int32_t pendingMode_ = 0;
    int32_t shownSerial_ = -1;
    int32_t orbitSerial_ = -1;
    const char* skinModel_ = "ShipData01";
    char name_[kTextSize] = {};
    char moves_[kTextSize] = {};
    char attack_[kTextSize] = {};
    char defence_[kTextSize] = {};
    char hitPoints_[kTextSize] = {};
    char level_[kTextSize] = {};
    char class_[kTextSize] = {};
    char captionClass_[10] = {}, captionHP_[10] = {}, captionDefence_[10] = {}, captionAttack_[10] = {},
         captionLevel_[10] = {}, captionMoves_[10] = {};
    char troopsFormat_[255] = {}, colonistsFormat_[255] = {};
    int32_t experience_ = 0;
};

classShipDataWindow* QueryShipDataWindow();
// The create callback of the window type.
MWin* CreateShipDataWindow(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                           const int16_t* states, MWinFieldDef* row, int16_t* nextId);
