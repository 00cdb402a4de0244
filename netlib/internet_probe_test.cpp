/*
 * Checks the matching and counting of the probe over a scripted link, then the whole probe over
 * the loopback. ScriptedLink's Send runs the test's script on the request and queues the datagrams
 * it returns; Wait and Receive serve that queue, so PingHost runs its usual path without a
 * network. The last test changes the probe settings shared by the process and puts them back at
 * its end.
 */
#include "netlib/internet_probe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <vector>

#include "netlib/echo_packet.h"
#include "netlib/qmnet.h"

namespace {

// An echo link that answers each request with the datagrams a test scripts from it.
class ScriptedLink final : public qmnet::EchoLink {
public:
    using Script = std::vector<std::vector<uint8_t>> (*)(const std::vector<uint8_t>& request);
    explicit ScriptedLink(Script script) : script_(script) {}

    uint16_t Identifier() const override { return 0x3344; }
    bool Send(const uint8_t* data, size_t size) override {
        sent.emplace_back(data, data + size);
        for (auto& datagram : script_(sent.back()))
            waiting_.push_back(std::move(datagram));
        return true;
    }
    // Does not sleep: an empty queue reports 0 at once, which ends AwaitReply without using up its
    // wait.
    int Wait(int) override { return waiting_.empty() ? 0 : 1; }
    long Receive(uint8_t* data, size_t size) override {
        // Needs a queued datagram, which holds because AwaitReply calls Receive only after Wait
        // returned 1. The bytes are moved out before pop_front destroys the element.
        const std::vector<uint8_t> next = std::move(waiting_.front());
        waiting_.pop_front();
        const size_t n = std::min(size, next.size());
        std::memcpy(data, next.data(), n);
        return static_cast<long>(n);
    }

    std::vector<std::vector<uint8_t>> sent;

private:
    Script script_;
    std::deque<std::vector<uint8_t>> waiting_;
};

std::vector<uint8_t> Reply(std::vector<uint8_t> request, uint16_t identifier) {
    request[0] = 0;
    std::memcpy(&request[4], &identifier, 2);
    // The checksum field must be 0 while the sum is taken. The sum is redone after the identifier
    // is set, so a reply with a foreign identifier is refused for that identifier and not for a
    // broken checksum.
    request[2] = request[3] = 0;
    const uint16_t checksum = qmnet::InternetChecksum(request.data(), request.size());
    std::memcpy(&request[2], &checksum, 2);
    return request;
}

uint16_t Field(const std::vector<uint8_t>& packet, size_t at) {
    uint16_t value = 0;
    std::memcpy(&value, &packet[at], 2);
    return value;
}

TEST(InternetProbe, AReplyCountsOnlyWithOurIdentifier) {
    ScriptedLink answered([](const std::vector<uint8_t>& request) {
        // A stray reply for someone else first, then ours.
        return std::vector<std::vector<uint8_t>>{Reply(request, 0x9999), Reply(request, 0x3344)};
    });
    EXPECT_EQ(qmnet::PingHost(1, answered, 200), 1);
    ASSERT_EQ(answered.sent.size(), 1u);
    EXPECT_EQ(answered.sent[0].size(), qmnet::kEchoRequestSize);
    EXPECT_EQ(Field(answered.sent[0], 4), 0x3344);

    ScriptedLink stray([](const std::vector<uint8_t>& request) {
        // Both datagrams are read and passed over: the first carries another identifier, and the
        // second, with 3 bytes, is shorter than the 8-byte echo header. The queue is then empty
        // and the ping ends with 0.
        return std::vector<std::vector<uint8_t>>{Reply(request, 0x9999), std::vector<uint8_t>(3, 0)};
    });
    EXPECT_EQ(qmnet::PingHost(1, stray, 200), 0);

    ScriptedLink silent([](const std::vector<uint8_t>&) { return std::vector<std::vector<uint8_t>>{}; });
    EXPECT_EQ(qmnet::PingHost(1, silent, 200), 0);
}

TEST(InternetProbe, EachRequestTakesTheNextSequenceNumber) {
    ScriptedLink link(
        [](const std::vector<uint8_t>& request) { return std::vector<std::vector<uint8_t>>{Reply(request, 0x3344)}; });
    EXPECT_EQ(qmnet::PingHost(2, link, 200), 1);
    EXPECT_EQ(qmnet::PingHost(1, link, 200), 1);
    ASSERT_EQ(link.sent.size(), 3u);
    // The counter is shared with the other tests of the process, so differences are compared and
    // not values. The cast keeps a wrap right: 0 after 65535 still gives 1.
    EXPECT_EQ(static_cast<uint16_t>(Field(link.sent[1], 6) - Field(link.sent[0], 6)), 1);
    EXPECT_EQ(static_cast<uint16_t>(Field(link.sent[2], 6) - Field(link.sent[1], 6)), 1);
    const uint16_t first = qmnet::NextEchoIdentifier();
    EXPECT_EQ(static_cast<uint16_t>(qmnet::NextEchoIdentifier() - first), 1);
}

// The probe through the real platform link, against this machine only: by ICMP where the system
// allows unprivileged echo sockets, else by a connection to a port a test listener holds.
TEST(InternetProbe, TheLoopbackAnswersThroughTheRealLink) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // The port is still 0 here, so the system picks a free one; getsockname reads it back for the
    // fallback.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    // The kernel completes connections to a listening socket by itself, so the fallback can
    // connect although accept is not called.
    ASSERT_EQ(listen(listener, 2), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);

    const qmnet::ProbeSettings saved = qmnet::QueryProbeSettings();
    qmnet::ProbeSettings settings;
    settings.host = "127.0.0.1";
    settings.fallbackPort = ntohs(address.sin_port);
    qmnet::SetProbeSettings(settings);
    EXPECT_EQ(QMNetIsInternetAvailable(), 1);
    settings.host.clear();
    qmnet::SetProbeSettings(settings);
    // With the host cleared, IsInternetAvailable returns 0 before it opens a link or a connection.
    EXPECT_EQ(QMNetIsInternetAvailable(), 0);
    qmnet::SetProbeSettings(saved);
    close(listener);
}

} // namespace
