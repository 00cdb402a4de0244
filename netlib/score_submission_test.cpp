/*
 * Runs score submissions and the C exports against a real HTTP server on the loopback. Each
 * network test starts its own server, sends to the address that server reports, and then compares
 * the caller's result with what the server recorded. The server stores a request before it
 * answers, so once a post has its answer the request can be read without further waiting.
 */
#include "netlib/score_submission.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "netlib/qmnet.h"
#include "netlib/score_body.h"
#include "netlib/testing/local_http_server.h"

namespace {

using qmnet::HttpOutcome;
using qmnet_testing::LocalHttpServer;

// The alias holds a comma on purpose, so that a line with unescaped texts would split into eleven
// fields.
qmnet::ScoreRecord Sample() {
    qmnet::ScoreRecord record;
    record.gameValue = 3;
    record.alias = "Smith, Ann";
    record.email = "ann@example.org";
    record.summary = "Won";
    record.endType = 1;
    record.label = "Victory";
    record.score = 987;
    return record;
}

// The line a request carried, decoded from its form body.
std::string LineOf(const qmnet_testing::ReceivedRequest& request) {
    std::string line;
    // A body that fails to decode marks the test as failed but lets it go on, with the body shown
    // in the message.
    EXPECT_TRUE(qmnet::DecodeScoreBody(request.body, line)) << request.body;
    return line;
}

TEST(ScoreSubmission, OnlyHttpsOrTheLoopbackCarryTheRecord) {
    // The refused rows reach different checks: blanks and line breaks fail first, a missing "://"
    // next, then an empty host part or an @. The ftp row passes all of those and fails on its
    // scheme, and the lookalike host fails the exact loopback comparison.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://scores.example/Scorehall/submit.asp", true},
        {"HTTPS://scores.example:8443/submit", true},
        {"http://127.0.0.1:8080/Scorehall/submit.asp", true},
        {"http://localhost/submit", true},
        {"http://[::1]:9/submit", true},
        {"http://scores.example/Scorehall/submit.asp", false},
        {"http://127.0.0.1.scores.example/submit", false},
        {"http://127.0.0.1@scores.example/submit", false},
        {"https://user@scores.example/submit", false},
        {"https://", false},
        {"https://scores.example/a b", false},
        {"https://scores.example/\r\nX: y", false},
        {"ftp://scores.example/", false},
        {"scores.example/submit", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qmnet::IsScoreAddressAllowed(c.url), c.allowed) << c.url;
}

TEST(ScoreSubmission, TheRecordArrivesWithACommaTextAsOneField) {
    LocalHttpServer server({});
    qmnet::ScoreSubmission submission;
    ASSERT_TRUE(submission.Start(server.Url(), Sample(), 5000));
    // The result belongs to the worker until it ends, so the test joins before it reads the
    // outcome.
    submission.Join();
    EXPECT_EQ(submission.QueryResult().outcome, HttpOutcome::Accepted);
    EXPECT_EQ(submission.QueryResult().status, 200);
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/Scorehall/submit.asp");
    const std::string line = LineOf(received[0]);
    // Only the comma is escaped; the blank behind it stays as it is.
    EXPECT_EQ(line, "OV,3,1.035000,Smith%2C Ann,ann@example.org,1,Won,1,Victory,987");
    const auto fields = qmnet::SplitScoreLine(line);
    ASSERT_EQ(fields.size(), 10u);
    std::string alias;
    ASSERT_TRUE(qmnet::DecodeScoreField(fields[3], alias));
    EXPECT_EQ(alias, "Smith, Ann");
}

TEST(ScoreSubmission, ARefusedScoreIsReportedAsRefused) {
    LocalHttpServer::Options options;
    options.status = 403;
    LocalHttpServer server(options);
    qmnet::ScoreSubmission submission;
    ASSERT_TRUE(submission.Start(server.Url(), Sample(), 5000));
    submission.Join();
    EXPECT_EQ(submission.QueryResult().outcome, HttpOutcome::Refused);
    // The outcome says that the service refused, and the status still tells which answer it gave.
    EXPECT_EQ(submission.QueryResult().status, 403);
}

TEST(ScoreSubmission, ASilentServiceTimesOutWhileTheCallerKeepsRunning) {
    LocalHttpServer::Options options;
    // The server reads the request but sends nothing back, so only the time-out can end the post.
    options.silent = true;
    LocalHttpServer server(options);
    qmnet::ScoreSubmission submission;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(submission.Start(server.Url(), Sample(), 400));
    // Start must return well before the 400 ms time-out; a Start that waited for the post itself
    // would take longer than 300 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // The caller's frames go on: it polls and finds the post still running.
    int frames = 0;
    // The ten-second limit ends the loop even if the time-out never takes effect, so the test
    // fails instead of hanging.
    while (!submission.IsDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Sleeps of 10 ms allow about 40 rounds in 400 ms; asking for more than 5 leaves room for a
    // slow machine.
    EXPECT_GT(frames, 5);
    EXPECT_EQ(submission.QueryResult().outcome, HttpOutcome::TimedOut);
}

TEST(ScoreSubmission, AnAddressNotAllowedSendsNothing) {
    LocalHttpServer server({});
    qmnet::ScoreSubmission submission;
    std::string url = server.Url();
    url.replace(0, 16, "http://127.0.0.2");
    EXPECT_FALSE(submission.Start(url, Sample()));
    EXPECT_FALSE(submission.IsRunning());
    EXPECT_EQ(QMNetSendVorlashScore("http://scores.example/submit", "a", "b", "OV", 1.035f, 0, 1, "", 1, 0, ""), 0);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(QMNetExports, TheScoreExportReportsTheServicesAnswer) {
    // A fresh server for each status keeps the request count at one per round. The record arrives
    // in both rounds; only the returned value differs.
    for (const int status : {200, 403}) {
        LocalHttpServer::Options options;
        options.status = status;
        LocalHttpServer server(options);
        const std::string url = server.Url();
        EXPECT_EQ(
            QMNetSendVorlashScore(url.c_str(), "Ann", "ann@example.org", "OV", 1.035f, 3, 987, "Victory", 1, 1, "Won"),
            status == 200 ? 1 : 0);
        const auto received = server.Requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(LineOf(received[0]), "OV,3,1.035000,Ann,ann@example.org,1,Won,1,Victory,987");
    }
    // A null text is refused before anything is sent.
    LocalHttpServer server({});
    const std::string url = server.Url();
    // The alias, the address and the summary are null in turn, with the other arguments usable.
    EXPECT_EQ(QMNetSendVorlashScore(url.c_str(), nullptr, "e", "OV", 1.0f, 0, 0, "", 1, 0, ""), 0);
    EXPECT_EQ(QMNetSendVorlashScore(nullptr, "a", "e", "OV", 1.0f, 0, 0, "", 1, 0, ""), 0);
    EXPECT_EQ(QMNetSendVorlashScore(url.c_str(), "a", "e", "OV", 1.0f, 0, 0, "", 1, 0, nullptr), 0);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(QMNetExports, TheHttpExportCopiesTheAnswerCutToTheBuffer) {
    LocalHttpServer::Options options;
    options.response = "0123456789";
    LocalHttpServer server(options);
    const std::string url = server.Url("/p");
    char out[6];
    // Filling the buffer first shows that the terminating zero comes from the call: six bytes hold
    // five characters and the zero.
    std::memset(out, '#', sizeof(out));
    EXPECT_EQ(QMNetSendHttp(url.c_str(), "", out, sizeof(out)), 1);
    EXPECT_STREQ(out, "01234");
    // A buffer of one byte has room for the zero alone, and the post still counts as accepted.
    char one[1] = {'#'};
    EXPECT_EQ(QMNetSendHttp(url.c_str(), "x=1", one, 1), 1);
    EXPECT_EQ(one[0], '\0');
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 2u);
    // An empty body is a valid post, unlike the null body below.
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[1].body, "x=1");

    // Arguments it cannot use: nothing is sent and nothing written.
    char untouched[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(QMNetSendHttp(nullptr, "x", untouched, 4), 0);
    EXPECT_EQ(QMNetSendHttp(url.c_str(), nullptr, untouched, 4), 0);
    EXPECT_EQ(QMNetSendHttp(url.c_str(), "x", untouched, 0), 0);
    EXPECT_EQ(QMNetSendHttp(url.c_str(), "x", untouched, -5), 0);
    EXPECT_EQ(QMNetSendHttp(url.c_str(), "x", nullptr, 4), 0);
    EXPECT_EQ(untouched[0], '#');
    // Still the two requests from above, so none of the five calls reached the server.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(QMNetExports, ARefusedPostWritesNothing) {
    LocalHttpServer::Options options;
    options.status = 500;
    options.response = "error page";
    LocalHttpServer server(options);
    const std::string url = server.Url("/p");
    char out[32] = "before";
    // The server does send "error page", but a status of 500 gives 0 and the caller's buffer keeps
    // its old text.
    EXPECT_EQ(QMNetSendHttp(url.c_str(), "x", out, sizeof(out)), 0);
    EXPECT_STREQ(out, "before");
}

} // namespace
