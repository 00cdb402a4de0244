// The United Planets council's window on the data set's layout and strings: the meeting opens with
// the members and the answers, the player's answer, the verdict with every vote, Done writing the
// law, and a meeting left undecided.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/error_status.h"
#include "engine/graphics/bitmap_painter.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/type_database.h"
#include "game/rules/up_issue_type.h"
#include "game/screens/council/united_planets_win.h"
#include "game/screens/events/event_window_test_fixture.h"
#include "game/screens/events/modal_windows.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

using U = UnitedPlanetsWin;

// The player and the empire he has met, both members; one yes/no issue of kind 2 that the
// computer member (alignment 50, rule 4) answers yes.
class UnitedPlanetsWinTest : public events_test::EventWindowTest {
protected:
    // The influences are set apart on purpose: the computer member's 30 outweighs the player's 10,
    // so its answer wins whatever the player votes, and the verdict texts below rest on that.
    void SetUp() override {
        EventWindowTest::SetUp();
        galaxy_->SetDate(2182, 1);
        // The name is longer than ten characters so that the seat's caption has to cut it.
        other_ = galaxy_->CreatePlainCivilization("Eeeeeeeeeeeeeee Hegemony", 1, nullptr);
        for (classCivilization* c : {player_, other_}) {
            c->SetUPMember(1);
            c->SetAlignment(50);
        }
        player_->SetInfluenceTotal(10);
        other_->SetInfluenceTotal(30);
        // A relation other than 0 counts as having met, and it is set in both directions. The last
        // part of the sequence test puts the player's side back to 0 to leave him with nobody to
        // meet.
        player_->SetRelation(1, 5);
        other_->SetRelation(0, 5);
        auto* issue = static_cast<classUPIssueType*>(galaxy_->QueryTypes().AddUPIssueType());
        // The kind doubles as the law's index: the tests read the outcome through QueryLaw(2) and
        // LawInForce(2).
        issue->kind = 2;
        issue->aiVoteRule = 4;
        issue->yearsInEffect = 4;
        std::strcpy(issue->question, "Shall the galaxy be free?");
        std::strcpy(issue->options[0], "Yes");
        issue->optionValues[0] = 1;
        // Two options are filled in and the rest left alone, which is why the third answer button
        // and the fifth answer count as not offered.
        std::strcpy(issue->options[1], "No");
        issue->optionValues[1] = 0;
        window_ = std::make_unique<UnitedPlanetsWin>(&root_);
    }
    void TearDown() override {
        // The window hangs under root_, which the base fixture supplies, so it has to go before
        // the base tears down.
        window_.reset();
        EventWindowTest::TearDown();
    }
    void Press(uint16_t key) { window_->HandleMessage(Activated(key), 0, 0); }

    classCivilization* other_ = nullptr;
    std::unique_ptr<UnitedPlanetsWin> window_;
};

