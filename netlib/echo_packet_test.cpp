#include "netlib/echo_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The echo reply the host would send: the request with type 0 and the checksum redone.
std::vector<uint8_t> ReplyTo(const std::array<uint8_t, qmnet::kEchoRequestSize>& request) {
    std::vector<uint8_t> reply(request.begin(), request.end());
    reply[0] = 0;
    reply[2] = reply[3] = 0;
    const uint16_t checksum = qmnet::InternetChecksum(reply.data(), reply.size());
    std::memcpy(&reply[2], &checksum, 2);
    return reply;
}

TEST(EchoPacket, TheChecksumFollowsTheWorkedExample) {
    // The eight bytes of the RFC 1071 example: their one's-complement sum is 0xDDF2 in network
    // order, read here as stored on a little-endian machine (0xF2DD), complemented.
    const uint8_t example[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    EXPECT_EQ(qmnet::InternetChecksum(example, sizeof(example)), 0x0D22);
    // An odd last byte is added alone, as the low byte of its word.
    const uint8_t odd[] = {0xFF, 0xFF, 0x01};
    EXPECT_EQ(qmnet::InternetChecksum(odd, sizeof(odd)), static_cast<uint16_t>(~0x0001));
    EXPECT_EQ(qmnet::InternetChecksum(nullptr, 0), 0xFFFF);
}

TEST(EchoPacket, TheRequestIsLaidOutAsWorkedOutByHand) {
    const auto packet = qmnet::BuildEchoRequest(0x0201, 0x0403, 0x08070605);
    const uint8_t head[13] = {8, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0, 0x05, 0x06, 0x07, 0x08};
    EXPECT_EQ(std::memcmp(packet.data() + 4, head + 4, 9), 0);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(packet[13 + i], 0x20 + i);
    // Checked by hand: the words as stored sum (folded) to 0x051D with the checksum field 0.
    EXPECT_EQ(packet[2] | packet[3] << 8, 0xFAE2);
    EXPECT_EQ(qmnet::InternetChecksum(packet.data(), packet.size()), 0); // the whole packet sums to 0xFFFF
}

TEST(EchoPacket, OnlyTheReplyToOurRequestCounts) {
    const auto request = qmnet::BuildEchoRequest(0x1111, 0x2222, 42);
    const auto reply = ReplyTo(request);
    EXPECT_TRUE(qmnet::IsEchoReplyTo(reply.data(), reply.size(), request));

    std::vector<uint8_t> withIp(20, 0);
    withIp[0] = 0x45;
    withIp[9] = 1;
    withIp.insert(withIp.end(), reply.begin(), reply.end());
    EXPECT_TRUE(qmnet::IsEchoReplyTo(withIp.data(), withIp.size(), request));

    const auto other = ReplyTo(qmnet::BuildEchoRequest(0x1112, 0x2222, 42));
    const auto otherSequence = ReplyTo(qmnet::BuildEchoRequest(0x1111, 0x2223, 42));
    auto badChecksum = reply;
    badChecksum[20] ^= 1;
    auto ownRequest = std::vector<uint8_t>(request.begin(), request.end());
    auto longHeader = withIp;
    longHeader[0] = 0x4F; // 60 bytes of header in a 65-byte datagram
    auto shortHeader = withIp;
    shortHeader[0] = 0x44;
    auto notIcmp = withIp;
    notIcmp[9] = 6;
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        size_t size;
    } cases[] = {
        {"another identifier", other, other.size()},
        {"another sequence number", otherSequence, otherSequence.size()},
        {"a broken checksum", badChecksum, badChecksum.size()},
        {"our own request", ownRequest, ownRequest.size()},
        {"a cut reply", reply, 30},
        {"a header only", reply, 8},
        {"less than a header", reply, 5},
        {"an IP header longer than the datagram", longHeader, longHeader.size()},
        {"an IP header shorter than 20 bytes", shortHeader, shortHeader.size()},
        {"an IP header of another protocol", notIcmp, notIcmp.size()},
        {"an IP header with nothing behind it", withIp, 24},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(qmnet::IsEchoReplyTo(c.datagram.data(), c.size, request)) << c.what;
    EXPECT_FALSE(qmnet::IsEchoReplyTo(nullptr, 45, request));
}

} // namespace
