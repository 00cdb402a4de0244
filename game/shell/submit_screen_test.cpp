/*
 * Plays the part of a player at the score submission window and reads the outcome from its bound
 * texts, its form and the files on disk. A test calls Open with a finished game, fills the
 * entries, then sends the window the messages its controls would send. Posts go to an HTTP server
 * inside the test process, and timer messages are sent by hand because no game loop runs here.
 * Expected messages are looked up by key in the layout book, so rewording a string doesn't break a
 * check.
 */
#include "game/shell/submit_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/ui_layer.h"
#include "netlib/testing/local_http_server.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// The window on the data set's own layout, strings and fonts, with the player's details kept in a
// folder of the test's own.
class SubmitScreenTest : public testing::Test {
protected:
    // The order matters: the file masks are relative, so the working directory changes first; the
    // UI layer must exist before its sprite manager is asked for; and the window comes last,
    // because its layout needs the sprites and fonts.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Gfx\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        screen_ = new SubmitScreen(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager(),
                                   ScorePlayerStore(folder_.Path()));
    }
    // The window goes first, while the sprite manager it was given and its parent root_ still
    // exist. root_ and folder_ are members, so they outlive this function.
    void TearDown() override {
        delete screen_;
        DestroyUILayer();
        ResetGameShellState();
        std::filesystem::current_path(previous_);
    }

    // What the player types into an entry: its text, then the entry's report to the window.
    void Type(uint16_t key, const char* text) {
        // The cast is unchecked, so key must name one of the text entries. A null control survives
        // the cast and is caught by the ASSERT, which leaves only this helper; the calling test
        // runs on.
        auto* entry = static_cast<MWinTextEntry*>(screen_->QueryControl(key));
        ASSERT_NE(entry, nullptr) << key;
        entry->SetText(text);
        // The message carries the control's own ID, which is not the same thing as the key it was
        // found by.
        screen_->SendMessage(MakeMessage(kEventEntryChanged, entry->QueryID()), 0, 0);
    }
    void Press(uint16_t key) {
        MWin* control = screen_->QueryControl(key);
        ASSERT_NE(control, nullptr) << key;
        screen_->SendMessage(MakeMessage(kEventActivated, control->QueryID()), 0, 0);
    }
    std::string Message() const { return screen_->QueryTexts().messageText; }
    static std::string Words(const char* key) { return QueryUIString(SubmitScreen::kBook, key); }

    // Built before SetUp runs, so it also holds whatever the window's construction logs.
    testing_support::ScopedLog log_;
    testing_support::TempDir folder_;
    std::filesystem::path previous_;
    MWin root_;
    SubmitScreen* screen_ = nullptr;
};

TEST_F(SubmitScreenTest, TheLayoutGivesEveryControlAndTheWindowShowsTheFinishedGame) {
    for (uint16_t key : {SubmitScreen::kSubmit, SubmitScreen::kNoThanks, SubmitScreen::kAliasUp,
                         SubmitScreen::kAliasDown, SubmitScreen::kAliasEntry, SubmitScreen::kAliasLabel,
                         SubmitScreen::kEmailUser, SubmitScreen::kEmailDomain, SubmitScreen::kMessageText,
                         SubmitScreen::kOverviewTitles, SubmitScreen::kOverviewValues, SubmitScreen::kConsent,
                         SubmitScreen::kForget})
        EXPECT_NE(screen_->QueryControl(key), nullptr) << key;
    EXPECT_FALSE(log_.Contains("Unable to find sprite sizing graphic"));
    EXPECT_TRUE(screen_->QueryHidden());

    screen_->Open(FinishedGame{1234, 0, 1, false, 0, "Orion", ""});
    EXPECT_FALSE(screen_->QueryHidden());
    EXPECT_STREQ(screen_->QueryTexts().scoreText, "1234");
    const std::string values = screen_->QueryTexts().overviewValues;
    EXPECT_NE(values.find("1234"), std::string::npos);
    EXPECT_NE(values.find(Words("EndType1")), std::string::npos);
    // The figures behind the score read as words: year, population points, the rivals that exist.
    screen_->Open(FinishedGame{1234, 0, 1, false, 0, "0&2178&46&NA&32&", ""});
    const std::string figures = screen_->QueryTexts().overviewValues;
    // The figures are split at '&': "0&2178&46&NA&32&" gives 0, 2178, 46, NA and 32. The second
    // fills the first place of the format, the first fills the second, and the rest are joined by
    // spaces with NA left out, giving "46 32".
    EXPECT_NE(figures.find(FormatText(Words("OverviewGameFigures").c_str(), {"2178", "0", "46 32"})),
              std::string::npos)
        << figures;
    EXPECT_EQ(figures.find('&'), std::string::npos) << figures;
    // Nobody has played here before: the alias is typed on the new slot.
    EXPECT_TRUE(screen_->QueryForm().IsOnNewAliasSlot());
    EXPECT_FALSE(screen_->QueryControl(SubmitScreen::kAliasEntry)->QueryHidden());
    EXPECT_TRUE(screen_->QueryControl(SubmitScreen::kAliasLabel)->QueryHidden());
    EXPECT_EQ(Words("Submit").rfind("Error.", 0), std::string::npos);
}

