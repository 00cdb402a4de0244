/*
 * Runs the form from typed input to the received post, with a store in a temporary folder and an
 * HTTP server on this machine. The early tests cover the checks, the size limits and the marking
 * of implausible results without any post being started. The later ones wait on Poll for a real
 * answer, or expect a refused address to fail at once. The last test covers the ranking addresses
 * read from the preferences.
 */
#include "game/shell/score_submit_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/shell/ranking_settings.h"
#include "netlib/internet_probe.h"
#include "netlib/score_body.h"
#include "netlib/testing/local_http_server.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace {

using qmnet_testing::LocalHttpServer;

FinishedGame Game() {
    FinishedGame game;
    game.score = 4321;
    game.gameValue = 2;
    game.endType = 1;
    game.summary = "Year 2400";
    game.label = "Victory";
    return game;
}

// The order of the members matters: the store needs the folder's path and the form keeps a
// reference to the store. Destruction runs the other way round, so the form goes first.
struct Fixture {
    testing_support::TempDir dir;
    ScorePlayerStore store{dir.Path() / "config"};
    ScoreSubmitForm form{store, "NewPlayerAlias", "NewEMail"};
};

TEST(ScoreSubmitForm, WhatIsMissingIsSaidAndNothingIsSent) {
    Fixture f;
    f.form.Open(Game());
    EXPECT_TRUE(f.form.IsOnNewAliasSlot());
    // The address is empty too, but the alias is checked first and its message is the one
    // returned.
    EXPECT_STREQ(f.form.Submit("http://127.0.0.1:1/none", true), ScoreSubmitForm::kInvalidAlias);
    // The placeholder typed as an alias counts as no alias.
    f.form.SetTypedAlias("NewPlayerAlias");
    EXPECT_STREQ(f.form.Validate(true), ScoreSubmitForm::kInvalidAlias);
    f.form.SetTypedAlias("Ann");
    struct Case {
        const char* user;
        const char* domain;
        const char* message;
    } cases[] = {
        {"", "example.org", ScoreSubmitForm::kInvalidEmail},
        {"ann", "", ScoreSubmitForm::kInvalidEmail},
        {"NewEMail", "", ScoreSubmitForm::kInvalidEmail},
        {"ann", "example", ScoreSubmitForm::kInvalidEmail},
        {"ann", "ex@mple.org", ScoreSubmitForm::kInvalidEmail},
        {"a n", "example.org", ScoreSubmitForm::kInvalidEmail},
        {"ann", "example.org", nullptr},
    };
    // The cases reach different checks: an empty part, the placeholder, a domain without a dot, a
    // second "@" and a space.
    for (const Case& c : cases) {
        f.form.SetEmailParts(c.user, c.domain);
        const char* message = f.form.Validate(true);
        EXPECT_EQ(message ? std::string(message) : "", c.message ? std::string(c.message) : "")
            << c.user << "@" << c.domain;
    }
    // The last case left a valid alias and address in the form, so only the consent is lacking.
    EXPECT_STREQ(f.form.Submit("http://127.0.0.1:1/none", false), ScoreSubmitForm::kNeedsConsent);
    EXPECT_EQ(f.form.Poll(), ScoreSubmitForm::State::Idle);
    EXPECT_FALSE(std::filesystem::exists(f.store.FilePath()));
}

TEST(ScoreSubmitForm, EachEmailPartHoldsAtMost24Bytes) {
    Fixture f;
    f.form.SetEmailParts(std::string(40, 'u'), std::string(40, 'd'));
    // 24 bytes, the "@" and 24 bytes again make 49, which is also the store's limit for an
    // address.
    EXPECT_EQ(f.form.JoinEmail().size(), 49u);
    // Without an "@" nothing is split and the earlier parts stay.
    f.form.SplitEmail("no address");
    EXPECT_EQ(f.form.QueryEmailUser(), std::string(24, 'u'));
    // The cut is at the first "@", so the second one ends up in the domain, where Validate would
    // reject it.
    f.form.SplitEmail("ann@mail@example.org");
    EXPECT_EQ(f.form.QueryEmailUser(), "ann");
    EXPECT_EQ(f.form.QueryEmailDomain(), "mail@example.org");
}

