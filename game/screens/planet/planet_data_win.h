#pragma once
// The planet screen: the game screen's planet-data mode, where the player runs one colony. It
// shows the planet's picture, the colony's figures and its production split into military, social
// and research output, and its two build projects (a ship design and an improvement) chosen from
// two lists; the information area shows the chosen project's statistics, or in the lease view the
// four lenders' offers for buying the project outright. From here the player opens the planet
// details window and steps through his colonies.
//
// The screen keeps the planet's slot, never a colony pointer: a colony destroyed between two
// messages (an invasion, a revolt, the player) is simply gone from the screen. Every message and
// every call that reads or changes the game holds the galaxy lock, so the workers' month never
// sees a half-made choice.
//
// One instance, made by the game screen's field set through the window type 0x80000005, which
// RegisterPlanetDataWinType provides; QueryPlanetDataWin gives it.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "game/empire/civ_records.h"

class Canvas;
class EFListBox;
class FTDataManager;
class SpriteManager;
class classColony;
class classImprovementType;
class classPlanet;
class classPlanetPicture;
class classShipType;

class CPlanetDataWin : public MWin {
public:
    static constexpr uint16_t kKeyName = 1, kKeyRating = 2, kKeyMorale = 3, kKeyPopulation = 4, kKeyIncome = 5,
                              kKeyExpenses = 6, kKeyBuildingModel = 7, kKeyMilitaryStatus = 9, kKeyMilitaryName = 10,
                              kKeyMilitaryMonths = 12, kKeyPurchase = 13, kKeySocialStatus = 15, kKeySocialName = 16,
                              kKeySocialMonths = 18, kKeyDetails = 20, kKeyDone = 21, kKeyPlanetModel = 22,
                              kKeyBuildingText = 23, kKeyBuildingInfo = 24, kKeyPlanetLeft = 25, kKeyPlanetRight = 26,
                              kKeyMilitaryPicture = 27, kKeySocialPicture = 28, kKeyResearchPicture = 29,
                              kKeyBuildingNumbers = 30, kKeyMilitaryNum = 31, kKeySocialNum = 32, kKeyResearchNum = 33,
                              kKeyViewFrames = 34, kKeyLeaseTitle = 36, kKeyLenderName = 37, kKeyLenderPrice = 41,
                              kKeyLeaseAccept = 45, kKeyLeaseCancel = 46, kKeyLeaseOption = 47, kKeyPlanetToggle = 51,
                              kKeyProjectCaption = 52, kKeyLeaseTreasury = 35, kKeyTextWindow = 59,
                              kKeySocialList = 200, kKeyMilitaryList = 201, kKeySocialArea = 210,
                              kKeyMilitaryArea = 211, kKeySocialProgress = 123, kKeyMilitaryProgress = 124,
                              kKeyDescription = 250, kKeyPlanetMovie = 300, kKeyBuildingMovie = 301,
                              kKeyAutoLaunchText = 310, kKeyAutoLaunch = 311;
    static constexpr const char* kLayout = "PlanetData";
    static constexpr const char* kBook = "PlanetDataScreen";
    static constexpr const char* kGameBook = "GameScrStrings";
    static constexpr uint16_t kFirstControlId = 1500;
    static constexpr size_t kLabelSize = 50, kCaptionSize = 250, kInfoSize = 256;
    static constexpr int kLenders = 4;

    // View modes (bits of the bound word that shows the two frames).
    static constexpr int32_t kProjectView = 1, kLeaseView = 2;
    // Return modes: where Done and the toggle lead.
    static constexpr int32_t kFromStarSystem = 1, kFromPlanetList = 2, kNewsWalk = 4;
    // Project kinds.
    static constexpr int32_t kNoProject = 0, kMilitary = 1, kSocial = 2;

    CPlanetDataWin(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts);
    ~CPlanetDataWin() override;

    // Nothing without a colony; else recomputes the colony and its lists, then shows.
    void Show() override;
    // The colony on that planet (null pair: nothing shown). While the game screen shows the
    // details window the screen only stores the planet.
    void SetColony(classColony* colony, classPlanet* planet);
    void SetReturnMode(int32_t mode);
    // When the screen is left: back to the star-system panel or the planet list.
    void RestoreCallerPanel();
    void SetViewMode(int32_t mode);
    // The game screen left the planet screens, or another game starts: the screen opens on the
    // project view next time, no purchase is pending and no caller waits on it.
    void LeaveScreen();
    void SetProjectKind(int32_t kind) { projectKind_ = kind; }
    void UpdatePlanetMovie();
    // The previous (-1) or next (+1) colony of the player, by the return mode's order.
    void StepColony(int step);
    void Refresh();
    void UpdateColonyInfo();

    // The build projects (planet_data_projects.cpp).
    void UpdateMilitaryProject(int updateFields);
    void UpdateSocialProject(int updateFields);
    void FillMilitaryList(int32_t civilization);
    void FillSocialList(int32_t civilization);
    void OnProjectChosen(uint16_t listKey);
    void UpdateProjectInfo();