TEST_F(SubmitScreenTest, WhatIsMissingIsSaidAndNothingIsSentOrKept) {
    qmnet_testing::LocalHttpServer server({});
    ASSERT_TRUE(server.IsListening());
    screen_->SetSubmitAddress(server.Url());
    screen_->Open(FinishedGame{50, 0, 3, false, 0, "", ""});
    const struct {
        const char* alias;
        const char* user;
        const char* domain;
        bool consent;
        const char* message;
    } cases[] = {
        {"", "pilot", "example.org", true, "MsgInvalidAlias"},
        {"Ace", "", "example.org", true, "MsgInvalidEmail"},
        {"Ace", "pilot", "nodot", true, "MsgInvalidEmail"},
        {"Ace", "pilot", "example.org", false, "MsgNeedsConsent"},
    };
    // The window stays open between rows, so each row types all three entries again over what the
    // last one left. Each row has just one thing wrong, which ties the message to that cause.
    for (const auto& c : cases) {
        Type(SubmitScreen::kAliasEntry, c.alias);
        Type(SubmitScreen::kEmailUser, c.user);
        Type(SubmitScreen::kEmailDomain, c.domain);
        auto* consent = screen_->QueryControl(SubmitScreen::kConsent);
        // The control is a toggle, so it is pressed only when its state differs from the row's: on
        // in the first row, untouched in the next two, off in the last.
        if (c.consent != (screen_->QueryTexts().consent != 0))
            screen_->SendMessage(MakeMessage(kEventActivated, consent->QueryID()), 0, 0);
        ASSERT_EQ(screen_->QueryTexts().consent != 0, c.consent) << c.message;
        Press(SubmitScreen::kSubmit);
        EXPECT_EQ(Message(), Words(c.message)) << c.message;
    }
    // A post would leave on a worker thread, after Submit has returned, so its absence shows only
    // after a short wait.
    EXPECT_FALSE(server.AwaitRequests(1, std::chrono::milliseconds(200)));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "ranking.ini"));
}

TEST_F(SubmitScreenTest, ASubmittedScoreReachesTheServiceAndTheNewAliasIsOfferedNextTime) {
    qmnet_testing::LocalHttpServer server({});
    ASSERT_TRUE(server.IsListening());
    screen_->SetSubmitAddress(server.Url());
    screen_->Open(FinishedGame{777, 0, 2, false, 0, "", ""});
    Type(SubmitScreen::kAliasEntry, "Ace");
    Type(SubmitScreen::kEmailUser, "pilot");
    Type(SubmitScreen::kEmailDomain, "example.org");
    screen_->SendMessage(MakeMessage(kEventActivated, screen_->QueryControl(SubmitScreen::kConsent)->QueryID()), 0, 0);
    Press(SubmitScreen::kSubmit);
    // Still the sending message however fast the server answers, since the window takes up the
    // outcome only on a timer message.
    EXPECT_EQ(Message(), Words("MsgSubmittingScore"));
    ASSERT_TRUE(server.AwaitRequests(1, std::chrono::seconds(10)));
    // The window learns the outcome on the game timer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request has arrived, but its reply may still be under way. The deadline turns a lost
    // reply into a failed check below instead of an endless loop.
    while (Message() == Words("MsgSubmittingScore") && std::chrono::steady_clock::now() < deadline) {
        screen_->SendMessage(MakeMessage(kEventGameTimer, 0), 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Message(), Words("MsgScoreAccepted"));
    EXPECT_NE(server.Requests()[0].body.find("data="), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "ranking.ini"));

    // The next game offers the kept alias and address, and the new slot after them.
    screen_->Open(FinishedGame{10, 0, 3, false, 0, "", ""});
    EXPECT_EQ(screen_->QueryForm().QueryAliasCount(), 1u);
    Press(SubmitScreen::kAliasUp);
    EXPECT_FALSE(screen_->QueryForm().IsOnNewAliasSlot());
    EXPECT_STREQ(screen_->QueryTexts().aliasText, "Ace");
    EXPECT_TRUE(screen_->QueryControl(SubmitScreen::kAliasEntry)->QueryHidden());
    EXPECT_FALSE(screen_->QueryControl(SubmitScreen::kAliasLabel)->QueryHidden());
    // The address is kept whole and split into its two parts again when the window opens.
    EXPECT_STREQ(screen_->QueryTexts().emailDomain, "example.org");
    EXPECT_EQ(screen_->QueryTexts().consent, 1u);
}

