#pragma once
// The research window: the game screen's research mode. The available page shows the technology
// the player researches (picture, overview, progress, months left), what it unlocks (ship types,
// improvements, ability bonuses, further technologies, starbase modules) and the list of what may
// be researched next, filtered by the empire's alignment: choosing there sets the research. The
// archive page lists the known technologies with their descriptions. Both lists sort by one of six
// keys in either direction.
//
// One instance, made by the game screen's field set through the window type 0x80000006, which
// RegisterResearchWinType provides; QueryResearchWin gives it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class EFListBox;
class FTDataManager;
class SpriteManager;
class classListBoxEntry;

class CResearchWin : public MWin {
public:
    static constexpr uint16_t kKeyAvailBtn = 1, kKeyArchBtn = 2, kKeyCurrentName = 3, kKeyTechList = 4,
                              kKeySummary = 6, kKeyBar = 9, kKeyMonths = 10, kKeyBarText = 11, kKeyDone = 12,
                              kKeyAvailable = 13, kKeyArchives = 14, kKeyArchDone = 15, kKeyKnownList = 16,
                              kKeyArchivedName = 17, kKeyArchiveSummary = 19, kKeyPicture = 20, kKeyMonthWords = 21,
                              kKeyNext = 27, kKeySortLeft = 28, kKeySortRight = 29, kKeySortBy = 30,
                              kKeyNextMonth = 31, kKeyTree = 32, kKeyModules = 201, kKeyAbilities = 202, kKeyImprovements = 203,
                              kKeyShips = 204, kKeyResearch = 205;
    static constexpr const char* kLayout = "Researchscreen";
    static constexpr uint16_t kFirstControlId = 1001;
    static constexpr const char* kBook = "ResearchScrStrings";
    static constexpr int kSortModes = 6;
    static constexpr size_t kTextSize = 255;

    CResearchWin(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts,
                 const int16_t* states);
    ~CResearchWin() override;

    // A page up to 2 becomes the page (1 available, 2 archives), then Refresh.
    void RefreshCurrent(uint32_t page);
    // Fills the window for the player.
    void Refresh();
    void FillAvailableTechs(int32_t civilization);
    // The selected technology of the available list becomes the player's research.
    void SetResearchFromSelection();
    void ChangeSort(int step);
    void SortTechList();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    uint32_t QueryPage() const { return page_; }
    int32_t QuerySortMode() const { return sortMode_; }
    int32_t QueryAscending() const { return ascending_; }
    const char* QuerySortName() const { return sortNames_[sortMode_].c_str(); }
    const char* QueryCurrentName() const { return currentName_; }
    const char* QueryMonthsNumber() const { return monthsNumber_; }
    const char* QueryMonthsWords() const { return monthsWords_; }
    const char* QueryBarText() const { return barText_; }
    const char* QuerySummary() const { return summary_.data(); }
    const char* QueryArchiveSummary() const { return archiveSummary_.data(); }
    uint32_t QueryProgress() const { return progress_; }
    EFListBox* QueryList(uint16_t key);
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void ShowControl(uint16_t key, int shown);
    void SetTitleFont(uint16_t key, const char* font);
    void FillUnlocks(int32_t tech);
    void SetSummary(uint16_t key, std::vector<char>* buffer, const char* text);
    static int CompareTechEntries(classListBoxEntry* a, classListBoxEntry* b);

    SpriteManager* layoutSprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    uint32_t page_ = 1;
    uint32_t progress_ = 0;
    char currentName_[kTextSize] = {};
    char archivedName_[kTextSize] = {};
    char barText_[kTextSize] = {};
    char monthsNumber_[kTextSize] = {};
    char monthsWords_[kTextSize] = {};
    // Grown and bound again when a text is longer.
    std::vector<char> summary_ = std::vector<char>(500, '\0'), archiveSummary_ = std::vector<char>(500, '\0');
    std::string sortNames_[kSortModes];
    char sortText_[kTextSize] = {};
    std::string largeIconBook_;
    int32_t sortMode_ = 0;
    int32_t ascending_ = 1;
    MWin* focused_ = nullptr;
};

CResearchWin* QueryResearchWin();
// Provides the window type 0x80000006 to the game screen's field set.
void RegisterResearchWinType();
// The technology tree, opened on the technology the window shows (its Tree button).
void SetTechTreeOpener(void (*opener)(int32_t tech));
