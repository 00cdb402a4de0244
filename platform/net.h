#pragma once
// The network services of the platform: whether an interface is up, an unprivileged ICMP echo
// socket for reachability probes, and a bounded TCP connect. None of them needs elevated rights
// or changes a system setting; every wait has a time-out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Whether the machine is on a network: a network interface other than the loopback is up, running
// and has an address. It says nothing of whether a particular host can be reached.
bool IsNetworkAlive();

// Replaces the answer (tests give a fixed one); null restores the system's.
void SetNetworkProbeForTests(bool (*probe)());

// An ICMP echo datagram socket (IPv4) aimed at one host. The system hands it only the replies
// meant for it, without their IP header, and fills the identifier field itself: the socket is
// bound so that the field holds the caller's value whenever that value is free.
class EchoSocket {
public:
    EchoSocket(const EchoSocket&) = delete;
    EchoSocket& operator=(const EchoSocket&) = delete;
    ~EchoSocket();

    // Null when the host has no IPv4 address or the system refuses unprivileged echo sockets
    // (see the net.ipv4.ping_group_range setting, which is never changed here).
    static std::unique_ptr<EchoSocket> Open(const std::string& host, uint16_t identifier);

    // The identifier field as it goes out (bytes as stored in the packet).
    uint16_t Identifier() const { return identifier_; }
    // Sends one datagram; false on an error or a short send.
    bool Send(const uint8_t* data, size_t size);
    // 1 when a datagram is waiting, 0 after the wait ran out, -1 on an error.
    int Wait(int milliseconds);
    // Reads one datagram (cut to size); the bytes read, or -1 on an error.
    long Receive(uint8_t* data, size_t size);

private:
    EchoSocket(int socket, uint16_t identifier, const void* address, size_t addressSize);

    int socket_;
    uint16_t identifier_;
    unsigned char address_[16];
    size_t addressSize_;
};

// Whether a TCP connection to host:port is accepted within the time-out; the connection is closed
// at once. Names are resolved by the system (which may take its own time before the wait starts).
bool CanConnect(const std::string& host, uint16_t port, int milliseconds);

} // namespace platform
