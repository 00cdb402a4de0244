/*
 * Serves HTTP to tests from one background thread. The constructor binds and listens before it
 * starts the thread, which then accepts one connection at a time, records its request and answers
 * it or holds it open. The recorded requests are shared with the test under the mutex. The held
 * connections belong to the thread until the destructor has joined it, and need no lock.
 */
#include "netlib/testing/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <strings.h>

namespace qmnet_testing {

LocalHttpServer::LocalHttpServer(Options options) : options_(std::move(options)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, which lets the system choose a free one; getsockname then writes the
    // chosen port back into the same structure.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        listen(listener_, 8) == 0 && getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port_ = ntohs(address.sin_port);
    // If a set-up step failed the port is still zero and no thread starts, which IsListening
    // reports as false.
    if (port_ != 0)
        thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The flag must be set before the join, since the loops in Run and Serve watch it; their polls
    // last at most 50 ms, so they notice it soon.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    for (const int connection : held_)
        close(connection);
    if (listener_ >= 0)
        close(listener_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
    // Returns a copy made under the lock, so the caller can read it while the thread adds more.
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
}

bool LocalHttpServer::AwaitRequests(size_t count, std::chrono::milliseconds wait) const {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            if (requests_.size() >= count)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void LocalHttpServer::Run() {
    const auto end = std::chrono::steady_clock::now() + options_.lifetime;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, 50) != 1)
            continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            Serve(connection);
    }
}

void LocalHttpServer::Serve(int connection) {
    // Reads the head, then as many body bytes as Content-Length gives, each read bounded in time.
    std::string data;
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        // The 4 covers the blank line that ends the head: with a head of 100 bytes and a length of
        // 20, the request is complete at 124.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted)
            break;
        pollfd entry{connection, POLLIN, 0};
        if (poll(&entry, 1, 50) != 1)
            continue;
        char buffer[4096];
        const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        // Zero means the client closed and a negative value is an error; what was read so far is
        // still recorded below.
        if (got <= 0)
            break;
        data.append(buffer, static_cast<size_t>(got));
        // Searches all the data, not just the new piece, because the blank line may be split over
        // two reads.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::string head = data.substr(0, headEnd);
            // Starting at the first line break skips the request line. Each header begins at + 2,
            // and its value at + 17, after the 15 characters of the name and colon.
            for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2))
                if (strncasecmp(head.c_str() + at + 2, "Content-Length:", 15) == 0)
                    wanted = std::strtoul(head.c_str() + at + 17, nullptr, 10);
        }
    }
    ReceivedRequest request;
    if (headEnd != std::string::npos) {
        const std::string head = data.substr(0, headEnd);
        // For "POST /p HTTP/1.1" the blanks are at 4 and 7, so the path is the 2 characters from
        // 5.
        const size_t space = head.find(' ');
        request.method = head.substr(0, space);
        request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
        request.headers = head;
        request.body = data.substr(headEnd + 4);
    }
    {
        // Recorded before the reply goes out, so a client that has its answer finds its request in
        // Requests.
        std::lock_guard<std::mutex> hold(mutex_);
        requests_.push_back(request);
    }
    if (options_.silent) {
        held_.push_back(connection); // kept open and unanswered until the server stops
        return;
    }
    const std::string reply = "HTTP/1.1 " + std::to_string(options_.status) +
                              " Status\r\nContent-Length: " + std::to_string(options_.response.size()) +
                              "\r\nConnection: close\r\n\r\n" + options_.response;
    // MSG_NOSIGNAL keeps a client that has already gone from ending the test process with SIGPIPE.
    send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(connection);
}

} // namespace qmnet_testing
