#include "platform/net.h"

#include <gtest/gtest.h>

namespace {

TEST(Net, TheSystemIsAskedUnlessATestGivesTheAnswer) {
    // The system's answer depends on the machine; asking twice gives the same answer.
    const bool system = platform::IsNetworkAlive();
    EXPECT_EQ(platform::IsNetworkAlive(), system);
    platform::SetNetworkProbeForTests([] { return true; });
    EXPECT_TRUE(platform::IsNetworkAlive());
    platform::SetNetworkProbeForTests([] { return false; });
    EXPECT_FALSE(platform::IsNetworkAlive());
    platform::SetNetworkProbeForTests(nullptr);
    EXPECT_EQ(platform::IsNetworkAlive(), system);
}

} // namespace

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// A listening socket on 127.0.0.1 with a port the system picks; closed with the object.
struct LoopbackListener {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    uint16_t port = 0;
    LoopbackListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(fd); }
};

TEST(Net, ConnectSucceedsOnlyWhereSomethingListens) {
    uint16_t closedPort = 0;
    {
        LoopbackListener listener;
        ASSERT_NE(listener.port, 0);
        EXPECT_TRUE(platform::CanConnect("127.0.0.1", listener.port, 1000));
        closedPort = listener.port;
    }
    EXPECT_FALSE(platform::CanConnect("127.0.0.1", closedPort, 1000));
    EXPECT_FALSE(platform::CanConnect("", 443, 100));
}

TEST(Net, AnEchoSocketOnTheLoopbackGetsItsReply) {
    auto socket = platform::EchoSocket::Open("127.0.0.1", 0x1234);
    if (!socket)
        GTEST_SKIP() << "this system refuses unprivileged ICMP echo sockets (net.ipv4.ping_group_range)";
    // An echo request with a zero checksum: the system fills the identifier and the checksum.
    const uint8_t request[12] = {8, 0, 0, 0, 0, 0, 7, 0, 'p', 'i', 'n', 'g'};
    ASSERT_TRUE(socket->Send(request, sizeof(request)));
    ASSERT_EQ(socket->Wait(1000), 1);
    uint8_t reply[64] = {};
    const long got = socket->Receive(reply, sizeof(reply));
    ASSERT_EQ(got, 12);
    EXPECT_EQ(reply[0], 0); // an echo reply, with no IP header in front
    uint16_t identifier = 0;
    std::memcpy(&identifier, reply + 4, 2);
    EXPECT_EQ(identifier, socket->Identifier());
    EXPECT_EQ(std::memcmp(reply + 8, "ping", 4), 0);
}

} // namespace
