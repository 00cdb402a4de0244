#pragma once
// The research news: when the player's empire completes a technology, this window takes the
// screen with the technology's movie, a news anchor chosen by the empire's alignment, the name,
// the description and up to five ships and improvements it makes possible. Technologies completed
// while it is up wait and come after, the latest first; after the last one the government offer
// of the three government technologies comes up and the research screen opens.
//
// Made hidden once with the screens of a game; QueryResearchNewsWin gives the one instance.
#include <cstdint>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;
class classTechType;

class classResearchNewsWin : public MWin {
public:
    static constexpr uint16_t kKeyTechMovie = 2, kKeyDescription = 3, kKeyDone = 4, kKeyAnchorMovie = 5,
                              kKeyImprovements = 6, kKeyCompleted = 13, kKeyTitle = 14, kKeyImprovementTitle = 16,
                              kKeyAnchorFrame = 20;
    static constexpr uint16_t kFirstControlId = 901;
    static constexpr const char* kLayout = "ResearchEvent";
    static constexpr const char* kBook = "ResearchScrStrings";
    static constexpr size_t kDescriptionSize = 5000, kImprovementsSize = 100, kTitleSize = 255, kMovieSize = 500;
    static constexpr int kMaxUnlockLines = 5;

    classResearchNewsWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~classResearchNewsWin() override;

    // Fills the window with a newly completed technology, or keeps it for later while another is
    // on display. The window is put up by Show.
    void QueueTech(const classTechType* tech);
    // Puts the window up when it holds a technology (else clears the between-turns mark).
    void Show() override;
    // Closes the technology on display: the next waiting one, or the window goes down.
    void ShowNext();
    // An arbitrary text as the description, over the default movie.
    void ShowText(const char* text);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    int QueryShowing() const { return isShowing_; }
    // The technology on display, looked up by its id in the galaxy of now (null for none).
    const classTechType* QueryCurrentTech() const;
    const char* QueryTitle() const { return title_; }
    const char* QueryDescription() const { return description_; }
    const char* QueryImprovements() const { return improvements_; }
    const char* QueryTechMovie() const { return techMovie_; }
    // The anchor movie the empire's alignment chooses (0..100; above 70, above 30, the rest).
    static const char* AnchorMovieFor(int32_t alignment);
    size_t QueryPendingCount() const { return pending_.size(); }
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void PlayMovies();
    void Refresh();
    void AddPending(int32_t tech);
    const classTechType* TakePending();

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    // Kept by id: a game started or loaded meanwhile has technologies of its own.
    int32_t currentTech_ = -1;
    char techMovie_[kMovieSize] = {};
    char improvementTitle_[kTitleSize] = {};
    char completedText_[kTitleSize] = {};
    char title_[kTitleSize] = {};
    char improvements_[kImprovementsSize] = {};
    char description_[kDescriptionSize] = {};
    int isShowing_ = 0;
    std::vector<int32_t> pending_;
};

classResearchNewsWin* QueryResearchNewsWin();
