// A private Xvfb server for the whole-program tests on the real backend.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

// An X server on a display of its own, stopped when this goes. It is taken as ready only when the
// server itself says so (its -displayfd answer): a socket seen in /tmp/.X11-unix may belong to
// another run's server that took the same number a moment before, and a lock file to one whose
// cleanup already ran. No access control and no reset when a client leaves: the program, xdotool
// and import come and go as separate clients.
class VirtualServer {
public:
    VirtualServer();
    ~VirtualServer();
    VirtualServer(const VirtualServer&) = delete;
    VirtualServer& operator=(const VirtualServer&) = delete;

    // ":N", or empty when no server started.
    const std::string& Display() const { return display_; }

    static bool Installed();

private:
    bool Start(int number);
    void Stop();

    pid_t pid_ = 0;
    std::string display_;
};

} // namespace e2e
