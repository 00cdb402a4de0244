/*
 * Checks for a live network link, exchanges ICMP echo packets and tests whether a TCP port accepts
 * connections. Hosts go through ResolveIPv4, so echo and TCP targets are IPv4 only. Timed waits
 * share WaitFor, which keeps its deadline when a signal interrupts it. An EchoSocket is made by
 * Open, owns its descriptor and closes it when destroyed; its caller sends, waits and then
 * receives.
 */
#include "platform/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

// While this is null the real interfaces are asked.
std::atomic<bool (*)()> g_probe{nullptr};

bool InterfaceAlive() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool alive = false;
    for (const ifaddrs* i = interfaces; i && !alive; i = i->ifa_next) {
        // An interface without an address has a null pointer here, and loopback can be up on a
        // machine with no network.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const int family = i->ifa_addr->sa_family;
        alive = (family == AF_INET || family == AF_INET6) && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    }
    freeifaddrs(interfaces);
    return alive;
}

// The first IPv4 address of a host name or dotted address.
bool ResolveIPv4(const std::string& host, sockaddr_in& out) {
    if (host.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    // The AF_INET hint makes the result a sockaddr_in; its port is 0 because no service was given.
    std::memcpy(&out, found->ai_addr, sizeof(out));
    freeaddrinfo(found);
    return true;
}

// Returns 1 when the socket is ready, 0 on timeout and -1 on error. poll also reports error
// conditions as ready, so 1 alone does not mean success. A limit of 0 or less checks without
// waiting.
int WaitFor(int socket, short events, int milliseconds) {
    pollfd entry{socket, events, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int result = poll(&entry, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (result >= 0)
            return result > 0 ? 1 : 0;
        if (errno != EINTR)
            return -1;
    }
}

} // namespace

bool IsNetworkAlive() {
    if (bool (*probe)() = g_probe.load())
        return probe();
    return InterfaceAlive();
}

void SetNetworkProbeForTests(bool (*probe)()) {
    g_probe = probe;
}

EchoSocket::EchoSocket(int socket, uint16_t identifier, const void* address, size_t addressSize)
    : socket_(socket), identifier_(identifier), addressSize_(addressSize) {
    std::memcpy(address_, address, addressSize);
}

EchoSocket::~EchoSocket() {
    close(socket_);
}

std::unique_ptr<EchoSocket> EchoSocket::Open(const std::string& host, uint16_t identifier) {
    static_assert(sizeof(sockaddr_in) <= sizeof(EchoSocket::address_));
    sockaddr_in target{};
    if (!ResolveIPv4(host, target))
        return nullptr;
    target.sin_port = 0;
    // A datagram ICMP socket needs no raw-socket privilege, but the system may still refuse it,
    // and the result is then null.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return nullptr;
    // The system writes the bound port, as stored, into the identifier field.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = identifier;
    if (identifier == 0 || bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        // Taken by another echo socket: the system picks a free one on the first send.
        local.sin_port = 0;
        bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
    }
    // Reads back the identifier the socket really has, as it may differ from the one requested.
    socklen_t size = sizeof(local);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<EchoSocket>(new EchoSocket(fd, local.sin_port, &target, sizeof(target)));
}

bool EchoSocket::Send(const uint8_t* data, size_t size) {
    const ssize_t sent = sendto(socket_, data, size, 0, reinterpret_cast<const sockaddr*>(address_),
                                static_cast<socklen_t>(addressSize_));
    return sent == static_cast<ssize_t>(size);
}

int EchoSocket::Wait(int milliseconds) {
    return WaitFor(socket_, POLLIN, milliseconds);
}

long EchoSocket::Receive(uint8_t* data, size_t size) {
    for (;;) {
        // Never blocks: with nothing waiting it returns -1, as on an error, so call Wait first.
        const ssize_t got = recv(socket_, data, size, MSG_DONTWAIT);
        if (got >= 0 || errno != EINTR)
            return got < 0 ? -1 : static_cast<long>(got);
    }
}

bool CanConnect(const std::string& host, uint16_t port, int milliseconds) {
    sockaddr_in target{};
    if (!ResolveIPv4(host, target))
        return false;
    target.sin_port = htons(port);
    // Non-blocking, so that connect can return with EINPROGRESS and the wait for it can be
    // limited. The limit starts after the name lookup.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0;
    if (!connected && errno == EINPROGRESS && WaitFor(fd, POLLOUT, milliseconds) == 1) {
        // A refused connection also ends the wait, so SO_ERROR tells success from failure.
        int error = 0;
        socklen_t size = sizeof(error);
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    close(fd);
    return connected;
}

} // namespace platform
