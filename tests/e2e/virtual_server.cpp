#include "virtual_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace e2e {

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
// On a loaded machine a server can take many seconds to come up.
constexpr int kReadyMilliseconds = 60000;

// A descriptor the server writes to, above the ones a child is given, and closed in every other
// program this process starts meanwhile.
int HighDescriptor(int fd) {
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return high;
}

} // namespace

bool VirtualServer::Installed() {
    return access(kXvfb, X_OK) == 0;
}

VirtualServer::VirtualServer() {
    // Each run starts from a number of its own, so runs side by side seldom try the same one;
    // when they do, the server that loses says so by ending and the next number is tried.
    const int first = 200 + static_cast<int>(getpid() % 500);
    for (int n = first; n < first + 40 && display_.empty(); ++n)
        if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) != 0 && Start(n))
            display_ = ":" + std::to_string(n);
}

VirtualServer::~VirtualServer() {
    Stop();
}

bool VirtualServer::Start(int number) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const int readEnd = HighDescriptor(ends[0]);
    const int writeEnd = HighDescriptor(ends[1]);
    if (readEnd < 0 || writeEnd < 0) {
        close(readEnd);
        close(writeEnd);
        return false;
    }
    constexpr int kServerFd = 3;
    std::vector<std::string> args = {kXvfb, ":" + std::to_string(number), "-displayfd", std::to_string(kServerFd),
                                     "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-ac", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, kServerFd);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, kXvfb, &actions, nullptr, argv.data(), environ) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(writeEnd);

    // The server writes its number once it takes connections; it ends without a word when the
    // display is another's.
    std::string answer;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyMilliseconds);
    while (pid_ > 0 && answer.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd wait = {readEnd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char bytes[32];
        const ssize_t got = read(readEnd, bytes, sizeof bytes);
        if (got <= 0)
            break; // the server ended
        answer.append(bytes, static_cast<size_t>(got));
    }
    close(readEnd);
    if (answer.find('\n') != std::string::npos && std::strtol(answer.c_str(), nullptr, 10) == number)
        return true;
    Stop();
    return false;
}

void VirtualServer::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
}

} // namespace e2e
