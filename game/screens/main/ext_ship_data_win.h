#pragma once
// ExtShipDataWin: the full-screen information window for one ship: its picture and owner's logo,
// name and class, a statistics block, four rating bars that grow to the ship's standing among all
// the galaxy's ships, the ship type's description, and up to seven directive buttons for the
// player's own ships. The arrows step through the player's ships; Done closes it. Made with the
// game screen; a double click on a ship or the ship data panel's Info button opens it.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"

class FTDataManager;
class MemManager;
class ExtShipDataList;
class classStarship;

class ExtShipDataWin : public MWin {
public:
    static constexpr const char* kLayout = "ExtShipData";
    static constexpr int kSlots = 7, kRatings = 4;
    static constexpr uint16_t kDescriptionBackgroundKey = 3, kModuleListBackgroundKey = 4, kModuleListKey = 90,
                              kShipImageKey = 2, kRaceIconKey = 5, kRatingsTitleKey = 10, kDescriptionTitleKey = 11,
                              kHPTitleKey = 12, kDirectiveTitleKey = 16, kNameKey = 17, kFirstSlotLabelKey = 20,
                              kStatTitlesKey = 30, kStatValuesKey = 31, kClassKey = 32, kDescriptionKey = 33,
                              kDoneKey = 40, kPreviousKey = 41, kNextKey = 42, kFirstRatingKey = 50,
                              kFirstSlotIconKey = 60, kFirstSlotFrameKey = 70, kFirstSlotButtonKey = 80;
    // The directive kinds of the slots (0 an empty slot).
    enum Directive : int32_t {
        kNone = 0,
        kSentry = 1,
        kGuard = 2,
        kDisband = 3,
        kAutoSurvey = 4,
        kAutoAttack = 5,
        kAutoRetreat = 6,
        kSectorSweep = 8,
        kPlantStarbase = 9,
    };
    static constexpr size_t kTextSize = 500, kShortSize = 50;

    ExtShipDataWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                   MWinLink** timerList);
    ~ExtShipDataWin() override;

    void Open(classStarship* ship);
    void Close();
    void SetShip(classStarship* ship);
    void NextShip();
    void PreviousShip();
    void ActivateDirective(int slot);
    // Moves each rating bar toward its target by at most 20.
    void AnimateRatings();

    classStarship* QueryShip() const;
    int32_t QueryDirective(int slot) const { return slot >= 0 && slot < kSlots ? slots_[slot].kind : kNone; }
    int32_t QueryRatingTarget(int i) const { return i >= 0 && i < kRatings ? targets_[i] : 0; }
    int32_t QueryRating(int i) const { return i >= 0 && i < kRatings ? ratings_[i] : 0; }
    const char* QueryStatTitles() const { return statTitles_; }
    const char* QueryStatValues() const { return statValues_; }
    const char* QueryName() const { return name_; }
    const char* QueryDescription() const { return description_; }
    MWin* QueryControl(uint16_t key);
    ExtShipDataList* QueryModuleList();

private:
    struct Slot {
        char label[kShortSize] = {};
        char animation[kShortSize] = {};
        int32_t kind = kNone;
    };
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value);
    void ComputeMaxima();
    void FillStatistics(classStarship* ship);
    // A starbase shows its module list in the description's place.
    void ShowModuleList(classStarship* ship);
    void ShowDescription(classStarship* ship);
    void AddStatLine(const char* title, const char* value);
    void FillDirectives(classStarship* ship);
    void SetDirective(int slot, int32_t kind);
    void RefreshDirectiveLooks();
    void ResumeOrders();
    void ShowControl(uint16_t key, int show);
    void UpdateControls();

    MemManager* pool_;
    MWinLink** timerList_;
    MWinLink link_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    int32_t shipSerial_ = -1;
    char name_[kShortSize] = {};
    char descriptionTitle_[kShortSize] = {};
    char description_[kTextSize] = {};
    char class_[kTextSize] = {};
    char statTitles_[kTextSize] = {};
    char statValues_[kTextSize] = {};
    char titles_[6][kShortSize] = {};
    Slot slots_[kSlots];
    int32_t values_[kRatings] = {};
    int32_t largest_[kRatings] = {};
    int32_t targets_[kRatings] = {};
    int32_t ratings_[kRatings] = {};
};

ExtShipDataWin* QueryExtShipDataWin();
// Opens the window for the ship (the game screen's way to show a ship's data).
void ShowExtShipData(classStarship* ship);
