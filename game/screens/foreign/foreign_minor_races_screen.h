#pragma once
// The minor-races page of the foreign policy screen: the minor races the player has met, eight to
// a page in a quick bar of logos, and the chosen one's name, leader, home planet, population,
// approval, might, relation towards the player and description. While it shows, the hub's race
// arrows and its Speak button act on the chosen minor race.
#include <cstdint>

#include "game/screens/foreign/foreign_sub_screen.h"

class classPlanet;

class ForeignMinorRacesScreen : public ForeignSubScreen {
public:
    static constexpr uint16_t kKeyTitle = 1, kKeyName = 2, kKeyStatsTitles = 26, kKeyStatsValues = 27, kKeyReport = 25,
                              kKeyPlanet = 6, kKeyStar = 7, kKeyQuickButton = 10, kKeyMarker = 40, kKeyTop = 50,
                              kKeyBottom = 51, kKeyBackground = 5;
    static constexpr const char* kLayout = "FMinorRaces";
    static constexpr int kSlots = 36, kPage = 8;
    static constexpr size_t kTextSize = 500, kNameSize = 50;

    ForeignMinorRacesScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states);
    ~ForeignMinorRacesScreen() override;

    void Show() override;
    // The list again from the model, the first race chosen.
    void Reset();
    void BuildList();
    // 1 when the chosen race could be shown.
    int ShowSelected();
    void UpdateQuickButtons();
    void SelectNext();
    void SelectPrevious();
    void SelectRow(int row);
    void Scroll(int step);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    int32_t QuerySelectedRace() const { return selected_; }
    uint32_t QueryListLength() const { return length_; }
    int32_t QueryListEntry(uint32_t i) const { return i < kSlots ? list_[i] : -1; }
    uint32_t QuerySelectedPosition() const { return position_; }
    uint32_t QueryFirstShown() const { return first_; }
    const char* QueryTitles() const { return titles_; }
    const char* QueryValues() const { return values_; }
    const char* QueryDescription() const { return description_; }
    const char* QueryName() const { return name_; }
    const char* QueryStarModel() const { return starModel_; }

    // A minor race: a civilization of slots 6..35 other than the two the galaxy keeps for itself.
    static bool IsMinorSlot(int32_t slot) { return slot >= 6 && slot < kSlots && slot != 13 && slot != 17; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void AddStat(const char* title, const char* value);
    // The home planet's star as the map draws it.
    void ShowHomeStar();
    void Choose(uint32_t position);

    int32_t list_[kSlots] = {};
    uint32_t length_ = 0;
    int32_t selected_ = -1;
    uint32_t position_ = 0, first_ = 0;
    char description_[kTextSize] = {};
    char titles_[kTextSize] = {};
    char values_[kTextSize] = {};
    char name_[kNameSize] = {};
    char title_[kNameSize] = {};
    char starModel_[kNameSize] = {};
    classPlanet* home_ = nullptr;
};

ForeignMinorRacesScreen* QueryForeignMinorRacesScreen();
MWin* CreateForeignMinorRacesScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                                    const int16_t* states, MWinFieldDef* row, int16_t* nextId);
