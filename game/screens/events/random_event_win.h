#pragma once
// The random-event window: tells a random event that happens to one of the player's planets and
// lets the player choose one of its three answers, whose effect then falls on the planet, the
// empire or its treasury and moves the empire's alignment; or shows a short story with a picture
// or a movie (a pop-up). Events and pop-ups that arrive while it is busy wait in its own queue,
// oldest first; when that is empty, closing it lets the message dialog show its next message.
//
// Made hidden once with the screens of a game; QueryRandomEventWin gives the one instance. Events
// raised off the user-interface thread are only queued; the between-turns sequence shows them.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;
class classEventType;
class classPlanet;

class RandomEventWin : public MWin {
public:
    static constexpr uint16_t kKeyPicture = 2, kKeyTitle = 3, kKeyQuestion = 4, kKeyAnswer1 = 5, kKeyAnswerButton1 = 8,
                              kKeyDone = 11, kKeyLogo = 16, kKeyPlanet = 17, kKeyMovie = 18, kKeyParagraphFrame = 19,
                              kKeyParagraph = 20;
    static constexpr uint16_t kFirstControlId = 250;
    static constexpr const char* kLayout = "RndEvent01";
    static constexpr size_t kParagraphSize = 999, kTitleSize = 500, kAnswerSize = 500;
    enum Mode : int32_t { kNone = 0, kEvent = 1, kPopup = 2 };

    RandomEventWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~RandomEventWin() override;

    // Shown at once, or queued while busy (or off the interface thread). The planet is kept by its
    // slot, so an event whose planet is gone by then has its planet effects do nothing.
    void ShowEvent(const classEventType* type, classPlanet* planet);
    // A text with a picture file (isMovie 0) or a movie "movies//<media>.bik" that falls back to
    // the picture "gfx//<media>.pcx"; sound is the music while it is up ("" the invasion music,
    // "NOTHING" the music as it is).
    void ShowPopup(const char* text, const char* media, const char* sound, int isMovie);
    void QueuePopup(const char* text, const char* media, const char* sound, int isMovie);
    // Puts up the oldest queued item (1), or lets the message dialog show its next message (0).
    int ShowNext();
    void ClearQueue();
    size_t QueryQueued();
    int QueryBusy() const { return isBusy_; }

    // The answer chosen (1..3), applied to the player's empire by Done or Escape.
    void Choose(int answer);
    void ApplyChoice();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    int32_t QueryMode() const { return mode_; }
    int QueryChosen() const { return chosen_; }
    int32_t QueryValue(int i) const { return i == 0 ? valueA_ : i == 1 ? valueB_ : valueC_; }
    void SetValues(int32_t a, int32_t b, int32_t c) { valueA_ = a, valueB_ = b, valueC_ = c; }
    const char* QueryTitle() const { return title_; }
    const char* QueryQuestion() const { return question_; }
    const char* QueryAnswer(int i) const { return i >= 0 && i < 3 ? answers_[i] : ""; }
    const char* QueryParagraph() const { return paragraph_; }
    const char* QueryMusicName() const { return musicName_; }
    MWin* QueryControl(uint16_t key);

private:
    // Events are kept by their event type's slot and planet slot, so a game started or loaded
    // meanwhile never reaches an event type of the game before.
    struct Item {
        int32_t type = -1;
        int32_t planet = -1;
        std::string text, media, sound;
        int isMovie = 0;
    };
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void Queue(Item item);
    void ShowEventNow(int32_t type, int32_t planet);
    void ShowPopupNow(const Item& item);
    void UpdateAnswerButtons();
    void ShowControl(uint16_t key, int shown);
    void Finish();

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    std::mutex queueLock_;
    std::deque<Item> queue_;
    char paragraph_[kParagraphSize] = {};
    char title_[kTitleSize] = {};
    char question_[kParagraphSize] = {};
    char answers_[3][kAnswerSize] = {};
    int chosen_ = 0;
    int32_t valueA_ = 0, valueB_ = 0, valueC_ = 0;
    int32_t mode_ = kNone;
    char musicName_[50] = {};
    int32_t eventType_ = -1;
    int32_t planet_ = -1;
    int isBusy_ = 0;
    bool paintPending_ = true;
};

RandomEventWin* QueryRandomEventWin();
