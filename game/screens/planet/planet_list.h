#pragma once
// The planet list: the game screen's side frame that lists every colony of the player's stars, one
// row per colony, under the empire's totals (average approval, population, income and spending).
// The rows are ordered by one of fifteen sort keys, descending at first; the arrows step the key
// and the title button turns the direction. A click on a row shows its colony on the planet screen
// (or the details window when that shows), a double click opens the planet screen; a click on a
// row's ship or improvement project opens the quick project list on its colony.
//
// Rows keep the planet slot, not the colony, and look the colony up again at each refresh; the
// window rebuilds its rows from the galaxy whenever it is shown or refreshed, so a colony lost or
// founded meanwhile is dropped or added then. One instance, made by the game screen's field set
// through the window type 0x80000012, which RegisterPlanetListType provides.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/planet/side_frame_list.h"

class EFListBox;
class FTDataManager;
class classColony;
class classPlanet;

class PlanetListEntry : public SideFrameRow {
public:
    static constexpr uint16_t kKeyPicture = 10, kKeyName = 12, kKeyMilitaryName = 13, kKeyMilitaryMonths = 15,
                              kKeySocialName = 16, kKeySocialMonths = 18, kKeyClass = 19, kKeyMorale = 22,
                              kKeyPopulation = 23, kKeyMoraleCaption = 24, kKeyPopulationCaption = 25,
                              kKeyResourceIcon = 11, kKeyMilitaryBar = 14, kKeySocialBar = 17;

    PlanetListEntry(EFListBox* list, uint16_t book, int32_t planetIndex, uint16_t id);
    void Refresh();
    int32_t QueryPlanetIndex() const { return planetIndex_; }
    classPlanet* QueryPlanet() const;
    classColony* QueryColony() const;
    bool HasSubject() const override { return QueryPlanet() != nullptr; }
    // The value compared under a sort key (texts for keys 1, 12 and 13).
    int64_t SortValue(int32_t key) const override;
    const char* SortText(int32_t key) const override;
    const char* QueryText(uint16_t key) const;
    // A click on a project column: the quick project list for the colony, ships (1) or
    // improvements (2).
    void OpenQuickProjects(int32_t kind);
    uint32_t HandleRowMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void SetLabel(uint16_t key, const std::string& text);

    int32_t planetIndex_;
    int64_t values_[15] = {};
    std::string name_, militaryName_, socialName_;
    std::string texts_[26];
};

class PlanetList : public SideFrameList {
public:
    static constexpr uint16_t kKeySpending = 5, kKeyIncome = 6, kKeyMorale = 7, kKeyPopulation = 8,
                              kKeyTactical = 16, kKeyMainMap = 17;
    static constexpr const char* kLayout = "PList";
    static constexpr int32_t kSortKeys = 15;

    PlanetList(MWin* parent, Canvas* canvas, FTDataManager* fonts);
    ~PlanetList() override;

    void Show() override;
    void SetMode(int32_t mode);
    // Brings the rows in step with the player's colonies, then the totals, the title and the order.
    void Refresh() override;
    // The row of one planet: made, brought up to date or (another owner's star) removed.
    void UpdatePlanet(classPlanet* planet);
    void RemovePlanet(int32_t planetIndex);
    const char* QueryTotal(uint16_t key) const;
    // A row clicked (double: the planet screen at once).
    void ChooseRow(PlanetListEntry* row, int doubleClick);

private:
    void RowChosen(SideFrameRow* row, int doubleClick) override;
    void ControlActivated(uint16_t key) override;

    int32_t mode_ = 0;
    char totals_[4][16] = {};
    char captions_[4][40] = {};
};

PlanetList* QueryPlanetList();
// Provides the window type 0x80000012 to the game screen's field set.
void RegisterPlanetListType();
