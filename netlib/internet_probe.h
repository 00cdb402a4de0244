#pragma once
// Whether the internet can be reached: one ICMP echo request to a configured host, answered
// within the wait. Where the system refuses unprivileged echo sockets, a TCP connection to the
// host's HTTPS port within the same wait answers instead. Never needs elevated rights and never
// changes a system setting.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qmnet {

struct ProbeSettings {
    std::string host = "www.debian.org";
    uint16_t fallbackPort = 443;
    int waitMs = 1000;
};

void SetProbeSettings(const ProbeSettings& settings);
ProbeSettings QueryProbeSettings();

// Where the echo requests go; the real one is the platform's echo socket.
class EchoLink {
public:
    virtual ~EchoLink() = default;
    // The identifier field the requests carry on the wire.
    virtual uint16_t Identifier() const = 0;
    virtual bool Send(const uint8_t* data, size_t size) = 0;
    // 1 readable, 0 nothing within the wait, -1 error.
    virtual int Wait(int milliseconds) = 0;
    virtual long Receive(uint8_t* data, size_t size) = 0;
};

// Null when the host cannot be resolved or the system refuses echo sockets.
std::unique_ptr<EchoLink> OpenEchoLink(const std::string& host, uint16_t identifier);

// The identifier the next link should ask for; grows by 1 per probe, never 0.
uint16_t NextEchoIdentifier();

// Sends `count` requests, each waiting up to `waitMs` for its own reply (other datagrams are
// read and ignored); 1 when the last request was answered, else 0.
int PingHost(int count, EchoLink& link, int waitMs);

// The probe with the settings: 1 when the host answered.
int IsInternetAvailable();

} // namespace qmnet
