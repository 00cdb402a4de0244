#pragma once
// The statistics page of the domestic hub: the empire's rank among the major empires in nine
// figures and overall, four sections (economy, society, abilities, military) shown one at a time,
// and up to five rows of tallies (best planets, ships, battles, research) that rotate through the
// entries of the topics the player has switched on.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/empire/field_screen.h"

class classCivilization;

class DomesticStatsScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "DomesticStats";
    static constexpr const char* kBook = "DomesticStats";
    static constexpr uint16_t kFirstControlId = 3600;
    static constexpr uint16_t kKeyTitles = 2, kKeyValues = 3, kKeyRankTitles = 4, kKeyRankValues = 5,
                              kKeyFirstTallyTitle = 10, kKeyFirstTallyValue = 15, kKeyAbilities = 20, kKeyEconomic = 21,
                              kKeySocial = 22, kKeyMilitary = 23, kKeyTallyUp = 24, kKeyTallyDown = 25,
                              kKeySocialFilter = 26, kKeyMilitaryFilter = 27, kKeyEconomicFilter = 28,
                              kKeyTechFilter = 29, kKeyHeading = 41, kKeyOverallValue = 47, kKeyScrollBar = 60;
    static constexpr size_t kSectionSize = 5000, kTallySize = 500;
    static constexpr int kTallyRows = 5;
    enum Section : int {
        kSectionEconomic = 0,
        kSectionSocial = 1,
        kSectionAbilities = 2,
        kSectionMilitary = 3,
        kSectionRankings = 4
    };

    DomesticStatsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook);
    ~DomesticStatsScreen() override;

    void Show() override;
    void Refresh();
    void SelectSection(int section);
    void ScrollTallies(int step);
    void ToggleFilter(uint16_t key);

    // A row of a section: its title and value each on a line of their own; an abilities title too
    // long for one line gives its value a blank line first. Each text stops at kSectionSize.
    void AppendRow(int section, const std::string& title, const std::string& value);
    const std::string& QuerySectionTitles(int section) const { return titles_[section]; }
    const std::string& QuerySectionValues(int section) const { return values_[section]; }
    struct Tally {
        std::string title, value;
    };
    const std::vector<Tally>& QueryTallies() const { return tallies_; }
    int32_t QueryTallyScroll() const { return tallyScroll_; }
    // The entry a visible row 1..5 shows, -1 for an empty row.
    static int32_t TallyEntryOfRow(int row, int32_t entries, int32_t scroll);
    int IsFilterOn(uint16_t key) const;
    // The share of the income that ship maintenance takes, in percent; "N/A" when there is no income.
    static std::string MaintenanceShare(int32_t maintenance, int32_t income);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void Clear(int section);
    void BuildRankings(classCivilization* player);
    void BuildEconomicSection(classCivilization* player);
    void BuildSocialSection(classCivilization* player);
    void BuildAbilitiesSection(classCivilization* player);
    void BuildMilitarySection(classCivilization* player);
    void BuildTallyRows(classCivilization* player);

    std::string titles_[5], values_[5];
    std::vector<Tally> tallies_;
    int32_t tallyScroll_ = 0;
    int filters_[4] = {1, 1, 1, 1}; // social, military, economic, technology
    int section_ = kSectionAbilities;
};

DomesticStatsScreen* QueryDomesticStatsScreen();
void RegisterDomesticStatsScreen();
