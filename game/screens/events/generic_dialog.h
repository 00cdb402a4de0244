#pragma once
// The game's one modal message dialog: a picture, a formatted text and either Done or Yes and No,
// with a name field for the naming prompts, a loading bar while a game loads and a model or clip
// in place of the picture. Each message carries an action code that the dialog runs with the
// player's answer when it is closed. It is also the game's message dialog for the event queue of
// the model (EventMessageDialog): posted messages come up here, one at a time, on the
// user-interface thread only.
//
// Made hidden once at start-up and kept until shutdown; QueryGenericDialog gives the one instance.
// The objects an action works on are kept by ship serial, star slot and civilization index, and
// looked up again when the action runs, so a ship destroyed meanwhile is simply not found.
#include <cstdint>
#include <string>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "game/empire/event_message.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;

class classGenericDialog : public MWin, public EventMessageDialog {
public:
    // Field keys.
    static constexpr uint16_t kKeyFrame = 1, kKeyDone = 2, kKeyText = 3, kKeyPicture = 4, kKeyName = 5, kKeyYes = 6,
                              kKeyNo = 7, kKeyLoadingBar = 9, kKeyLoadingText = 10, kKeyCheckText = 15,
                              kKeyCheckFrame = 16, kKeyCheckButton = 17, kKeyClip = 30, kKeyModel = 31;
    static constexpr uint16_t kFirstControlId = 700;
    static constexpr const char* kLayout = "GenericD";
    static constexpr const char* kPlainFallback = "Gfx/Message_RobotNeutral.pcx";
    static constexpr size_t kTextSize = 1000, kNameSize = 255, kClipSize = 50;

    // Action codes.
    enum Action : int32_t {
        kNotice = 0,
        kNameStar = 1,
        kNamePlanet = 2,
        kStartWar = 5,
        kNameShip = 6,
        kLeaveUP = 7,
        kBuildStarbase = 8,
        kUpgradeStarbase = 9,
        kModelClip = 10,
        kLoading = 11,
        kCallback = 12,
        kHonorAlliance = 13,
        kGovernment = 14,
        kDefection = 15,
        kDeleteShip = 16,
        kModuleCost = 17,
        kMilitaryProject = 18,
        kRenameStar = 19,
    };

    // The objects of the actions; -1 for none.
    struct Objects {
        int32_t attackerShip = -1, targetShip = -1, targetStar = -1, constructorShip = -1, starbase = -1, module = -1,
                ally = -1, enemy = -1, government = -1, projectColony = -1;
        std::string projectDesign;
    };

    classGenericDialog(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~classGenericDialog() override;

    void Show() override;
    using MWin::Hide;

    // The picture from the sprite book of that name, else from the picture file of that name (the
    // frame's own when neither is there), then the text.
    void SetMessage(const char* picture, const char* text);
    // The picture as a bitmap file, "Gfx/Message_RobotNeutral.pcx" when it does not load.
    void SetMessagePlain(const char* picture, const char* text);
    void SetAction(int32_t code);
    int32_t QueryAction() const { return action_; }
    void SetNameText(const char* text);
    const char* QueryNameText() const { return name_; }
    const char* QueryText() const { return text_; }
    // Only while the dialog is shown; a total of 0 shows 0%.
    void SetProgress(uint32_t done, uint32_t total);
    const char* QueryProgressText() const { return progressText_; }
    void LayOut();
    // Hides the dialog, runs the action once with the answer, gives a first-time hint and resets.
    void Close();

    void SetQuestion(int on) { isQuestion_ = on ? 1 : 0; }
    int QueryQuestion() const { return isQuestion_; }
    void SetAnswer(int yes) { answer_ = yes ? 1 : 0; }
    int QueryAnswer() const { return answer_; }
    void SetCallback(int32_t argument, void (*callback)(int32_t, int32_t));
    Objects& QueryObjects() { return objects_; }
    void SetClip(const char* clipName, const char* animationName);
    const char* QueryClipName() const { return clipName_; }
    int32_t QueryFirstTimeKind() const { return firstTimeKind_; }
    int QueryEventMusicHold() const { return eventMusicHold_; }
    int32_t QueryPictureSprite() const { return pictureSprite_; }
    uint16_t QueryPictureBook() const { return pictureBook_; }
    // Where the walk through the player's logged messages goes on (any action but a clip restarts it).
    uint32_t QueryCivEventCursor() const { return civEventCursor_; }
    void SetCivEventCursor(uint32_t cursor) { civEventCursor_ = cursor; }

    // The control of a key, or null (a layout book that is missing leaves the dialog without
    // controls; it still keeps and runs its messages).
    MWin* QueryControl(uint16_t key);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    // The event queue's dialog.
    int IsModalWindowOpen() override;
    void ShowMessage(const EventMessage& message) override;
    int IsMessageValid(const EventMessage& message) override;
    void PlaySound(const char* name) override;
    void CentreMapOn(int32_t x, int32_t y) override;
    void SetUserValue(int32_t value) override { firstTimeKind_ = value; }
    void HoldEventMusic() override { eventMusicHold_ = 1; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void ShowControl(uint16_t key, int shown);
    void RunAction();
    // Closes as the player asked, and brings up the next queued message after a notice.
    void CloseByPlayer();
    // The sprite of the picture's own tag in the book of that name; 0xFFFF when it has none.
    uint16_t FindPictureTag(uint16_t book, const char* picture);
    // Lets go of the book the last message's picture was drawn from.
    void ReleasePictureBook();

    MemManager* pool_;
    SpriteManager* sprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;

    int isQuestion_ = 0;
    int answer_ = 0;
    char progressText_[50] = "0%";
    Objects objects_;
    char clipName_[kClipSize] = {};
    char animationName_[kClipSize] = {};
    int eventMusicHold_ = 0;
    int32_t firstTimeKind_ = -1;
    char text_[kTextSize] = {};
    char name_[kNameSize] = {};
    uint16_t pictureBook_ = 0xFFFF, pictureSprite_ = 0xFFFF;
    uint16_t defaultBook_ = 0xFFFF, defaultSprite_ = 0xFFFF;
    uint16_t heldBook_ = 0xFFFF;
    int32_t action_ = kNotice;
    void (*callback_)(int32_t, int32_t) = nullptr;
    int32_t callbackArgument_ = -1;
    uint32_t civEventCursor_ = 0;
};

// The one dialog, null before it is made.
classGenericDialog* QueryGenericDialog();
void CloseGenericDialog();
