#pragma once
// The planet details window: the deeper page of a colony (the game screen's planet-details mode).
// It shows the colony's figures and rankings, a paragraph on how it was acquired and what kind of
// world it is with its bonuses, the governor that steers its social projects and that governor's
// build list (whose order the player changes), and the improvements built here, each of which can
// be scrapped. The player can destroy the colony (after a question) and step through his colonies.
//
// Like the planet screen it keeps the planet's slot, never a colony pointer, and holds the galaxy
// lock for everything it reads or changes.
//
// One instance, made by the game screen's field set through the window type 0x80000024, which
// RegisterPlanetDetailsWinType provides; QueryPlanetDetailsWin gives it.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class EFListBox;
class FTDataManager;
class SpriteManager;
class classColony;
class classImprovementType;
class classPlanet;

class CPlanetDetailsWin : public MWin {
public:
    static constexpr uint16_t kKeyPlanetName = 1, kKeyGovTitle = 2, kKeyBuildListTitle = 3, kKeyProjectTitle = 4,
                              kKeyTitle = 5, kKeyPriorityTitle = 6, kKeyProjectName = 7, kKeyGovernor = 10,
                              kKeyStats = 30, kKeyProjectTitles = 31, kKeyProjectValues = 32, kKeyParagraph = 33,
                              kKeyDone = 40, kKeyBack = 41, kKeyDestroy = 42, kKeyNext = 44, kKeyPrevious = 45,
                              kKeyKill = 46, kKeyToggle = 47, kKeyPriorityUp = 48, kKeyPriorityDown = 49,
                              kKeyFrame = 60, kKeyProjectMovie = 61, kKeyPlanetModel = 62, kKeyGovernorList = 65,
                              kKeyBuiltList = 66, kKeyPropTitle = 15, kKeyPropPercent = 16, kKeyPropValue = 17,
                              kKeyPropDescription = 34, kKeyPropLeft = 50, kKeyPropRight = 51, kKeyPropSlider = 67;
    static constexpr int32_t kPropStep = 5, kMostProp = 100;
    static constexpr const char* kLayout = "PlanetDetails";
    static constexpr const char* kBook = "PlanetDetailsScreen";
    static constexpr uint16_t kFirstControlId = 50;
    static constexpr size_t kLabelSize = 50, kTextSize = 2000;
    static constexpr int32_t kGovernors = 5;

    CPlanetDetailsWin(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts);
    ~CPlanetDetailsWin() override;

    // Ranks every colony, loads this one and shows the window; a null colony does nothing.
    void SetColony(classColony* colony);
    void LoadColony(classColony* colony);
    void LoadGovernorNames();
    // Governor g (0-4) steers the colony; an ordinary social project gives way to the governor's
    // next one, a special one (achievement, wonder, trade good) stays.
    void SelectGovernor(int32_t governor);
    // Moves the selected entry of the governor's build list one place up (-1) or down (+1); the
    // list is the galaxy's, shared by every colony of that governor.
    void MovePriority(int step);
    void ShowBuiltImprovement(int32_t id);
    // The shown improvement is no longer built here and may be built again.
    void KillProject();
    // Asks first; the answer runs DestroyColonyConfirmed.
    void AskDestroyColony();
    static void DestroyColonyConfirmed(int32_t planetIndex, int32_t yes);
    void Step(int step);
    void Toggle();
    // The prop level of the shown colony, kept within 0 and 100, and its texts; the step buttons
    // move it by 5.
    void SetPropLevel(int32_t level);
    int32_t QueryPropLevel() const { return propLevel_; }
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    classColony* QueryColony() const;
    classPlanet* QueryPlanet() const;
    int32_t QueryPlanetIndex() const { return planetIndex_; }
    int32_t QueryToggleMode() const { return toggleMode_; }
    const classImprovementType* QueryShownImprovement() const { return shown_; }
    const char* QueryText(uint16_t key) const;
    EFListBox* QueryList(uint16_t key);
    MWin* QueryControl(uint16_t key);

    // The world paragraph's text key for a planet of that quality (not "Earth", not in revolt).
    static const char* WorldKey(uint32_t quality);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void FillStats();
    void FillParagraph();
    void FillBuiltList();
    void FillGovernorList();
    void UpdatePicture();
    void SetLabelFont(uint16_t key, const char* font);
    void ShowControl(uint16_t key, int shown);
    void UpdateFields();
    void UpdatePropTexts();

    SpriteManager* layoutSprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    int32_t toggleMode_ = 0;
    int32_t planetIndex_ = -1;
    const classImprovementType* shown_ = nullptr;
    MWin* focused_ = nullptr;
    // The slider's bound value.
    int32_t propLevel_ = 0;
    char propTitle_[kLabelSize] = {}, propPercent_[kLabelSize] = {}, propValue_[kLabelSize] = {};
    char propDescription_[kTextSize] = {};

    char planetName_[kLabelSize] = {}, projectName_[kLabelSize] = {};
    char governorNames_[kGovernors][35] = {};
    char titles_[5][kLabelSize] = {};
    char stats_[kTextSize] = {}, paragraph_[kTextSize] = {}, projectTitles_[kTextSize] = {},
         projectValues_[kTextSize] = {};
};

CPlanetDetailsWin* QueryPlanetDetailsWin();
// Provides the window type 0x80000024 to the game screen's field set.
void RegisterPlanetDetailsWinType();
