/*
 * Exercises PostHttp and HttpPoster against a LocalHttpServer that a test sets up with a fixed
 * answer or with silence. The tests compare the returned outcome with the answer chosen, and some
 * also look at the requests the server recorded. With a silent server only the time-out or a
 * cancellation can end the post, and the clock checks put a bound on that wait.
 */
#include "netlib/http_post.h"

#include <gtest/gtest.h>

#include <chrono>

#include "netlib/http_poster.h"
#include "netlib/testing/local_http_server.h"

namespace {

using qmnet::HttpOutcome;
using qmnet_testing::LocalHttpServer;

LocalHttpServer::Options Answering(int status, std::string response = "OK") {
    LocalHttpServer::Options options;
    options.status = status;
    options.response = std::move(response);
    return options;
}

TEST(HttpPost, TheBodyArrivesAndTheStatusDecides) {
    struct Case {
        int status;
        HttpOutcome outcome;
    } cases[] = {{200, HttpOutcome::Accepted}, {204, HttpOutcome::Accepted}, {302, HttpOutcome::Refused},
                 {403, HttpOutcome::Refused},  {404, HttpOutcome::Refused},  {500, HttpOutcome::Refused}};
    for (const Case& c : cases) {
        // A 204 answer carries no body in HTTP, so that case gets an empty one.
        LocalHttpServer server(Answering(c.status, c.status == 204 ? "" : "answer"));
        ASSERT_TRUE(server.IsListening());
        qmnet::HttpRequest request;
        request.url = server.Url("/post");
        request.body = "data=1000kc1000z";
        request.timeoutMs = 5000;
        const qmnet::HttpResult result = qmnet::PostHttp(request);
        EXPECT_EQ(result.outcome, c.outcome) << c.status;
        EXPECT_EQ(result.status, c.status);
        const auto received = server.Requests();
        // One request per post, the 302 included. The assertion also stops the test before
        // received[0] is read from an empty list.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "POST");
        EXPECT_EQ(received[0].path, "/post");
        EXPECT_EQ(received[0].body, "data=1000kc1000z");
        EXPECT_NE(received[0].headers.find("application/x-www-form-urlencoded"), std::string::npos);
    }
}

TEST(HttpPost, TheAnswerIsKeptUpToItsLimit) {
    LocalHttpServer server(Answering(200, std::string(5000, 'a')));
    qmnet::HttpRequest request;
    request.url = server.Url("/");
    request.maxResponse = 100;
    request.timeoutMs = 5000;
    const qmnet::HttpResult result = qmnet::PostHttp(request);
    // Dropping the other 4900 bytes is no error: KeepResponse still reports each chunk as taken,
    // so the transfer ends normally.
    EXPECT_EQ(result.outcome, HttpOutcome::Accepted);
    EXPECT_EQ(result.response, std::string(100, 'a'));
}

TEST(HttpPost, AServerThatNeverAnswersTimesOut) {
    LocalHttpServer::Options options;
    options.silent = true;
    LocalHttpServer server(options);
    qmnet::HttpRequest request;
    request.url = server.Url("/");
    request.timeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    const qmnet::HttpResult result = qmnet::PostHttp(request);
    EXPECT_EQ(result.outcome, HttpOutcome::TimedOut);
    // PostHttp copies the status only after a completed transfer, so a time-out leaves 0.
    EXPECT_EQ(result.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(HttpPost, AddressesItCannotUseFailWithoutAConnection) {
    // libcurl refuses the file, ftp and gopher schemes because its protocol list here holds only
    // http and https. PostHttp has no branch for that error code, so the default outcome, Failed,
    // stands.
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        qmnet::HttpRequest request;
        request.url = url;
        request.timeoutMs = 1000;
        EXPECT_EQ(qmnet::PostHttp(request).outcome, HttpOutcome::Failed) << url;
    }
}

TEST(HttpPoster, TheCallerGoesOnWhileThePostWaitsAndMayCancelIt) {
    LocalHttpServer::Options options;
    options.silent = true;
    LocalHttpServer server(options);
    qmnet::HttpPoster poster;
    qmnet::HttpRequest request;
    request.url = server.Url("/");
    request.timeoutMs = 60000;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(poster.Start(request));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(poster.Start(request)); // one post at a time
    // Waits until the server has the request, so the checks below and the cancellation meet a
    // transfer in progress and not one yet to begin.
    ASSERT_TRUE(server.AwaitRequests(1, std::chrono::seconds(5)));
    EXPECT_TRUE(poster.IsRunning());
    EXPECT_FALSE(poster.IsDone());
    poster.Cancel();
    poster.Join();
    EXPECT_TRUE(poster.IsDone());
    EXPECT_EQ(poster.QueryResult().outcome, HttpOutcome::Cancelled);
    // The request's own time-out is 60 seconds, so an end within 10 shows that the flag stopped
    // it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(HttpPoster, ASecondPostStartsAfterTheFirstEnded) {
    LocalHttpServer server(Answering(201));
    qmnet::HttpPoster poster;
    qmnet::HttpRequest request;
    request.url = server.Url("/");
    request.timeoutMs = 5000;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(poster.Start(request));
        // Join returns after the worker has stored its result and cleared running_, so the checks
        // read this round's result and the next Start is not refused.
        poster.Join();
        EXPECT_EQ(poster.QueryResult().outcome, HttpOutcome::Accepted);
        EXPECT_EQ(poster.QueryResult().status, 201);
    }
    EXPECT_EQ(server.Requests().size(), 2u);
}

} // namespace
