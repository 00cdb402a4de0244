/*
 * Decides whether the configured host can be reached. IsInternetAvailable takes a copy of the
 * settings, opens an echo link and lets PingHost send a request built by BuildEchoRequest;
 * AwaitReply then reads datagrams until IsEchoReplyTo accepts one. Without a link, a TCP
 * connection decides instead. The settings sit behind a mutex, while identifiers and sequence
 * numbers come from atomic counters shared by the whole process.
 */
#include "netlib/internet_probe.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "netlib/echo_packet.h"
#include "platform/net.h"

namespace qmnet {

namespace {

std::mutex g_settingsLock;
ProbeSettings g_settings;
std::atomic<uint32_t> g_identifiers{1};
std::atomic<uint32_t> g_sequences{1};

uint32_t TickCount() {
    using namespace std::chrono;
    // Cut to 32 bits, so it wraps after about 49.7 days; the reply check only compares these bytes
    // for equality, which a wrap does not disturb.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class PlatformEchoLink final : public EchoLink {
public:
    explicit PlatformEchoLink(std::unique_ptr<platform::EchoSocket> socket) : socket_(std::move(socket)) {}
    uint16_t Identifier() const override { return socket_->Identifier(); }
    bool Send(const uint8_t* data, size_t size) override { return socket_->Send(data, size); }
    int Wait(int milliseconds) override { return socket_->Wait(milliseconds); }
    long Receive(uint8_t* data, size_t size) override { return socket_->Receive(data, size); }

private:
    std::unique_ptr<platform::EchoSocket> socket_;
};

// Reads datagrams until our reply comes or the wait runs out.
bool AwaitReply(EchoLink& link, const std::array<uint8_t, kEchoRequestSize>& request, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // A 45-byte reply behind the longest IPv4 header, 60 bytes, takes 105 and fits.
    uint8_t datagram[321];
    for (;;) {
        // Taken anew each round, so stray datagrams cannot stretch the wait: with waitMs 1000, one
        // read after 300 ms leaves 700.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || link.Wait(static_cast<int>(left)) != 1)
            return false;
        const long got = link.Receive(datagram, sizeof(datagram));
        // Only a negative count is an error; an empty datagram fails the reply check and the loop
        // reads on.
        if (got < 0)
            return false;
        if (IsEchoReplyTo(datagram, static_cast<size_t>(got), request))
            return true;
    }
}

} // namespace

void SetProbeSettings(const ProbeSettings& settings) {
    std::lock_guard<std::mutex> hold(g_settingsLock);
    g_settings = settings;
}

ProbeSettings QueryProbeSettings() {
    std::lock_guard<std::mutex> hold(g_settingsLock);
    return g_settings;
}

std::unique_ptr<EchoLink> OpenEchoLink(const std::string& host, uint16_t identifier) {
    auto socket = platform::EchoSocket::Open(host, identifier);
    if (!socket)
        return nullptr;
    return std::make_unique<PlatformEchoLink>(std::move(socket));
}

uint16_t NextEchoIdentifier() {
    for (;;) {
        // Only the low 16 bits are used: a counter of 65536 gives 0, which is skipped, and 65537
        // gives 1.
        const auto identifier = static_cast<uint16_t>(g_identifiers.fetch_add(1));
        if (identifier != 0)
            return identifier;
    }
}

int PingHost(int count, EchoLink& link, int waitMs) {
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        const auto sequence = static_cast<uint16_t>(g_sequences.fetch_add(1));
        const auto request = BuildEchoRequest(link.Identifier(), sequence, TickCount());
        // A failed send ends the call with 0, even when an earlier request was answered.
        if (!link.Send(request.data(), request.size()))
            return 0;
        answered = AwaitReply(link, request, waitMs) ? 1 : 0;
    }
    return answered;
}

int IsInternetAvailable() {
    const ProbeSettings settings = QueryProbeSettings();
    if (settings.host.empty() || settings.waitMs <= 0)
        return 0;
    // Once a link opens, its answer is final: silence from the host gives 0 without a try over
    // TCP.
    if (auto link = OpenEchoLink(settings.host, NextEchoIdentifier()))
        return PingHost(1, *link, settings.waitMs);
    return platform::CanConnect(settings.host, settings.fallbackPort, settings.waitMs) ? 1 : 0;
}

} // namespace qmnet
