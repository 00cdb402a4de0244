#pragma once
// The statistics page of the foreign policy screen: the current race's ranks among the major
// empires, and as much about its society, economy, abilities and records as the player's
// espionage has uncovered (little below 100 points, most figures from 100, exact abilities, the
// treasury and the race's best assets from 300). Four toggles choose which records the scrolling
// list of five rows shows.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/foreign/foreign_sub_screen.h"

class classCivilization;

class ForeignStatsScreen : public ForeignSubScreen {
public:
    static constexpr uint16_t kKeyRaceTitle = 34, kKeySocietyTitle = 35, kKeyEconomyTitle = 36, kKeyAbilitiesTitle = 37,
                              kKeyMiscTitle = 38, kKeyMilitaryTitle = 44, kKeyOverallRankTitle = 39,
                              kKeyOverallTitle = 40, kKeyOverallValue = 41, kKeyRankValues = 43, kKeyRankTitles = 42,
                              kKeySocietyValues = 15, kKeySocietyTitles = 12, kKeyEconomyValues = 16,
                              kKeyEconomyTitles = 13, kKeyAbilitiesValues = 17, kKeyAbilitiesTitles = 14,
                              kKeyMiscValue = 23, kKeyMiscTitleBox = 18, kKeyMiscUp = 28, kKeyMiscDown = 29,
                              kKeyMiscSocial = 30, kKeyMiscMilitary = 31, kKeyMiscEconomic = 32, kKeyMiscTech = 33,
                              kKeyQuickBar = 902, kKeyMarker = 7, kKeyBackground = 1;
    static constexpr const char* kLayout = "ForeignStats";
    static constexpr size_t kSectionSize = 2500, kLineSize = 250;
    static constexpr int kMaxTallies = 50, kShownTallies = 5;
    // Espionage points from which more is known.
    static constexpr uint32_t kLowLevel = 100, kHighLevel = 300;
    enum Section : int { kRanks, kSociety, kEconomy, kAbilities, kSections };
    enum Toggle : int { kSocial, kMilitary, kEconomic, kTechnology, kToggles };

    ForeignStatsScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states);
    ~ForeignStatsScreen() override;

    void Show() override;
    void Refresh();
    // Appends a line to both columns of a section, cut to the section's size.
    void AddLine(int section, const char* title, const char* value);
    void BuildRanks(classCivilization* race);
    void BuildEconomy(classCivilization* race);
    void BuildSociety(classCivilization* race);
    void BuildAbilities(classCivilization* race);
    void BuildTallies(classCivilization* race);
    void ScrollTallies(int step);
    void Toggle(int toggle);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    const char* QueryTitles(int section) const { return titles_[section]; }
    const char* QueryValues(int section) const { return values_[section]; }
    const char* QueryOverall() const { return overall_; }
    int QueryTallyCount() const { return static_cast<int>(tallies_.size()); }
    const std::string& QueryShownTitle(int row) const { return shownTitles_[row]; }
    const std::string& QueryShownValue(int row) const { return shownValues_[row]; }
    int QueryFirstTally() const { return first_; }
    void SetFirstTally(int first) { first_ = first; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void ClearSection(int section);
    void AddTally(const char* key, const std::string& value);
    uint32_t Points(const classCivilization* race) const;
    void ShowTallyRows();

    char raceTitle_[kLineSize] = {};
    char titles_[kSections][kSectionSize] = {};
    char values_[kSections][kSectionSize] = {};
    char overall_[kLineSize] = {};
    char captions_[7][kLineSize] = {};
    struct Tally {
        std::string title, value;
    };
    std::vector<Tally> tallies_;
    int first_ = 0;
    // The shown rows, bound to the row boxes.
    std::string shownTitles_[kShownTallies], shownValues_[kShownTallies];
    char rowTitles_[kShownTallies][kLineSize] = {};
    char rowValues_[kShownTallies][kLineSize] = {};
    int toggles_[kToggles] = {1, 1, 1, 1};
};

ForeignStatsScreen* QueryForeignStatsScreen();
MWin* CreateForeignStatsScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                               const int16_t* states, MWinFieldDef* row, int16_t* nextId);