TEST(ScoreSubmitForm, AnImplausibleResultIsMarkedAboveForty) {
    struct Case {
        bool anomalous;
        int32_t quality;
        bool marked;
    } cases[] = {{false, 40, false}, {false, 41, true}, {true, 0, true}, {false, -5, false}};
    // Quality 40 is the last plausible value and 41 the first marked one; the anomaly flag marks
    // even quality 0.
    for (const Case& c : cases) {
        Fixture f;
        FinishedGame game = Game();
        game.anomalous = c.anomalous;
        game.planetQuality = c.quality;
        f.form.Open(game);
        const qmnet::ScoreRecord record = f.form.MakeRecord();
        EXPECT_EQ(record.label, c.marked ? "Anomalous" : "Victory") << c.quality;
        EXPECT_EQ(record.clean, c.marked ? 0 : 1);
    }
}

TEST(ScoreSubmitForm, ASubmittedScoreKeepsTheAliasAndArrivesAtTheService) {
    // Each status gets a fresh server and fixture, so the counts of requests and aliases start
    // from zero both times.
    for (const int status : {200, 403}) {
        LocalHttpServer::Options options;
        options.status = status;
        LocalHttpServer server(options);
        Fixture f;
        f.form.Open(Game());
        f.form.SetTypedAlias("Ann, the Bold");
        f.form.SetEmailParts("ann", "example.org");
        EXPECT_STREQ(f.form.Submit(server.Url(), true, 5000), ScoreSubmitForm::kSubmitting);
        const auto start = std::chrono::steady_clock::now();
        // The loop gives up after 10 seconds, longer than the 5 second limit given to the post, so
        // a hanging post fails the test instead of blocking it.
        while (f.form.Poll() == ScoreSubmitForm::State::Sending &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(f.form.Poll(), status == 200 ? ScoreSubmitForm::State::Accepted : ScoreSubmitForm::State::Refused);

        const auto received = server.Requests();
        ASSERT_EQ(received.size(), 1u);
        std::string line;
        ASSERT_TRUE(qmnet::DecodeScoreBody(received[0].body, line));
        // The comma in the alias arrives as "%2C", so it cannot be taken for a field separator.
        EXPECT_EQ(line, "OV,2,1.035000,Ann%2C the Bold,ann@example.org,1,Year 2400,1,Victory,4321");

        // The alias is kept and the placeholder slot comes after it.
        EXPECT_EQ(f.form.QueryAliasCount(), 1u);
        // Open loads the store from its file again, so the alias found now was really saved by
        // Submit.
        f.form.Open(Game());
        EXPECT_EQ(f.form.QueryAliasCount(), 1u);
        EXPECT_TRUE(f.form.IsOnNewAliasSlot());
        f.form.AliasUp();
        EXPECT_EQ(f.form.QueryAlias(), "Ann, the Bold");
        EXPECT_EQ(f.form.QueryEmailUser(), "ann");
        EXPECT_EQ(f.form.QueryEmailDomain(), "example.org");
    }
}

TEST(ScoreSubmitForm, APlainHttpServiceElsewhereIsNeverSent) {
    Fixture f;
    f.form.Open(Game());
    f.form.SetTypedAlias("Ann");
    f.form.SetEmailParts("ann", "example.org");
    // Submit gives the same message whether or not the post could start; only Poll tells the
    // difference. No wait is needed, as the refusal is known when Submit returns.
    EXPECT_STREQ(f.form.Submit("http://scores.example/Scorehall/submit.asp", true), ScoreSubmitForm::kSubmitting);
    EXPECT_EQ(f.form.Poll(), ScoreSubmitForm::State::Failed);
}

TEST(RankingSettings, TheAddressesComeFromThePreferences) {
    testing_support::TempDir dir;
    dir.Write("Data/Prefs.ini", "[Ranking]\nHost=https://ranking.example/\nProbeHost=127.0.0.1\n");
    const platform::Files files(dir.Path());
    platform::Profile prefs("Data\\Prefs.ini", files);
    ASSERT_TRUE(prefs.Load());
    const RankingSettings settings = ReadRankingSettings(prefs);
    // The host is given with a closing slash, which must not be doubled in the address.
    EXPECT_EQ(settings.SubmitAddress(), "https://ranking.example/Scorehall/submit.asp");
    EXPECT_EQ(settings.PageAddress(), "https://ranking.example/Scorehall/index.asp");
    // The probe settings are shared by the whole process, so the earlier ones are put back for
    // other tests.
    const qmnet::ProbeSettings saved = qmnet::QueryProbeSettings();
    ApplyRankingSettings(settings);
    EXPECT_EQ(qmnet::QueryProbeSettings().host, "127.0.0.1");
    qmnet::SetProbeSettings(saved);

    // Nothing is loaded into this profile, so the default host has to appear.
    platform::Profile empty("Data\\Missing.ini", files);
    EXPECT_EQ(ReadRankingSettings(empty).SubmitAddress(), RankingSettings().host + "/Scorehall/submit.asp");
}

} // namespace