// Walks one meeting from opening to law. The Done control serves twice: its first press submits
// the vote and brings the verdict, its second applies the resolution and closes, so the law is
// checked between the two.
TEST_F(UnitedPlanetsWinTest, TheMeetingShowsVotesAndDoneWritesTheLaw) {
    ASSERT_TRUE(window_->HaveControls()) << "the UnitedPlanets layout builds the window";
    ASSERT_TRUE(window_->QueryHidden());
    ASSERT_EQ(QueryUnitedPlanetsWin(), window_.get());
    ASSERT_TRUE(QueryEventScreenHooks().councilWindow);

    ASSERT_EQ(window_->Open(), 1);
    EXPECT_FALSE(window_->QueryHidden());
    EXPECT_EQ(IsModalWindowOpenNow(), 1);
    EXPECT_EQ(screen_.log, "hide;");
    EXPECT_STREQ(window_->QueryText(U::kKeyQuestion), "Shall the galaxy be free?");
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstAnswer), "A - Yes");
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstAnswer + 1), "B - No");
    EXPECT_EQ(window_->IsControlShown(U::kKeyFirstAnswerButton + 1), 1);
    EXPECT_EQ(window_->IsControlShown(U::kKeyFirstAnswerButton + 2), 0) << "no third answer";
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstRaceInfluence), "10 (Terran Uni..)");
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstRaceInfluence + 1), "30 (Eeeeeeeeee..)");
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstRaceAnswer + 1), "?") << "the votes stay hidden";
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstRaceInfluence + 2), "");
    EXPECT_EQ(window_->IsControlShown(U::kKeyDone), 0) << "Submit waits for an answer";
    // Opening takes the totals (10 and 30) out of the civilizations and into the council. The
    // undecided meeting further down checks that they come back.
    EXPECT_EQ(player_->QueryInfluenceTotal(), 0) << "the influence went into the meeting";

    // The player changes his mind: only the last answer counts.
    Press(U::kKeyFirstAnswerButton);
    // Answers count from 0, so the button one past the first is answer 1, shown as "B".
    Press(U::kKeyFirstAnswerButton + 1);
    Press(U::kKeyFirstAnswerButton + 4); // not offered
    EXPECT_EQ(window_->QueryCouncil().QueryVote(0), 1);
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstRaceAnswer), "B");
    EXPECT_EQ(window_->IsControlShown(U::kKeyDone), 1);

    Press(U::kKeyDone); // Submit
    EXPECT_STREQ(window_->QueryText(U::kKeyFirstRaceAnswer + 1), "A");
    // The player's No carries 10 and the other member's Yes carries 30, so A wins with the 30
    // votes behind it, not with the sum of 40.
    EXPECT_STREQ(window_->QueryText(U::kKeyVerdict), "A - Yes, with 30 votes");
    EXPECT_EQ(window_->IsControlShown(U::kKeyLeave), 0);
    EXPECT_EQ(window_->IsControlShown(U::kKeyFirstAnswerButton), 0) << "only the player's answer stays";
    EXPECT_EQ(galaxy_->QueryLaw(2)->inForce, 0) << "nothing is applied before Done";
    Press(U::kKeyFirstAnswerButton); // too late
    EXPECT_EQ(window_->QueryCouncil().QueryVote(0), 1);

    Press(U::kKeyDone);
    EXPECT_TRUE(window_->QueryHidden());
    EXPECT_EQ(IsModalWindowOpenNow(), 0);
    EXPECT_EQ(screen_.log, "hide;show;");
    EXPECT_EQ(galaxy_->QueryLaw(2)->inForce, 1);
    EXPECT_TRUE(LawInForce(2));
}

// The meeting as a player answers it by keys: Escape and Return wait for a vote, the answer's
// letter chooses it, Return submits and, once the verdict stands, `closingKey` is Done.
void AnswerByKeys(UnitedPlanetsWin& window, classGalaxy& galaxy, uint16_t closingKey) {
    // A failed ASSERT leaves this helper but not the test that called it, so nothing that depends
    // on its success should follow the call.
    ASSERT_EQ(window.Open(), 1);
    auto key = [&](uint16_t pressed) {
        // One press sends both a key-down and a key-press event. A window acting on both would
        // submit and close on a single Return, which the check for a visible verdict would catch.
        window.HandleMessage(uint32_t(kEventKeyDown) << 16, pressed, 0);
        window.HandleMessage(uint32_t(kEventKeyPress) << 16, pressed, 0);
    };
    key(kKeyEscape);
    key(kKeyEnter);
    EXPECT_FALSE(window.QueryHidden()) << "the meeting waits for the player's vote";
    EXPECT_EQ(window.QueryCouncil().QueryStage(), UnitedPlanetsCouncil::Stage::Open);
    key('e'); // not offered
    // A negative vote means that the member has not voted yet.
    EXPECT_LT(window.QueryCouncil().QueryVote(0), 0);
    key('b');
    EXPECT_EQ(window.QueryCouncil().QueryVote(0), 1);
    key(kKeyEnter); // Submit, once for the press
    EXPECT_FALSE(window.QueryHidden()) << "the verdict shows before Done";
    EXPECT_STREQ(window.QueryText(U::kKeyVerdict), "A - Yes, with 30 votes");
    EXPECT_EQ(galaxy.QueryLaw(2)->inForce, 0);
    key(closingKey);
    EXPECT_TRUE(window.QueryHidden());
    EXPECT_EQ(galaxy.QueryLaw(2)->inForce, 1);
}