TEST_F(SubmitScreenTest, WithNoRankingHostSubmitSaysSoAndNothingIsKept) {
    // Replaces the default from the ranking settings. Everything else is filled in correctly, so
    // only the empty address can stop the sending.
    screen_->SetSubmitAddress("");
    screen_->Open(FinishedGame{90, 0, 1, false, 0, "", ""});
    Type(SubmitScreen::kAliasEntry, "Ace");
    Type(SubmitScreen::kEmailUser, "pilot");
    Type(SubmitScreen::kEmailDomain, "example.org");
    screen_->SendMessage(MakeMessage(kEventActivated, screen_->QueryControl(SubmitScreen::kConsent)->QueryID()), 0, 0);
    Press(SubmitScreen::kSubmit);
    EXPECT_EQ(Message(), Words("MsgNoRankingHost"));
    EXPECT_NE(Message().rfind("Error.", 0), 0u);
    // The timer finds nothing under way; the message stays.
    screen_->SendMessage(MakeMessage(kEventGameTimer, 0), 0, 0);
    EXPECT_EQ(Message(), Words("MsgNoRankingHost"));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "ranking.ini"));
}

TEST_F(SubmitScreenTest, ForgetDeletesTheKeptDetailsAndWithdrawsConsent) {
    ScorePlayerStore kept(folder_.Path());
    kept.SetConsent(true);
    kept.AddAlias("Ace");
    kept.SetEmail("pilot@example.org");
    // The window was made in SetUp, before this file existed, so the checks below pass only if
    // Open reads the folder afresh.
    ASSERT_TRUE(kept.Save());
    screen_->Open(FinishedGame{5, 0, 2, false, 0, "", ""});
    // Without these two preconditions, the zeros expected after Forget would prove nothing.
    ASSERT_EQ(screen_->QueryForm().QueryAliasCount(), 1u);
    ASSERT_EQ(screen_->QueryTexts().consent, 1u);

    Press(SubmitScreen::kForget);
    EXPECT_EQ(Message(), Words("MsgDetailsForgotten"));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "ranking.ini"));
    EXPECT_EQ(screen_->QueryForm().QueryAliasCount(), 0u);
    EXPECT_TRUE(screen_->QueryForm().IsOnNewAliasSlot());
    EXPECT_EQ(screen_->QueryTexts().consent, 0u);
    EXPECT_STREQ(screen_->QueryTexts().emailDomain, "");
    // Still open for the same game, and the next game offers nothing kept.
    EXPECT_FALSE(screen_->QueryHidden());
    EXPECT_STREQ(screen_->QueryTexts().scoreText, "5");
    // Opening again reloads the details, which shows they are gone from the store and not just
    // cleared from the form.
    screen_->Open(FinishedGame{6, 0, 2, false, 0, "", ""});
    EXPECT_EQ(screen_->QueryForm().QueryAliasCount(), 0u);
    EXPECT_EQ(screen_->QueryTexts().consent, 0u);
}

TEST_F(SubmitScreenTest, NoThanksAndEscapeLeaveForTheOpeningMenu) {
    // Both rounds use the same window, so the second also shows that a closed window can be opened
    // again.
    for (bool escape : {false, true}) {
        screen_->Open(FinishedGame{1, 0, 3, false, 0, "", ""});
        ASSERT_FALSE(screen_->QueryHidden());
        if (escape)
            screen_->SendMessage(MakeMessage(kEventKeyDown, 0), kKeyEscape, 0);
        else
            Press(SubmitScreen::kNoThanks);
        EXPECT_TRUE(screen_->QueryHidden()) << escape;
    }
}

} // namespace
