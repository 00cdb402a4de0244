#include "game/screens/events/generic_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/windows/event_codes.h"
#include "game/empire/event_message.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/shell/event_screen_hooks.h"

namespace {

using D = classGenericDialog;

// The game as the dialog's actions see it: ships, stars and civilizations that exist, and a log of
// what the actions did.
class FakeLinks : public DialogLinks {
public:
    int ShipExists(int32_t serial) override { return serial >= 0 && serial != destroyedShip; }
    int StarExists(int32_t star) override { return star >= 0 && star != goneStar; }
    int CivilizationExists(int32_t civ) override { return civ >= 0 && civ != deadCiv; }
    void CancelDestination(int32_t serial) override { Log("cancel " + std::to_string(serial)); }
    void OpenWarVote(int32_t a, int32_t ship, int32_t star) override {
        Log("vote " + std::to_string(a) + " " + std::to_string(ship) + " " + std::to_string(star));
    }
    void DeclareWar(int32_t enemy) override { Log("war " + std::to_string(enemy)); }
    void BreakAlliance(int32_t ally) override { Log("break " + std::to_string(ally)); }
    void UpgradeStarbase(int32_t base, int32_t builder) override {
        Log("upgrade " + std::to_string(base) + " " + std::to_string(builder));
    }
    void ShowDefectedStar(int32_t star) override { Log("defected " + std::to_string(star)); }
    int IsEventMusicPlaying() override { return eventMusic; }
    int GiveFirstTimeHint(int32_t kind) override {
        if (hinted[kind])
            return 0;
        hinted[kind] = true;
        Log("hint " + std::to_string(kind));
        return 1;
    }
    void SetMessageDialogUp(int up) override { dialogUp = up; }
    void PlaySound(const char* name) override { Log(std::string("sound ") + name); }
    void CentreMapOn(int32_t x, int32_t y) override { Log("centre " + std::to_string(x) + "," + std::to_string(y)); }

    void Log(const std::string& line) {
        log.push_back(line);
        if (std::this_thread::get_id() != ui)
            offThread = true;
    }

    int32_t destroyedShip = -1, goneStar = -1, deadCiv = -1;
    bool hinted[8] = {};
    int dialogUp = 0;
    int eventMusic = 0;
    bool offThread = false;
    std::thread::id ui = std::this_thread::get_id();
    std::vector<std::string> log;
};

class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        SetInterfaceThread();
        SetDialogLinks(&links);
        dialog = std::make_unique<D>(&root, nullptr, nullptr, nullptr, nullptr);
        SetEventMessageDialog(dialog.get());
        ClearEventMessages();
    }
    ~DialogTest() override {
        SetModalTest(ModalRow::Senate, nullptr);
        dialog.reset();
        SetDialogLinks(nullptr);
    }

    uint32_t Key(uint16_t code, uint16_t key) { return dialog->HandleMessage(uint32_t(code) << 16, key, 0); }
    void Press(uint16_t control) { dialog->HandleMessage((uint32_t(kEventActivated) << 16) | control, 0, 0); }
    bool Shown() { return !dialog->QueryHidden(); }

    // A war question on ship 7 attacking ship 9, as the standard question puts it up.
    void AskWar() {
        dialog->SetMessage("Gfx\\AreYouSure.pcx", "War?");
        dialog->SetAction(D::kStartWar);
        dialog->SetQuestion(1);
        dialog->SetAnswer(0);
        dialog->QueryObjects().attackerShip = 7;
        dialog->QueryObjects().targetShip = 9;
        dialog->Show();
        dialog->LayOut();
    }

    static int senateOpen;
    MWin root;
    FakeLinks links;
    std::unique_ptr<D> dialog;
};
int DialogTest::senateOpen = 0;

