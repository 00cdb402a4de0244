#pragma once
// The end-of-game screen: the ending told as a short story (Overview), five statistics pages that
// compare the player with the major empires (Summary, Technology, Military, Economy, Social) and a
// timeline of their histories. Done (or Escape) hands the player's overall rating to the score
// submission window. Made hidden once and shown by Show, which prepares every page first; the
// texts come from the galaxy through end_game_story.h.
#include <array>
#include <cstdint>
#include <string>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "game/screens/events/end_game_story.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;
class classLineGraph;

// The texts the field table binds.
struct EndScreenTexts {
    char stats[end_game::kShownEmpires][end_game::kFigures][150] = {};
    char labels[end_game::kFigures][150] = {};
    char story[10000] = "";
    char title[150] = "";
    char date[150] = "";
    char topValue[150] = "";
};

class EndGameScreen : public MWin {
public:
    // Field keys.
    static constexpr uint16_t kDone = 5, kFirstGraphButton = 115, kGraphButtons = 10, kStory = 101, kStoryBG = 102,
                              kTimelineBG = 110, kTimelineGraph = 111, kDate = 131, kTopValue = 130, kTitle = 140,
                              kFirstBar = 70, kFirstLogo = 80, kBackground = 1;
    static constexpr uint16_t kLabelKeys[end_game::kFigures] = {22, 26, 24, 23, 27};
    static constexpr uint16_t kFirstControlId = 850;
    static constexpr const char* kLayout = "EndScreen";

    static uint16_t StatKey(int32_t row, int32_t column) { return static_cast<uint16_t>(28 + 6 * row + column); }

    EndGameScreen(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~EndGameScreen() override;

    // Prepares the story, the pages and the timeline for the galaxy's ending and shows the screen.
    void Show() override;
    void ShowStory() { Show(); }
    void ShowPage(int32_t page);
    void SelectTimelineSeries(int32_t series);
    // Hides the screen and opens the score submission with the overall rating.
    void Done();

    MWin* QueryControl(uint16_t key);
    const EndScreenTexts& QueryTexts() const { return texts_; }
    int32_t QueryShownEmpire(int32_t row) const { return row >= 0 && row < end_game::kShownEmpires ? shown_[row] : -1; }
    int32_t QueryOverallRating() const { return overallRating_; }
    int32_t QueryPage() const { return page_; }
    int32_t QuerySeries() const { return series_; }
    classLineGraph* QueryGraph() const { return graph_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value);
    void FillRows(int32_t page);
    void SetupTimeline();
    void FillTimeline();
    void ShowControl(uint16_t key, int shown);
    void ShowStatistics(int shown);
    void ShowTimeline(int shown);
    void UpdateFields();

    EndScreenTexts texts_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    classLineGraph* graph_ = nullptr;
    std::array<int32_t, end_game::kShownEmpires> shown_{};
    int32_t overallRating_ = 0;
    int32_t page_ = end_game::kPageOverview;
    int32_t series_ = 0;
    bool haveControls_ = false;
};

// The one screen, or null before it is made.
EndGameScreen* QueryEndGameScreen();
// Has the shell make the screen with its other screens; called once by the program.
void InstallEndGameScreen();
// Makes the screen on the root window and registers it with the turn sequence and the shell.
void CreateEndGameScreen();
void DestroyEndGameScreen();
// The turn sequence's end of the game: the ending movie when there is one, then the screen.
void ShowGameEnding(int32_t outcome, int32_t movie);