TEST_F(UnitedPlanetsWinTest, TheKeysChooseAnAnswerSubmitItAndReturnClosesTheMeeting) {
    AnswerByKeys(*window_, *galaxy_, kKeyEnter);
}

TEST_F(UnitedPlanetsWinTest, TheKeysChooseAnAnswerSubmitItAndEscapeClosesTheMeeting) {
    AnswerByKeys(*window_, *galaxy_, kKeyEscape);
}

// An answer is chosen first, to show that a choice without Submit decides nothing. Abandoning then
// hands back the exact amounts that opening took, 10 and 30.
TEST_F(UnitedPlanetsWinTest, AMeetingLeftUndecidedAppliesNothingAndReturnsTheInfluence) {
    ASSERT_EQ(window_->Open(), 1);
    window_->SelectAnswer(0);
    window_->Abandon();
    EXPECT_TRUE(window_->QueryHidden());
    EXPECT_EQ(galaxy_->QueryLaw(2)->inForce, 0);
    EXPECT_EQ(player_->QueryInfluenceTotal(), 10);
    EXPECT_EQ(other_->QueryInfluenceTotal(), 30);
}

TEST_F(UnitedPlanetsWinTest, TheSequenceOpensTheMeetingOnlyWhenItIsDueAndNothingElseIsUp) {
    EXPECT_EQ(OfferCouncilMeeting(), 0) << "not due";
    EXPECT_TRUE(window_->QueryHidden());
    // The due mark is what lets the offer open a meeting, and the offer clears it, so a meeting is
    // not repeated from one mark.
    galaxy_->SetUPVoteDue(1);
    EXPECT_EQ(OfferCouncilMeeting(), 1);
    EXPECT_FALSE(window_->QueryHidden());
    EXPECT_EQ(galaxy_->QueryUPVoteDue(), 0);
    EXPECT_EQ(OfferCouncilMeeting(), 0) << "one meeting at a time";
    window_->Abandon();

    // Nobody met: the window stays down and the mark is spent.
    player_->SetRelation(1, 0);
    // The mark is spent even though no window opens; otherwise the offer would come up again with
    // still nobody to meet.
    galaxy_->SetUPVoteDue(1);
    EXPECT_EQ(OfferCouncilMeeting(), 0);
    EXPECT_TRUE(window_->QueryHidden());
    EXPECT_EQ(galaxy_->QueryUPVoteDue(), 0);
}

TEST_F(UnitedPlanetsWinTest, EverySeatHasItsStillAndItsEmptyChair) {
    char path[64];
    // Picture numbers start at 1 and are padded to two digits, so the first seat needs
    // UPRace01_00.pcx and UPEmpty01.pcx.
    for (int empire = 1; empire <= U::kSeats; ++empire)
        for (const char* form : {"Gfx\\UPRace%02d_00.pcx", "Gfx\\UPEmpty%02d.pcx"}) {
            std::snprintf(path, sizeof path, form, empire);
            BitmapPainter picture;
            EXPECT_EQ(picture.Load(path, 0), ERRORSTATUS_OK) << path;
        }
}

// The limit lies between nine and ten characters: a name of exactly ten loses nothing yet still
// gets the dots. 4000000000 does not fit a signed 32-bit number, so it shows that the influence is
// printed unsigned, and a null name leaves the brackets empty.
TEST_F(UnitedPlanetsWinTest, NamesOfTenOrMoreLettersAreCut) {
    EXPECT_EQ(U::InfluenceText(7, "Short"), "7 (Short)");
    EXPECT_EQ(U::InfluenceText(7, "NineChars"), "7 (NineChars)");
    EXPECT_EQ(U::InfluenceText(7, "TenLetters"), "7 (TenLetters..)");
    EXPECT_EQ(U::InfluenceText(4000000000u, nullptr), "4000000000 ()");
}

} // namespace