TEST_F(DialogTest, MessagesPostedByAWorkerWhileAWindowBlocksComeUpOnePerCloseInOrderOnTheInterfaceThread) {
    senateOpen = 1;
    SetModalTest(ModalRow::Senate, [] { return senateOpen; });
    std::thread worker([] {
        for (const char* text : {"A", "B", "C"})
            PostEventMessage("pic", text, nullptr, -1, -1, 0, -1);
    });
    worker.join();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ShowNextEventMessage(), 0); // the senate still blocks
    senateOpen = 0;
    std::vector<std::string> seen;
    ASSERT_EQ(ShowNextEventMessage(), 1);
    while (Shown()) {
        seen.push_back(dialog->QueryText());
        EXPECT_EQ(IsModalWindowOpen(), 1);
        Press(D::kKeyDone); // a closed notice brings up the next one
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);
    EXPECT_EQ(ShowNextEventMessage(), 0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(links.offThread);
}

TEST_F(DialogTest, AMessageComesUpOverTheScreenThatPostedIt) {
    // A screen over the dialog under the same root, as the opening menu and the options menu are.
    MWin menu(&root);
    menu.SetZOrder(1);
    menu.Show();
    auto last = [&] {
        MWin* child = root.QueryFirstChild();
        while (child && child->QueryNextSibling())
            child = child->QueryNextSibling();
        return child;
    };
    ASSERT_EQ(last(), &menu);
    PostEventMessage("pic", "No ranking service", nullptr, -1, -1, 0, -1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(last(), dialog.get()) << "painted last, hit first";
    EXPECT_EQ(dialog->QueryParent(), &root);
    Press(D::kKeyDone);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(menu.QueryHidden());
}

TEST_F(DialogTest, EscapeOnAWarQuestionCancelsTheAttackersDestinationAndLeavesTheQueueAlone) {
    PostEventMessage("pic", "Waiting", nullptr, -1, -1, 1, -1);
    AskWar();
    EXPECT_EQ(links.dialogUp, 1);
    EXPECT_EQ(Key(kEventKeyDown, kKeyEscape), 1u);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(links.dialogUp, 0);
    EXPECT_EQ(links.log, (std::vector<std::string>{"cancel 7"}));
    EXPECT_EQ(dialog->QueryObjects().attackerShip, -1);
    // After a question of action 5 the queued message waits for the between-turns sequence.
    EXPECT_EQ(QueryEventMessages().QueryCount(), 1u);

    // Yes opens the senate's war vote on the target.
    links.log.clear();
    AskWar();
    Key(kEventKeyDown, 'Y');
    EXPECT_EQ(links.log, (std::vector<std::string>{"vote 7 9 -1"}));
}

// Return is a notice's Done and closes it, putting up the next queued message; on a question it
// answers nothing and the question stays up.
TEST_F(DialogTest, ReturnClosesANoticeAndLeavesAQuestionUp) {
    PostEventMessage("pic", "First", nullptr, -1, -1, 0, -1);
    PostEventMessage("pic", "Second", nullptr, -1, -1, 1, -1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Key(kEventKeyDown, kKeyEnter), 1u);
    // The queued notice came up in its place; Return closes that too.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);
    EXPECT_EQ(Key(kEventKeyDown, kKeyEnter), 1u);
    EXPECT_FALSE(Shown());

    links.log.clear();
    AskWar();
    EXPECT_EQ(Key(kEventKeyDown, kKeyEnter), 1u);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(links.log.empty());
    EXPECT_EQ(Key(kEventKeyDown, 'Y'), 1u);
    EXPECT_FALSE(Shown());
}

TEST_F(DialogTest, AnAnswerDoesNotCarryOverToTheNextQuestion) {
    dialog->SetMessage(nullptr, "Stand with our ally?");
    dialog->SetAction(D::kHonorAlliance);
    dialog->SetQuestion(1);
    dialog->QueryObjects().ally = 2;
    dialog->QueryObjects().enemy = 3;
    dialog->Show();
    Press(D::kKeyYes);
    dialog->SetMessage(nullptr, "Upgrade?");
    dialog->SetAction(D::kUpgradeStarbase);
    dialog->SetQuestion(1);
    dialog->QueryObjects().constructorShip = 4;
    dialog->QueryObjects().starbase = 5;
    dialog->Show();
    Key(kEventKeyPress, kKeyEscape);
    EXPECT_EQ(links.log, (std::vector<std::string>{"war 3", "cancel 4"}));
}

TEST_F(DialogTest, ActionsOnObjectsThatAreGoneDoNothing) {
    links.destroyedShip = 7;
    AskWar();
    Key(kEventKeyDown, 'N');
    EXPECT_TRUE(links.log.empty());

    // A queued defection of a star that is gone is skipped; the next record comes up instead.
    links.goneStar = 12;
    EventMessage defection;
    defection.text = "The system joins us";
    defection.picture = "gfx/Message_RobotNeutral.pcx";
    defection.star = 12;
    defection.action = D::kDefection;
    ASSERT_EQ(QueueEventMessage(defection), 1);
    defection.star = 13;
    defection.text = "Another joins us";
    QueueEventMessage(defection);
    ASSERT_EQ(ShowNextEventMessage(), 1);
    EXPECT_STREQ(dialog->QueryText(), "Another joins us");
    EXPECT_EQ(dialog->QueryAction(), D::kDefection);
    Press(D::kKeyDone);
    EXPECT_EQ(links.log, (std::vector<std::string>{"sound EventWin_Default", "sound click5", "defected 13"}));
}

TEST_F(DialogTest, AQueuedCallbackQuestionHandsTheAnswerBack) {
    static std::vector<std::pair<int32_t, int32_t>> answers;
    answers.clear();
    EventMessage question;
    question.text = "Accept?";
    question.callbackArgument = 5;
    question.callback = [](int32_t value, int32_t answer) { answers.emplace_back(value, answer); };
    question.x = 640;
    question.y = 0;
    QueueEventMessage(question);
    ASSERT_EQ(ShowNextEventMessage(), 1);
    EXPECT_EQ(dialog->QueryAction(), D::kCallback);
    EXPECT_EQ(dialog->QueryQuestion(), 1);
    // Escape does not close a callback question's key press; Yes does.
    Key(kEventKeyPress, kKeyEscape);
    EXPECT_TRUE(Shown());
    Press(D::kKeyYes);
    EXPECT_EQ(answers, (std::vector<std::pair<int32_t, int32_t>>{{5, 1}}));
    EXPECT_NE(std::find(links.log.begin(), links.log.end(), "centre 640,0"), links.log.end());
}

TEST_F(DialogTest, TheFirstTimeHintFollowsOnlyTheFirstSuchMessage) {
    for (int i = 0; i < 2; ++i) {
        PostEventMessage("pic", "Route open", nullptr, -1, -1, 0, 1);
        ASSERT_TRUE(Shown());
        Press(D::kKeyDone);
        EXPECT_EQ(dialog->QueryFirstTimeKind(), -1);
    }
    EXPECT_EQ(std::count(links.log.begin(), links.log.end(), "hint 1"), 1);
}

// The soundtrack asks the dialog whether the message up holds the music: a message that waited in
// the queue keeps what plays, one shown at once only when its sound started event music, and
// nothing holds once the message is closed.
TEST_F(DialogTest, TheMusicIsHeldWhileAQueuedOrAnEventMusicMessageIsUp) {
    auto holds = [] {
        const EventScreenHooks& hooks = QueryEventScreenHooks();
        return hooks.messageHoldsMusic ? hooks.messageHoldsMusic() : -1;
    };
    EXPECT_EQ(holds(), 0);

    PostEventMessage("pic", "At once", "Beep", -1, -1, 0, -1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(holds(), 0) << "a plain sound leaves the soundtrack in charge";
    Press(D::kKeyDone);

    links.eventMusic = 1;
    PostEventMessage("pic", "With its music", "Fanfare", -1, -1, 0, -1);
    EXPECT_EQ(holds(), 1);
    Press(D::kKeyDone);
    EXPECT_EQ(holds(), 0);
    links.eventMusic = 0;

    PostEventMessage("pic", "Waited", nullptr, -1, -1, 1, -1);
    EXPECT_FALSE(Shown());
    ASSERT_EQ(ShowNextEventMessage(), 1);
    EXPECT_EQ(holds(), 1);
    Press(D::kKeyDone);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(holds(), 0);
}

TEST_F(DialogTest, ModalityFollowsTheDialogAndEveryRegisteredWindowInOrder) {
    EXPECT_EQ(IsModalWindowOpen(), 0);
    EXPECT_EQ(QueryBlockingRow(), ModalRow::Count);
    dialog->Show();
    EXPECT_EQ(QueryBlockingRow(), ModalRow::MessageDialog);
    dialog->Close();
    senateOpen = 1;
    SetModalTest(ModalRow::Senate, [] { return senateOpen; });
    // The senate blocks while the dialog is hidden, and a message posted then waits.
    EXPECT_EQ(IsModalWindowOpen(), 1);
    EXPECT_EQ(QueryBlockingRow(), ModalRow::Senate);
    PostEventMessage("pic", "Later", nullptr, -1, -1, 0, -1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(QueryEventMessages().QueryCount(), 1u);
    for (int row = int(ModalRow::ShipLaunch); row < int(ModalRow::Count); ++row) {
        static int open;
        open = 1;
        senateOpen = 0;
        SetModalTest(static_cast<ModalRow>(row), [] { return open; });
        EXPECT_EQ(QueryBlockingRow(), static_cast<ModalRow>(row));
        open = 0;
        EXPECT_EQ(IsModalWindowOpen(), 0);
        SetModalTest(static_cast<ModalRow>(row), nullptr);
    }
}

TEST_F(DialogTest, ProgressWithATotalOfZeroShowsZeroAndAHiddenDialogIgnoresIt) {
    dialog->SetProgress(3, 4);
    EXPECT_STREQ(dialog->QueryProgressText(), "0%"); // hidden
    dialog->SetAction(D::kLoading);
    dialog->Show();
    dialog->SetProgress(12, 24);
    EXPECT_STREQ(dialog->QueryProgressText(), "50%");
    dialog->SetProgress(5, 0);
    EXPECT_STREQ(dialog->QueryProgressText(), "0%");
}

TEST_F(DialogTest, TextsAndNamesAreCutToTheirFields) {
    const std::string longText(1500, 'x');
    dialog->SetMessage(nullptr, longText.c_str());
    EXPECT_EQ(std::string(dialog->QueryText()).size(), 999u);
    dialog->SetNameText(longText.c_str());
    EXPECT_EQ(std::string(dialog->QueryNameText()).size(), 254u);
}

} // namespace

// ---- the message's picture, with the data set's dialog layout

#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "game/screens/events/event_window_test_fixture.h"

namespace {

class DialogPictureTest : public events_test::EventWindowTest {
protected:
    // A book of three small sprites named `name`, whose own tag "name" marks slot 2, as a book of
    // message pictures names its picture. The test keeps one reference to it: a book nobody holds
    // is purged at once.
    uint16_t CacheBook(const char* name) {
        sprite_builder::BookSource source;
        source.format = sprite_format::kType16Uncompressed;
        source.flags = sprite_format::kBook16Bit;
        for (int i = 0; i < 3; ++i) {
            sprite_builder::Picture p(4, 4);
            for (auto& cell : p.pixels)
                cell = {sprite_builder::Cell::kOpaque, uint16_t(0x1234 + i), 0, 0};
            source.sprites.push_back(sprite_builder::EncodeSprite(p, source.format, source.flags));
        }
        const std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
        SpriteManager* sprites = QueryUISpriteManager();
        uint16_t slot = 0xFFFF;
        EXPECT_EQ(sprites->LoadBook(name, block.data(), uint32_t(block.size()), &slot), 0);
        sprites->SetTag(slot, name, 2);
        return slot;
    }
    MWin* Frame() { return dialog_->QueryControl(classGenericDialog::kKeyPicture); }
};

TEST_F(DialogPictureTest, APictureNamedByABookShowsTheBooksOwnSpriteAndKeepsTheBookWhileItShows) {
    ASSERT_NE(Frame(), nullptr) << "the dialog's layout has its picture frame";
    const uint16_t defaultBook = Frame()->QueryBackgroundBook(), defaultSprite = Frame()->QueryBackgroundSprite();
    const uint16_t book = CacheBook("MsgPortrait");
    SpriteManager* sprites = QueryUISpriteManager();

    dialog_->SetMessage("MsgPortrait", "A portrait");
    EXPECT_EQ(dialog_->QueryPictureBook(), book);
    EXPECT_EQ(dialog_->QueryPictureSprite(), 2);
    EXPECT_EQ(Frame()->QueryBackgroundBook(), book);
    EXPECT_EQ(Frame()->QueryBackgroundSprite(), 2);
    // A book nobody holds is purged and its sprites no longer draw: the dialog holds it while the
    // message shows.
    EXPECT_EQ(sprites->QueryReferenceCount(book), 2u);

    // The same picture again holds the book once, not twice.
    dialog_->SetMessage("MsgPortrait", "Again");
    EXPECT_EQ(sprites->QueryReferenceCount(book), 2u);

    // The next message without a picture gives the frame its own sprite back and lets the book go.
    dialog_->SetMessage(nullptr, "Plain");
    EXPECT_EQ(Frame()->QueryBackgroundBook(), defaultBook);
    EXPECT_EQ(Frame()->QueryBackgroundSprite(), defaultSprite);
    EXPECT_EQ(sprites->QueryReferenceCount(book), 1u);
}

TEST_F(DialogPictureTest, ABookWithoutThePicturesTagOrNoBookAtAllLeavesTheFramesOwnSprite) {
    ASSERT_NE(Frame(), nullptr);
    const uint16_t defaultBook = Frame()->QueryBackgroundBook(), defaultSprite = Frame()->QueryBackgroundSprite();
    const uint16_t book = CacheBook("MsgOther");
    SpriteManager* sprites = QueryUISpriteManager();
    sprites->RemoveTag(book, 2);

    for (const char* picture : {"MsgOther", "NoSuchBook"}) {
        dialog_->SetMessage(picture, "Text");
        EXPECT_EQ(dialog_->QueryPictureBook(), defaultBook) << picture;
        EXPECT_EQ(dialog_->QueryPictureSprite(), defaultSprite) << picture;
        EXPECT_EQ(dialog_->QueryText(), std::string("Text"));
    }
    EXPECT_EQ(sprites->QueryReferenceCount(book), 1u) << "a book whose picture is not used is let go at once";
}

TEST_F(DialogPictureTest, TheBookOfTheLastPictureIsLetGoWhenANamePromptTakesTheFrameAndWhenTheDialogGoes) {
    const uint16_t book = CacheBook("MsgLast");
    SpriteManager* sprites = QueryUISpriteManager();
    dialog_->SetMessage("MsgLast", "Shown");
    ASSERT_EQ(sprites->QueryReferenceCount(book), 2u);
    dialog_->SetMessagePlain("Gfx/Message_RobotNeutral.pcx", "Name it");
    EXPECT_EQ(sprites->QueryReferenceCount(book), 1u);

    dialog_->SetMessage("MsgLast", "Shown again");
    ASSERT_EQ(sprites->QueryReferenceCount(book), 2u);
    dialog_.reset();
    EXPECT_EQ(sprites->QueryReferenceCount(book), 1u);
}

} // namespace
