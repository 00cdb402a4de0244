#pragma once
// One HTTP(S) POST through libcurl, on the calling thread. Certificates and host names are always
// verified, redirects are not followed, only http and https are spoken, and every request ends
// within its time-out or soon after its cancel flag is raised.
#include <atomic>
#include <cstddef>
#include <string>

namespace qmnet {

struct HttpRequest {
    std::string url;
    std::string body;
    long timeoutMs = 60000;
    // Bytes of the answer kept; the rest is read and dropped.
    size_t maxResponse = 64 * 1024;
};

enum class HttpOutcome {
    Accepted,  // the server answered with a 2xx status
    Refused,   // the server answered with another status
    TimedOut,  // no whole answer within the time-out
    Cancelled, // the cancel flag was raised
    Failed,    // a bad address, no connection, a failed certificate check and the like
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0; // the HTTP status when the server answered, else 0
    std::string response;
};

const char* DescribeOutcome(HttpOutcome outcome);

// Blocks until the answer, the time-out or the cancellation. The flag may be null.
HttpResult PostHttp(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

// Whether libcurl started when the library was loaded; nothing is posted otherwise.
bool IsHttpAvailable();

} // namespace qmnet
