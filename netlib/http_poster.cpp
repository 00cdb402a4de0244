/*
 * Runs PostHttp on a worker thread and hands its result back under a mutex, with atomic flags
 * telling the caller how far the post has come.
 */
#include "netlib/http_poster.h"

#include <utility>

namespace qmnet {

HttpPoster::~HttpPoster() {
    Cancel();
    Join();
}

bool HttpPoster::Start(HttpRequest request) {
    if (running_.load())
        return false;
    // The previous worker may have ended but still be joinable, and assigning over a joinable
    // std::thread terminates the program.
    Join();
    cancel_ = false;
    done_ = false;
    running_ = true;
    worker_ = std::thread([this, request = std::move(request)] {
        HttpResult result = PostHttp(request, &cancel_);
        {
            std::lock_guard<std::mutex> hold(mutex_);
            result_ = std::move(result);
        }
        // Set after result_ is stored, so a caller that sees IsDone true reads this post's result.
        done_ = true;
        running_ = false;
    });
    return true;
}

HttpResult HttpPoster::QueryResult() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return result_;
}

void HttpPoster::Join() {
    if (worker_.joinable())
        worker_.join();
}

} // namespace qmnet
