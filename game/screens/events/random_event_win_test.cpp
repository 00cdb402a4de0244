/*
 * Drives the random-event window through its public calls and the messages its buttons and keys
 * would send, then checks what it shows and what it leaves behind in the empire and on the planet.
 * Each test starts with a fresh window, one event type with three answers, a planet in slot 9 and
 * an alignment of 50. From there an item is shown or queued, an answer may be pressed, and Done or
 * Escape closes it, after which the next item comes up or waits.
 */
#include "game/screens/events/random_event_win.h"

#include <string>

#include <thread>
#include "game/empire/planet.h"
#include "game/rules/event_type.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/events/modal_windows.h"

namespace {

class RandomEventTest : public events_test::EventWindowTest {
protected:
    void SetUp() override {
        EventWindowTest::SetUp();
        window_ = std::make_unique<RandomEventWin>(&root_, nullptr, nullptr, QueryUISpriteManager(),
                                                   &QueryFontManager());
        type_ = static_cast<classEventType*>(galaxy_->QueryTypes().AddEventType());
        std::snprintf(type_->description, sizeof type_->description, "A comet passes.");
        std::snprintf(type_->goodOption, sizeof type_->goodOption, "Study it");
        std::snprintf(type_->neutralOption, sizeof type_->neutralOption, "Watch it");
        std::snprintf(type_->evilOption, sizeof type_->evilOption, "Sell it");
        planet_ = new classPlanet();
        // The window remembers a planet by its slot, so the planet's own index and the slot it is
        // put in must agree.
        planet_->SetIndex(9);
        galaxy_->SetPlanet(9, planet_);
        player_->SetAlignment(50);
    }
    void TearDown() override {
        // The window has the base fixture's root_ as its parent, so it goes before the base takes
        // its own things down.
        window_.reset();
        EventWindowTest::TearDown();
    }
    // A button press carries its control key inside the message, while Escape below carries its
    // key code in the value.
    void Press(uint16_t key) { window_->HandleMessage(Activated(key), 0, 0); }
    void Escape() { window_->HandleMessage(KeyDown(), kKeyEscape, 0); }