    // Purchases and leases (planet_data_lease.cpp).
    void FillLeaseOffers(int32_t kind, const char* name);
    // Keys 47-50 choose option 1-4; any other key leaves no option chosen.
    void SelectLeaseOption(uint16_t key);
    // Completes the project and takes the chosen lease; 0 when refused (no project, an option
    // outside 1-4, a first payment the treasury cannot make).
    int PurchaseProject();

    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    // The caller flags (the news walk, the star-system window, the message dialog and the
    // invasion screen set them; the game screen clears them on every mode change).
    int newsWalkActive = 0;
    int openedFromStarSystem = 0;
    int openedFromEvent = 0;

    classColony* QueryColony() const;
    classPlanet* QueryPlanet() const;
    int32_t QueryPlanetIndex() const { return planetIndex_; }
    int32_t QueryViewMode() const { return viewMode_; }
    int32_t QueryReturnMode() const { return returnMode_; }
    int32_t QueryProjectKind() const { return projectKind_; }
    int32_t QueryLeaseOption() const { return leaseOption_; }
    int32_t QueryLeaseBase() const { return leaseBase_; }
    int QueryPurchaseAllowed() const { return purchaseAllowed_; }
    int32_t QueryMilitaryPercent() const { return militaryPercent_; }
    int32_t QuerySocialPercent() const { return socialPercent_; }
    const LeaseRecord& QueryOffer(int i) const { return offers_[i < 0 ? 0 : i >= kLenders ? kLenders - 1 : i]; }
    const char* QueryText(uint16_t key) const;
    EFListBox* QueryList(uint16_t key);
    MWin* QueryControl(uint16_t key);
    const char* QueryPlanetModelName() const { return planetModel_; }

    // Percent of progress over cost, 0 without a cost, and within 0..100 whatever the counter holds
    // (a built improvement's counter is -1).
    static int32_t ProgressPercent(int32_t progress, int32_t cost);
    // The lenders' fixed names.
    static const char* LenderName(int i);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void ShowControl(uint16_t key, int shown);
    void SetLabelFont(uint16_t key, const char* font);
    void SetButtonText(uint16_t key, const char* book, const char* text);
    void UpdateProductionValues(classColony* colony);
    void UpdateAutoLaunch();
    void ShowMilitaryInfo();
    void ShowSocialInfo();
    void ShowNothing();
    void SelectStar(int32_t starIndex);
    void StepByStars(int step);
    void StepByColonies(int step);
    void StepNews();
    void EndNewsWalk();
    void UpdateFields();

    SpriteManager* layoutSprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;

    int32_t planetIndex_ = -1;
    const classImprovementType* socialProject_ = nullptr;
    const classImprovementType* selectedImprovement_ = nullptr;
    const classShipType* selectedShip_ = nullptr;
    int purchaseAllowed_ = 0;
    // The bound block: the word that shows the two frames, the return mode and the lease option.
    struct Bound {
        int32_t viewMode = 1;
        int32_t returnMode = 1;
        int32_t leaseOption = 1;
    } bound_;
    int32_t& viewMode_ = bound_.viewMode;
    int32_t& returnMode_ = bound_.returnMode;
    int32_t& leaseOption_ = bound_.leaseOption;
    int32_t militaryPercent_ = 0, socialPercent_ = 0;
    int32_t socialId_ = -1;
    int32_t projectKind_ = kNoProject;
    int32_t leaseBase_ = 0;
    int32_t walkPosition_ = 0;
    LeaseRecord offers_[kLenders];
    classPlanetPicture* production_[3] = {};
    MWin* focused_ = nullptr;

    char name_[kLabelSize] = {}, rating_[kLabelSize] = {}, morale_[kLabelSize] = {}, population_[kLabelSize] = {},
         income_[kLabelSize] = {}, expenses_[kLabelSize] = {};
    char titles_[6][kLabelSize] = {};
    char militaryTitle_[kLabelSize] = {}, socialTitle_[kLabelSize] = {}, autoLaunchText_[kLabelSize] = {};
    char militaryStatus_[kLabelSize] = {}, militaryName_[kLabelSize] = {}, militaryMonths_[kLabelSize] = {};
    char socialStatus_[kLabelSize] = {}, socialName_[kLabelSize] = {}, socialMonths_[kLabelSize] = {};
    char militaryNum_[kLabelSize] = {}, socialNum_[kLabelSize] = {}, researchNum_[kLabelSize] = {};
    char caption_[kCaptionSize] = {};
    char buildingText_[kLabelSize] = {};
    char buildingInfo_[kInfoSize] = {}, buildingNumbers_[kInfoSize] = {}, description_[kInfoSize] = {};
    char leaseTitle_[kLabelSize] = {}, leaseTreasury_[kCaptionSize] = {};
    char lenderNames_[kLenders][kLabelSize] = {}, lenderPrices_[kLenders][kLabelSize] = {};
    char planetModel_[32] = {};
};

CPlanetDataWin* QueryPlanetDataWin();
// Provides the window type 0x80000005 to the game screen's field set.
void RegisterPlanetDataWinType();
