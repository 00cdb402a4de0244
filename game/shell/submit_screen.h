#pragma once
// The score submission window: after a finished game the player picks an alias used before or
// types a new one, gives an e-mail address in two parts, agrees to keep and send them, and sends
// the score to the online ranking service. The checks, the stored details and the post on a worker
// thread are the form's (score_submit_form.h); this window shows them, from the field table and
// the layout book "SubmitScreen", and polls the post on the game timer. It is made once with the
// other screens and shown by Open.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"
#include "game/shell/score_player_store.h"
#include "game/shell/score_submit_form.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;

// What the field table binds: the window's texts and the consent toggle.
struct SubmitScreenTexts {
    char scorehallTitle[64] = "";
    char yourScoreTitle[64] = "";
    char aliasTitle[64] = "";
    char emailTitle[64] = "";
    char scoreText[16] = "";
    char messageText[255] = "";
    char aliasText[50] = "";
    char emailUser[ScoreSubmitForm::kMaxEmailPartBytes + 1] = "";
    char emailDomain[ScoreSubmitForm::kMaxEmailPartBytes + 1] = "";
    char overviewTitles[1000] = "";
    char overviewValues[1000] = "";
    uint32_t consent = 0;
};

class SubmitScreen : public MWin {
public:
    // The keys of the window's controls.
    static constexpr uint16_t kSubmit = 1, kNoThanks = 2, kAliasUp = 3, kAliasDown = 4, kScoreText = 10,
                              kMessageText = 11, kAliasEntry = 12, kEmailUser = 13, kEmailDomain = 14,
                              kYourScoreTitle = 19, kAliasTitle = 20, kEmailTitle = 21, kScorehallTitle = 24,
                              kOverviewTitles = 32, kOverviewValues = 33, kAliasLabel = 37, kConsent = 40,
                              kForget = 41,
                              kBackground = 0;
    static constexpr uint16_t kFirstControlId = 250;
    static constexpr const char* kLayout = "SubmitScreen";
    static constexpr const char* kBook = "SubmitScreen";

    // The details are kept in `store`'s folder (the player's settings folder by default).
    SubmitScreen(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                 ScorePlayerStore store = ScorePlayerStore());
    ~SubmitScreen() override;

    // Prepares the window for a finished game (the stored aliases and address, the score and the
    // overview) and shows it.
    void Open(const FinishedGame& game);
    // Hides the window and shows the opening menu.
    void Close();

    // The address the score is sent to; the ranking settings' by default, empty when they name no
    // ranking host (Submit then says so).
    void SetSubmitAddress(std::string address) { submitAddress_ = std::move(address); }

    MWin* QueryControl(uint16_t key);
    const SubmitScreenTexts& QueryTexts() const { return texts_; }
    const ScoreSubmitForm& QueryForm() const { return form_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void Activate(uint16_t key);
    // The kept alias and address are deleted and the player's consent withdrawn.
    void ForgetDetails();
    void Submit();
    void PollSubmission();
    // Copies the form into the bound texts, shows the entry or the label of the alias slot and
    // refreshes the controls.
    void Refresh();
    void ReadTypedFields();
    void SetMessage(const char* key);

    ScorePlayerStore store_;
    ScoreSubmitForm form_;
    SubmitScreenTexts texts_;
    MWinLink link_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    std::string submitAddress_;
    // The game the window was opened for.
    FinishedGame game_;
    bool sending_ = false;
};
