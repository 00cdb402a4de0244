#pragma once
// An HTTP server for tests, on 127.0.0.1 only, at a port the system picks. It answers every
// request with a set status and body, or (silent) reads the request and never answers. It stops
// when destroyed or, at the latest, after its lifetime, so a test can never leave it running.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qmnet_testing {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string headers;
    std::string body;
};

class LocalHttpServer {
public:
    struct Options {
        int status = 200;
        std::string response = "OK";
        bool silent = false;
        std::chrono::milliseconds lifetime{15000};
    };

    explicit LocalHttpServer(Options options);
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;
    ~LocalHttpServer();

    bool IsListening() const { return port_ != 0; }
    std::string Url(const std::string& path = "/Scorehall/submit.asp") const;
    // The requests read so far.
    std::vector<ReceivedRequest> Requests() const;
    // Waits (bounded) until `count` requests have been read.
    bool AwaitRequests(size_t count, std::chrono::milliseconds wait) const;

private:
    void Run();
    void Serve(int connection);

    Options options_;
    int listener_ = -1;
    unsigned port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::vector<int> held_;
    std::thread thread_;
};

} // namespace qmnet_testing