    std::unique_ptr<RandomEventWin> window_;
    classEventType* type_ = nullptr;
    classPlanet* planet_ = nullptr;
};

TEST_F(RandomEventTest, TheRolledValuesStayInTheirRanges) {
    EXPECT_NE(window_->QueryBackgroundSprite(), 0xFFFF) << "the console's backdrop";
    type_->goodValue = 5;
    type_->neutralValue = 10;
    type_->evilValue = 4;
    // The values are rolled anew at each showing, so one round would prove little. Escape has to
    // close the window every time, or the next ShowEvent would only be queued.
    for (int i = 0; i < 200; ++i) {
        window_->ShowEvent(type_, planet_);
        ASSERT_FALSE(window_->QueryHidden());
        EXPECT_GE(window_->QueryValue(0), -5);
        EXPECT_LE(window_->QueryValue(0), -1);
        EXPECT_GE(window_->QueryValue(2), 1);
        EXPECT_LE(window_->QueryValue(2), 4);
        // The middle value is also held to the third: neutralValue allows 10, but a third value of
        // 2 leaves only 1 or 2.
        EXPECT_GE(window_->QueryValue(1), 1);
        EXPECT_LE(window_->QueryValue(1), window_->QueryValue(2));
        Escape();
        ASSERT_TRUE(window_->QueryHidden());
    }
}

TEST_F(RandomEventTest, AnAnswerMovesTheAlignmentByItsRuleAndAppliesItsEffect) {
    // Answer 1 applies a, answer 2 applies b and answer 3 applies c. In the first row c = 25 takes
    // the treasury from 1000 to 1025 and the alignment drops from 50 to 45.
    const struct {
        int answer;
        int32_t a, b, c;
        uint32_t weight;
        uint32_t effect;
        int32_t alignment;
        int32_t treasury;
        int16_t quality;
    } cases[] = {
        {3, -1, 0, 25, 2, kEventTargetTreasury, 45, 1025, 0},
        {3, -1, 0, 95, 2, kEventTargetTreasury, 40, 1095, 0}, // held to ten
        {2, -1, 7, 9, 2, 4, 50, 1000, 7},                     // the planet's quality modifier
        {1, -30, 0, 9, 1, kEventTargetTreasury, 54, 970, 0},
        {0, -30, 0, 9, 1, kEventTargetTreasury, 50, 1000, 0}, // nothing chosen: nothing happens
    };
    for (const auto& c : cases) {
        player_->SetAlignment(50);
        player_->SetTreasury(1000);
        planet_->SetModifier(2, 0);
        // All three answers get the same effect, so a row's answer decides only which value is
        // used and which way the alignment moves.
        type_->goodAttribute = type_->neutralAttribute = type_->evilAttribute = c.effect;
        type_->moralityWeight = c.weight;
        window_->ShowEvent(type_, planet_);
        // This has to follow ShowEvent, which rolls values of its own; the expected sums need
        // exact ones.
        window_->SetValues(c.a, c.b, c.c);
        if (c.answer)
            Press(uint16_t(RandomEventWin::kKeyAnswerButton1 + c.answer - 1));
        Press(RandomEventWin::kKeyDone);
        EXPECT_TRUE(window_->QueryHidden()) << c.answer << " " << c.c;
        EXPECT_EQ(player_->QueryAlignment(), c.alignment) << c.answer << " " << c.c;
        EXPECT_EQ(player_->QueryTreasury(), c.treasury) << c.answer << " " << c.c;
        EXPECT_EQ(planet_->QueryModifier(2), c.quality) << c.answer;
    }
    EXPECT_NE(screen_.log.find("planet;"), std::string::npos);
}

TEST_F(RandomEventTest, WhatArrivesWhileItIsBusyWaitsItsTurn) {
    window_->ShowPopup("First story", "", "", 0);
    ASSERT_FALSE(window_->QueryHidden());
    EXPECT_EQ(IsModalWindowOpenNow(), 1);
    window_->ShowPopup("Second story", "", "", 0);
    window_->ShowEvent(type_, planet_);
    window_->ShowPopup("Third story", "", "", 0);
    // The story on screen is not counted: the second story, the event and the third story make
    // three.
    EXPECT_EQ(window_->QueryQueued(), 3u);
    EXPECT_STREQ(window_->QueryParagraph(), "First story");
    Escape(); // a story's Escape is its Done: the next comes up
    EXPECT_STREQ(window_->QueryParagraph(), "Second story");
    Press(RandomEventWin::kKeyDone);
    EXPECT_EQ(window_->QueryMode(), RandomEventWin::kEvent);
    EXPECT_STREQ(window_->QueryQuestion(), "A comet passes.");
    // Escape on an event closes it, with no answer nothing happens, and the rest waits.
    Escape();
    EXPECT_TRUE(window_->QueryHidden());
    EXPECT_EQ(window_->QueryQueued(), 1u);
    EXPECT_EQ(player_->QueryAlignment(), 50);
    EXPECT_EQ(window_->ShowNext(), 1);
    EXPECT_STREQ(window_->QueryParagraph(), "Third story");
    Press(RandomEventWin::kKeyDone);
    EXPECT_TRUE(window_->QueryHidden());
    // Nothing left: the message dialog's queue is offered.
    EXPECT_EQ(window_->ShowNext(), 0);
}

TEST_F(RandomEventTest, AStoryWhoseMovieIsMissingShowsItsPictureAndLeavesTheMusic) {
    window_->ShowPopup("A desert world", "mini_meanwhile_desert", "Event", 1);
    EXPECT_FALSE(window_->QueryHidden());
    EXPECT_STREQ(window_->QueryMusicName(), "");
    // Without this the second pop-up would find the window busy and be queued, and its music name
    // would not be set yet.
    Press(RandomEventWin::kKeyDone);
    window_->ShowPopup("Our first colony", "Gfx/colony.pcx", "Fanfare", 0);
    EXPECT_STREQ(window_->QueryMusicName(), "Fanfare");
}

TEST_F(RandomEventTest, AnEventRaisedOffTheInterfaceThreadOnlyWaits) {
    std::thread worker([this] { window_->ShowEvent(type_, planet_); });
    // Joining first means the worker has finished queueing before the checks read the window.
    worker.join();
    EXPECT_TRUE(window_->QueryHidden());
    EXPECT_EQ(window_->QueryQueued(), 1u);
    EXPECT_EQ(window_->ShowNext(), 1);
    EXPECT_FALSE(window_->QueryHidden());
}

} // namespace
