#pragma once
// Posts one request on a worker thread of its own, so the interface thread never waits on the
// network: it starts the post, polls for the result each frame, and may cancel. The destructor
// cancels a post still running and joins its thread.
#include <atomic>
#include <mutex>
#include <thread>

#include "netlib/http_post.h"

namespace qmnet {

class HttpPoster {
public:
    HttpPoster() = default;
    HttpPoster(const HttpPoster&) = delete;
    HttpPoster& operator=(const HttpPoster&) = delete;
    ~HttpPoster();

    // False while an earlier post is still running.
    bool Start(HttpRequest request);
    bool IsRunning() const { return running_.load(); }
    // True once a started post has ended; its result stays until the next Start.
    bool IsDone() const { return done_.load(); }
    HttpResult QueryResult() const;
    // Asks the running post to stop; it ends as Cancelled soon after.
    void Cancel() { cancel_ = true; }
    // Waits for the running post to end (tests and shutdown).
    void Join();

private:
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    HttpResult result_;
};

} // namespace qmnet
